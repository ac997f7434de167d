// The network on loopback: lines relayed per second by the built-in server,
// send-to-arrival latency through it, and the time a station takes to download
// a 10,000-QSO log from the server station.
#include "LoopbackPeer.h"
#include "NetStation.h"
#include "TempDir.h"

#include "log/CQso.h"
#include "net/RelayServer.h"
#include "text/Cp932.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace hanto;
using namespace hanto::test;

namespace {

std::unique_ptr<RawClient> join(int port, int n)
{
    auto c = std::make_unique<RawClient>();
    c->connect(port);
    c->send(std::to_string(n % 16) + "\t7\tCW\tCQ\tOP" + std::to_string(n) + "\t12:00\t127.0.0.1 0.1.0.0\r\n");
    c->readUntil("i MBR " + std::to_string(n) + " ");
    return c;
}

// One station sends a burst of QSO-sized lines; every one of `users` stations
// (the sender included) receives all of them.
void BM_RelayedLinesPerSecond(benchmark::State& state)
{
    const int users = static_cast<int>(state.range(0));
    constexpr int kLines = 5000;
    TempDir dir;
    net::RelayServer server(dir.path(), nullptr);
    server.start(0);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < users; ++i)
        clients.push_back(join(server.port(), i));
    const std::string line = "Q: 1131085800,JA1ABC,599,10M,599,13M,13,1,,0,1,0,2,1,2,OP1,memo text\r\n";
    std::string burst;
    for (int i = 0; i < kLines; ++i)
        burst += line;
    for (auto _ : state) {
        std::vector<std::thread> readers;
        for (auto& c : clients)
            readers.emplace_back([&c] {
                for (int i = 0; i < kLines; ++i)
                    if (!c->readLine(5000))
                        break;
            });
        clients[0]->send(burst);
        for (auto& t : readers)
            t.join();
    }
    state.counters["lines_relayed/s"] =
        benchmark::Counter(static_cast<double>(kLines) * users * state.iterations(), benchmark::Counter::kIsRate);
    server.shutdown();
}
BENCHMARK(BM_RelayedLinesPerSecond)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// One line at a time from one station to another with 20 stations connected.
void BM_SendToArrivalLatency(benchmark::State& state)
{
    TempDir dir;
    net::RelayServer server(dir.path(), nullptr);
    server.start(0);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 20; ++i)
        clients.push_back(join(server.port(), i));
    // Everyone else drains what it gets so no backlog builds up.
    std::atomic<bool> stop{false};
    std::vector<std::thread> drains;
    for (int i = 2; i < 20; ++i)
        drains.emplace_back([&, i] {
            while (!stop)
                clients[static_cast<std::size_t>(i)]->readLine(50);
        });
    std::vector<double> micros;
    for (auto _ : state) {
        const auto sent = std::chrono::steady_clock::now();
        clients[0]->send("I: 1\t3.5\tCW\tCQ\tOP0\t12:00\t127.0.0.1\r\n");
        clients[1]->readLine(2000);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - sent).count());
        clients[0]->readLine(2000);   // its own echo
    }
    stop = true;
    for (auto& t : drains)
        t.join();
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    server.shutdown();
}
BENCHMARK(BM_SendToArrivalLatency)->Iterations(2000)->UseRealTime();

// A station asks for the server station's log of 10,000 QSOs (Japanese memos
// and operator names with blanks) until every record is in its own log.
void BM_Download10000Qsos(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        NetStation serverStation("[Profile]\nCallsign=JA1ZZZ\n");
        NetStation asking("[Profile]\nCallsign=JA1YYY\n");
        serverStation.start();
        asking.start();
        for (int i = 0; i < 10000; ++i)
            serverStation.doc->appendQso(std::make_unique<CQso>(
                1131085800 + i, "JA" + std::to_string(1 + i % 9) + "A" + std::to_string(i), 599, "10M", 599, "13M",
                "13", 1, "", 0, i % 8, 0, 2, 1, 0, text::toCp932("山田 太郎"), text::toCp932("メモ その" + std::to_string(i))));
        const int port = serverStation.startServer();
        serverStation.connectTo(port);
        asking.connectTo(port);
        std::vector<NetStation*> both = {&serverStation, &asking};
        runStations(both, [&] { return asking.client->ownUserNumber() >= 0 && serverStation.client->ownUserNumber() >= 0; });
        state.ResumeTiming();
        asking.frame->downloadLog();
        const bool done = runStations(both, [&] { return asking.doc->count() == 10000; }, 60000);
        state.PauseTiming();
        if (!done)
            state.SkipWithError("the download did not complete");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Download10000Qsos)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
