// Drawing the rate window and the contest summary for a 10,000-QSO contest of
// 24 hours: done on the view's timer, never while the operator types, but it
// should still be quick enough not to be felt.
#include "RateChartPainter.h"
#include "contest/RateWindow.h"
#include "log/CQso.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace hanto;

std::vector<std::unique_ptr<CQso>> contestLog()
{
    constexpr int kLogSize = 10000;
    constexpr std::int64_t kStart = 1730581200;   // 2024-11-02 21:00 as stored
    std::mt19937 rng(3);
    std::vector<std::unique_ptr<CQso>> log;
    for (int i = 0; i < kLogSize; ++i) {
        auto q = std::make_unique<CQso>();
        q->time = kStart + 24 * 3600LL * i / kLogSize;
        q->band = static_cast<int>(rng() % 6) * 2;
        q->multi1 = std::to_string(100 + rng() % 60);
        q->operatorName = "OP" + std::to_string(rng() % 4);
        log.push_back(std::move(q));
    }
    return log;
}

// Text needs a running application for its fonts; offscreen unless told.
void needApplication()
{
    static int argc = 1;
    static char name[] = "hanto_ui_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
}

void BM_RatePictureDraw(benchmark::State& state)
{
    needApplication();
    const auto log = contestLog();
    RateWindow window;
    for (const auto& q : log)
        window.added(*q);
    window.refresh(log.back()->time + 60);
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        ui::RatePicture picture{window.rows(), window.chart()};
        benchmark::DoNotOptimize(ui::renderRatePicture(picture, size));
    }
}
BENCHMARK(BM_RatePictureDraw)->Args({640, 400})->Args({1200, 700})->Unit(benchmark::kMillisecond);

} // namespace
