// Drawing the console map at console sizes: the picture is redrawn only when
// the worked areas or the size change, and typing must never wait for it.
#include "ConsoleMapView.h"
#include "console/ConsoleMap.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

void BM_ConsoleMapRender(benchmark::State& state)
{
    hanto::ConsoleMap map;
    if (map.load(HANTO_SOURCE_DIR "/dat/map.dat")) {
        state.SkipWithError("dat/map.dat did not load");
        return;
    }
    std::array<bool, hanto::ConsoleMap::kWorkedFlags> worked{};
    for (std::size_t n = 2; n < 48; n += static_cast<std::size_t>(state.range(2)))
        worked[n] = true;
    map.applyWorked(worked);
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(hanto::ui::renderConsoleMap(map, size));
}
// width, height, every n-th prefecture worked (1: all of them)
BENCHMARK(BM_ConsoleMapRender)->Args({420, 300, 100})->Args({420, 300, 2})->Args({420, 300, 1})
    ->Args({900, 600, 1})->Unit(benchmark::kMicrosecond);

} // namespace
