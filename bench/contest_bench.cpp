// Timings of the contest bookkeeping on logs of a realistic size: sorting a
// 10,000-QSO log, counting it in with a 50,000-station super-check list loaded,
// and loading that list.
#include "contest/Tally.h"
#include "io/FileIo.h"
#include "log/CQso.h"
#include "log/SortOrders.h"

#include "RandomCallsign.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace hanto;
using bench::randomCallsign;

// Log and super-check sizes shared by all benchmarks here.
constexpr int kLogSize = 10000;
constexpr int kSuperCheckSize = 50000;

std::vector<std::string> superCheckCalls()
{
    // A fixed seed, so every call returns the same 50,000 calls, about one in twenty of them with
    // a portable suffix.
    std::mt19937 rng(1);
    std::vector<std::string> calls;
    for (int i = 0; i < kSuperCheckSize; ++i)
        calls.push_back(randomCallsign(rng, bench::Portables::OneInTwenty));
    return calls;
}

std::string superCheckText(const std::vector<std::string>& calls)
{
    // A comment line first, then "CALL NH" lines with N cycling 1 to 48: index 47 gives 48, index
    // 48 gives 1 again.
    std::string text = "; super check list\r\n";
    for (std::size_t i = 0; i < calls.size(); ++i)
        text += calls[i] + " " + std::to_string(i % 48 + 1) + "H\r\n";
    return text;
}

// Two thirds of the stations come from the super-check list, the rest are new.
std::vector<std::unique_ptr<CQso>> makeLog(const std::vector<std::string>& known)
{
    std::mt19937 rng(2);
    std::vector<std::unique_ptr<CQso>> log;
    for (int i = 0; i < kLogSize; ++i) {
        auto q = std::make_unique<CQso>();
        // The first draw decides: any nonzero remainder, two cases in three, takes a listed call.
        q->callsign = rng() % 3 ? known[rng() % known.size()]
                                : randomCallsign(rng, bench::Portables::OneInTwenty);
        q->time = 1131000000 + static_cast<std::int64_t>(rng() % 86400);
        q->band = static_cast<int>(rng() % 6) * 2;
        q->mode = static_cast<int>(rng() % 2);
        q->power = 3;
        q->points = 1;
        q->receivedNumber = std::to_string(rng() % 48 + 1) + "H";
        // The multiplier is the received number without its final "H", so "17H" gives "17"; these
        // match the 48 codes that loadMultipliers adds.
        q->multi1 = q->receivedNumber.substr(0, q->receivedNumber.size() - 1);
        q->newMulti1 = 0;
        log.push_back(std::move(q));
    }
    return log;
}

void loadMultipliers(Tally& tally)
{
    for (int code = 1; code <= 48; ++code)
        tally.multipliers.add(std::to_string(code), "name");
}

// The log keeps makeLog's random order and times; each iteration sorts a fresh copy of the same
// pointer list, so every sort starts from the same unsorted input.
void sortBench(benchmark::State& state, unsigned key)
{
    auto log = makeLog(superCheckCalls());
    std::vector<CQso*> shuffled;
    for (auto& q : log)
        shuffled.push_back(q.get());
    for (auto _ : state) {
        std::vector<CQso*> list = shuffled;
        sortQsos(list, key);
        benchmark::DoNotOptimize(list.data());
    }
}

void BM_SortLogJaJeJf(benchmark::State& state) { sortBench(state, kSortCallsignJaJeJf); }
void BM_SortLogJaJhJr(benchmark::State& state) { sortBench(state, kSortCallsignJaJhJr); }
void BM_SortLogAscii(benchmark::State& state) { sortBench(state, kSortCallsignAscii); }
void BM_SortLogTime(benchmark::State& state) { sortBench(state, kSortTime); }

void BM_CountInWithSuperCheck(benchmark::State& state)
{
    const auto calls = superCheckCalls();
    const std::string text = superCheckText(calls);
    auto log = makeLog(calls);
    for (auto _ : state) {
        // Building the tally and loading the list are paused, as is freeing it afterwards, so only
        // the 10,000 countIn calls are timed.
        state.PauseTiming();
        auto tally = std::make_unique<Tally>();
        tally->bandEnabled.fill(true);
        loadMultipliers(*tally);
        tally->callsigns.loadSuperCheckText(text);
        state.ResumeTiming();
        for (auto& q : log)
            tally->countIn(*q);
        benchmark::DoNotOptimize(tally->stats.qsos[kSumSlot]);
        state.PauseTiming();
        tally.reset();
        state.ResumeTiming();
    }
}

void BM_LoadSuperCheckFile(benchmark::State& state)
{
    // The process id in the name keeps simultaneous runs from sharing one file. The file is
    // written once before timing and removed after the loop.
    const auto file = std::filesystem::temp_directory_path() /
                      ("hanto-bench-" + std::to_string(::getpid()) + ".spc");
    io::writeFileAtomically(file, superCheckText(superCheckCalls()), nullptr, false);
    for (auto _ : state) {
        // Timed together: making the table and loading the file; destroying it is paused.
        auto table = std::make_unique<CallsignTable>();
        benchmark::DoNotOptimize(table->loadSuperCheck(file));
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
}

} // namespace

BENCHMARK(BM_SortLogJaJeJf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortLogJaJhJr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortLogAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortLogTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountInWithSuperCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSuperCheckFile)->Unit(benchmark::kMillisecond);
