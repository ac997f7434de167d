// The rig link as the operator feels it, with a simulated Kenwood on a pty:
// - from a frequency change on the radio to the FrequencyFromRig event in the
//   main frame's queue, at the default poll interval (500 ms): median and 99th
//   percentile in milliseconds;
// - the CPU the session's I/O thread costs while it only polls an idle radio,
//   in percent of one core (and the whole process's, simulated radio included).
#include "platform/EventQueue.h"
#include "rig/RigSession.h"

#include "QueueSink.h"
#include "SimulatedRadio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace hanto;
using Clock = std::chrono::steady_clock;
using test::QueueSink;

namespace {

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    std::size_t at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// CPU seconds of the thread named `name` in this process, from /proc.
double threadCpuSeconds(const char* name)
{
    double total = 0;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (auto* e = ::readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::string base = std::string("/proc/self/task/") + e->d_name;
            std::ifstream comm(base + "/comm");
            std::string threadName;
            std::getline(comm, threadName);
            if (threadName != name)
                continue;
            std::ifstream stat(base + "/stat");
            std::string text((std::istreambuf_iterator<char>(stat)), {});
            std::istringstream fields(text.substr(text.rfind(')') + 2));
            std::string skip;
            long utime = 0, stime = 0;
            for (int i = 0; i < 11; ++i)
                fields >> skip;
            fields >> utime >> stime;
            total += static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
        }
        ::closedir(d);
    }
    return total;
}

double processCpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A simulated TS-480 on a pty with a running session polling it.
struct BenchRig {
    sim::SimulatedRadio radio{kRigModelTs480};
    QueueSink sink;
    RigSession session{sink};
    bool open()
    {
        session.start({kRigModelTs480, radio.devicePath(), 4800, true, false});
        return session.waitUntilOpen(std::chrono::seconds(2));
    }
};

void BM_RigFrequencyToHub(benchmark::State& state)
{
    BenchRig rig;
    if (!rig.open()) {
        state.SkipWithError("no pty");
        return;
    }
    std::vector<double> latencies;
    double hz = 7'000'000;
    for (auto _ : state) {
        hz += 10;
        auto t0 = Clock::now();
        rig.radio.setFrequency('A', hz);
        for (;;) {
            auto e = rig.sink.queue.waitPop(std::chrono::seconds(3));
            if (!e) {
                state.SkipWithError("no reading");
                return;
            }
            const auto* frequency = std::get_if<FrequencyFromRig>(&*e);
            if (frequency && frequency->hz == static_cast<std::int64_t>(hz))
                break;
        }
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        // Changes come at random moments relative to the poll.
        std::this_thread::sleep_for(std::chrono::milliseconds(37 * (latencies.size() % 13)));
    }
    state.counters["median_ms"] = percentile(latencies, 0.5);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
}
BENCHMARK(BM_RigFrequencyToHub)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_RigIdleCpu(benchmark::State& state)
{
    BenchRig rig;
    if (!rig.open()) {
        state.SkipWithError("no pty");
        return;
    }
    const double seconds = static_cast<double>(state.range(0));
    for (auto _ : state) {
        double thread0 = threadCpuSeconds("hanto-rig-io");
        double process0 = processCpuSeconds();
        auto t0 = Clock::now();
        while (Clock::now() - t0 < std::chrono::duration<double>(seconds)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            rig.sink.queue.clear();
        }
        double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["session_cpu_percent"] = 100.0 * (threadCpuSeconds("hanto-rig-io") - thread0) / wall;
        state.counters["process_cpu_percent"] = 100.0 * (processCpuSeconds() - process0) / wall;
    }
}
BENCHMARK(BM_RigIdleCpu)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
