// Load and save of a 10,000-QSO binary log: the work behind every logged QSO
// (save) and every opened log (load).
#include "platform/Settings.h"
#include "document/CHantoDoc.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace hanto;

namespace {


void fillLog(CHantoDoc& doc, int n)
{
    for (int i = 0; i < n; ++i) {
        auto q = std::make_unique<CQso>();
        // The hour runs from 21 to 23 as i grows. For example, i = 9999 gives 23:46:39.
        q->setDateTime(2026, 4, 25, 21 + (i / 3600) % 3, (i / 60) % 60, i % 60);
        // The trailing letters spell i in base 26, so the 10,000 callsigns differ.
        q->callsign = "JA" + std::to_string(1 + i % 9) + char('A' + i % 26) + char('A' + (i / 26) % 26) +
                      char('A' + (i / 676) % 26);
        q->sentRst = 599;
        q->receivedRst = 599;
        q->sentNumber = "1005H";
        q->receivedNumber = std::to_string(1000 + i % 50) + "M";
        q->multi1 = std::to_string(1000 + i % 50);
        q->band = i % 16;
        q->mode = i % 2;
        q->power = i % 4;
        q->points = 1;
        q->operatorName = "OP" + std::to_string(i % 3);
        doc.appendQso(std::move(q));
    }
}

void BM_LoadBinaryLog10k(benchmark::State& state)
{
    test::TempDir dir;
    test::FakeHost host;
    Settings settings(dir / "Hanto.ini");
    auto file = (dir / "bench.zlo").string();
    {
        CHantoDoc doc(host, settings, AppPaths(dir.path()));
        fillLog(doc, 10000);
        doc.setFileName(file);
        doc.save();
    }
    CHantoDoc doc(host, settings, AppPaths(dir.path()));
    for (auto _ : state) {
        // The log is cleared first so each load starts empty.
        doc.clearLog();
        doc.load(file, LoadMode::Open);
        benchmark::DoNotOptimize(doc.count());
    }
    // This reports the QSO count after the last load, which shows whether all 10,000 were read
    // back.
    state.counters["qsos"] = static_cast<double>(doc.count());
}
BENCHMARK(BM_LoadBinaryLog10k)->Unit(benchmark::kMillisecond);

void BM_SaveBinaryLog10k(benchmark::State& state)
{
    test::TempDir dir;
    test::FakeHost host;
    Settings settings(dir / "Hanto.ini");
    CHantoDoc doc(host, settings, AppPaths(dir.path()));
    fillLog(doc, 10000);
    doc.setFileName((dir / "bench.zlo").string());
    for (auto _ : state) {
        // The modified flag is set again before every save, so each iteration starts in the same
        // state.
        doc.setModified(true);
        if (!doc.save())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveBinaryLog10k)->Unit(benchmark::kMillisecond);

} // namespace
