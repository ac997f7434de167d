// Timings of the rate model, the rate window and the analysis files on a
// 10,000-QSO log: a new QSO must cost at most a millisecond in the rate model,
// and all eight analysis files of such a log must be made and written within
// 200 ms.
#include "contest/ContinentTable.h"
#include "contest/MultiplierTable.h"
#include "contest/RateModel.h"
#include "contest/RateWindow.h"
#include "document/AnalysisFiles.h"
#include "log/CQso.h"
#include "platform/AppPaths.h"

#include "RandomCallsign.h"
#include "TempDir.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace hanto;

constexpr int kLogSize = 10000;
constexpr std::int64_t kContestStart = 1730581200;   // 2024-11-02 21:00 as stored
constexpr std::int64_t kContestLength = 24 * 3600;

std::vector<std::unique_ptr<CQso>> contestLog()
{
    std::mt19937 rng(3);
    std::vector<std::unique_ptr<CQso>> log;
    static const char* const kDx[] = {"K1ABC", "DL1XYZ", "VK2AA", "BY1AB", "UA9ABC", "PY2AA"};
    for (int i = 0; i < kLogSize; ++i) {
        auto q = std::make_unique<CQso>();
        q->time = kContestStart + kContestLength * i / kLogSize;
        q->callsign = rng() % 20 == 0 ? kDx[rng() % std::size(kDx)] : bench::randomCallsign(rng);
        q->band = static_cast<int>(rng() % 6) * 2;
        q->mode = static_cast<int>(rng() % 2);
        q->points = 1;
        q->multi1 = std::to_string(100 + rng() % 60);
        q->operatorName = "OP" + std::to_string(rng() % 4);
        log.push_back(std::move(q));
    }
    return log;
}

void BM_RateModelNewQsoAt10000(benchmark::State& state)
{
    const auto log = contestLog();
    RateModel model;
    for (std::size_t i = 0; i < log.size(); ++i)
        model.add(i, RateQso::of(*log[i]));
    RateQso next = RateQso::of(*log.back());
    next.multiplier = "999";   // a new multiplier as well
    const RateModel::Id id = log.size();
    for (auto _ : state) {
        model.add(id, next);
        benchmark::DoNotOptimize(model.ratePerHour(next.time, 10));
        benchmark::DoNotOptimize(model.bestStretch());
        state.PauseTiming();
        model.remove(id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RateModelNewQsoAt10000)->Unit(benchmark::kMicrosecond);

void BM_RateModelDeleteInTheBusiestHourAt10000(benchmark::State& state)
{
    // A delete inside the best stretch is the one case that looks at every QSO.
    const auto log = contestLog();
    RateModel model;
    for (std::size_t i = 0; i < log.size(); ++i)
        model.add(i, RateQso::of(*log[i]));
    const RateModel::Id id = log.size();
    const RateQso extra = RateQso::of(*log.front());
    for (auto _ : state) {
        state.PauseTiming();
        model.add(id, extra);
        state.ResumeTiming();
        model.remove(id);
    }
}
BENCHMARK(BM_RateModelDeleteInTheBusiestHourAt10000)->Unit(benchmark::kMicrosecond);

void BM_RateWindowNewQsoAndClockTickAt10000(benchmark::State& state)
{
    // What a logged QSO costs the rate window in the key path: the log tells
    // it of the record, and the next clock tick works the texts out.
    const auto log = contestLog();
    RateWindow window;
    for (const auto& q : log)
        window.added(*q);
    CQso next = *log.back();
    next.multi1 = "999";
    for (auto _ : state) {
        window.added(next);
        window.refresh(next.time + 1);
        benchmark::DoNotOptimize(window.rows());
        state.PauseTiming();
        window.removed(next);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RateWindowNewQsoAndClockTickAt10000)->Unit(benchmark::kMicrosecond);

void BM_RateWindowChartAt10000(benchmark::State& state)
{
    // Taken once per redraw, on the view's timer.
    const auto log = contestLog();
    RateWindow window;
    for (const auto& q : log)
        window.added(*q);
    window.refresh(log.back()->time + 60);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.chart());
}
BENCHMARK(BM_RateWindowChartAt10000)->Unit(benchmark::kMicrosecond);

void BM_AllEightAnalysisFilesAt10000(benchmark::State& state)
{
    const auto log = contestLog();
    ContinentTable continents;
    continents.load(AppPaths::fromEnvironment().dat() / "continent.dat");
    if (continents.size() == 0)
        continents.load(AppPaths::fromEnvironment().programFolder().parent_path() / "dat" /
                        "continent.dat");
    AnalysisLog input;
    for (const auto& q : log)
        input.qsos.push_back(q.get());
    input.contestName = "ALLJA";
    input.stationCallsign = "JA1ZLO";
    for (int code = 100; code < 160; ++code)
        input.multipliers.push_back({std::to_string(code), "NAME" + std::to_string(code)});
    input.continents = &continents;
    AnalysisOptions options;
    test::TempDir dir;
    for (auto _ : state) {
        const auto result = writeAnalysisFiles(input, options, kAnalysisFiles, dir / "BENCH");
        if (!result.ok() || result.written.size() != kAnalysisFileCount)
            state.SkipWithError("the analysis files were not written");
    }
}
BENCHMARK(BM_AllEightAnalysisFilesAt10000)->Unit(benchmark::kMillisecond);

} // namespace
