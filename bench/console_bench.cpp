// The console's two hot paths, measured as the operator feels them:
// - a keystroke in the callsign field: one CallChanged event handled with the
//   partial check, super check partial, check callsign and dupe check, rows
//   built, with a 50,000-line super-check list and a 10,000-QSO log loaded;
// - a committed QSO: QsoCommitted from the console to the saved file, at 10,000 QSOs.
// Both report percentiles of single operations as counters (microseconds).
#include "app/MainFrame.h"
#include "platform/Settings.h"
#include "document/CHantoDoc.h"

#include "FakeHost.h"

#include "TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

using namespace hanto;

namespace {

// A program folder with the shipped multiplier table, which sits beside the
// program or one folder up from bench/.
void copyShippedTable(const test::TempDir& dir)
{
    std::filesystem::create_directories(dir / "dat");
    std::filesystem::path dat = AppPaths::fromEnvironment().dat();
    if (!std::filesystem::exists(dat / "aja.dat"))
        dat = AppPaths::fromEnvironment().programFolder().parent_path() / "dat";
    std::filesystem::copy_file(dat / "aja.dat", dir / "dat" / "aja.dat");
}

std::string randomCall(std::mt19937& random)
{
    static const char* kPrefixes[] = {"JA", "JE", "JF", "JG", "JH", "JI", "JJ", "JK", "JL",
                                      "JM", "JN", "JO", "JP", "JQ", "JR", "JS", "7K", "7L",
                                      "7M", "7N", "8J", "8N"};
    std::uniform_int_distribution<int> prefix(0, 21), digit(0, 9), letter(0, 25), len(2, 3);
    std::string call = kPrefixes[prefix(random)];
    call += static_cast<char>('0' + digit(random));
    for (int i = len(random); i > 0; --i)
        call += static_cast<char>('A' + letter(random));
    return call;
}

// A station with the super-check list and a log of `qsos` QSOs.
struct BenchStation {
    test::TempDir dir;
    test::FakeHost host;
    Settings settings;
    std::unique_ptr<CHantoDoc> doc;
    std::unique_ptr<CMainFrame> frame;
    std::vector<std::string> calls;

    BenchStation(int superCheckLines, int qsos)
    {
        copyShippedTable(dir);
        std::mt19937 random(7);
        {
            std::ofstream spc(dir / "dat" / "zlog.spc", std::ios::binary);
            static const char* kPowers = "PLMH";
            for (int i = 0; i < superCheckLines; ++i) {
                std::string call = randomCall(random);
                calls.push_back(call);
                spc << call << ' ' << (10 + i % 38) << kPowers[i % 4] << "\r\n";
            }
        }
        settings.open(dir / "Hanto.ini");
        doc = std::make_unique<CHantoDoc>(host, settings, AppPaths(dir.path()));
        frame = std::make_unique<CMainFrame>(host, settings, AppPaths(dir.path()));
        frame->createWindows();
        frame->setDocument(doc.get());
        static const int kBands[] = {1, 2, 4, 6, 8, 9};
        for (int i = 0; i < qsos; ++i) {
            auto q = std::make_unique<CQso>();
            q->time = 1131053400 + 30 * i;
            // Most QSOs are with stations of the list, some with others.
            q->callsign = i % 4 == 0 ? randomCall(random) : calls[random() % calls.size()];
            q->sentRst = q->receivedRst = 599;
            q->sentNumber = "10M";
            q->receivedNumber = std::to_string(10 + i % 38) + "M";
            q->multi1 = std::to_string(10 + i % 38);
            q->band = kBands[i % 6];
            q->mode = i % 3 == 0 ? 1 : 0;
            q->power = 2;
            q->points = 1;
            doc->appendQso(std::move(q));
        }
        doc->setFileName((dir / "bench.zlo").string());
        doc->save();
        frame->send(ContestReady{true});
    }
};

void reportPercentiles(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    auto at = [&micros](double p) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(p * micros.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p90_us"] = at(0.90);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// Typed texts: prefixes of listed and unlisted callsigns from 2 characters on,
// some with a "." for a character not copied.
std::vector<std::string> typedTexts(const std::vector<std::string>& calls, int count)
{
    std::mt19937 random(11);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string call = i % 5 == 0 ? randomCall(random) : calls[random() % calls.size()];
        std::size_t length = 2 + random() % (call.size() - 1);
        std::string text = call.substr(0, length);
        if (i % 7 == 0 && text.size() > 2)
            text[1 + random() % (text.size() - 2)] = '.';
        texts.push_back(text);
    }
    return texts;
}

void BM_KeystrokeCallChanged(benchmark::State& state)
{
    BenchStation station(50000, 10000);
    const std::vector<std::string> texts = typedTexts(station.calls, 4000);
    ConsoleWindow& console = station.frame->console();
    std::vector<double> micros;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& text = texts[next++ % texts.size()];
        console.setFieldText(ConsoleField::Callsign, text);   // posts CallChanged
        auto start = std::chrono::steady_clock::now();
        station.frame->processEvents();
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        benchmark::DoNotOptimize(station.frame->partialWindow().rows.data());
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BM_KeystrokeCallChanged)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_QsoPipelineToSavedFile(benchmark::State& state)
{
    BenchStation station(2000, 10000);
    ConsoleWindow& console = station.frame->console();
    std::vector<double> micros;
    int n = 0;
    for (auto _ : state) {
        station.host.wallClock = 1131053400 + 30 * 10000 + 60 * n;
        console.setFieldText(ConsoleField::Callsign, "JA1K" + std::to_string(n++));
        console.setFieldText(ConsoleField::ReceivedNumber, "10H");
        station.frame->processEvents();
        auto start = std::chrono::steady_clock::now();
        station.frame->send(QsoCommitted{});
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BM_QsoPipelineToSavedFile)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
