// Import of a 10,000-QSO file in each text format and the merge of 10,000 QSOs
// into 10,000: what an operator waits for when opening or merging a log.
#include "platform/Settings.h"
#include "document/ExportFlow.h"
#include "document/MergeCommand.h"
#include "document/CHantoDoc.h"
#include "log/QsoCodes.h"
#include "text/Cp932.h"

#include "FakeHost.h"

#include "TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

using namespace hanto;

namespace {

// Every benchmark here works on 10,000 QSOs, and the merges give 15,000 because the second log
// shares half of them.
constexpr int kQsos = 10'000;


// QSO number i of a contest log; `offset` shifts the callsigns so two logs
// can share some QSOs and not others.
std::unique_ptr<CQso> contestQso(int i, int offset = 0)
{
    // The offset only shifts n, so a log built with offset 5,000 uses n from 5,000 to 14,999 and
    // shares n 5,000 to 9,999 with an unshifted log.
    int n = i + offset;
    auto q = std::make_unique<CQso>();
    // The day moves every 2,000 QSOs and the hour every 60. For example, n = 5000 gives day 5 (3 +
    // 2), hour 11 (83 % 24) and minute 20.
    q->setDateTime(2005, 11, 3 + n / 2000, (n / 60) % 24, n % 60, 0);
    // The last three letters spell n in base 26, so the 15,000 values of n used here give distinct
    // callsigns. For example, n = 27 gives "JD1BBA".
    q->callsign = "J" + std::string(1, char('A' + n % 8)) + std::to_string(1 + n % 9) +
                  char('A' + n % 26) + char('A' + (n / 26) % 26) + char('A' + (n / 676) % 26);
    // Every tenth QSO gets a portable suffix, for example n = 10 gives "/1".
    if (n % 10 == 0)
        q->callsign += "/" + std::to_string(n % 9);
    q->sentRst = 599;
    q->receivedRst = 599;
    q->sentNumber = "10H";
    q->receivedNumber = std::to_string(1000 + n % 50) + "M";
    q->multi1 = std::to_string(1000 + n % 50);
    q->newMulti1 = n % 7 == 0;
    q->band = n % 16;
    q->mode = n % 6;
    q->power = 3;
    q->points = 1;
    q->txNumber = n % 3;
    // Operators go on every fifth QSO and memos on every eleventh, so import and export meet both
    // empty and filled text fields.
    q->operatorName = n % 5 == 0 ? "OP" + std::to_string(n % 4) : "";
    q->memo = n % 11 == 0 ? "memo " + std::to_string(n) : "";
    return q;
}

// Members are built in declaration order, so the folder, host and settings exist before doc is
// built from them.
struct Fixture {
    test::TempDir folder;
    test::FakeHost host;
    Settings settings;
    CHantoDoc doc{host, settings, AppPaths(folder.path())};

    // A separate document is filled, exported and written into the folder, leaving doc empty. Only
    // the returned path is used by the caller.
    std::string logFile(const std::string& name, int kind, int offset = 0)
    {
        CHantoDoc source(host, settings, AppPaths(folder.path()));
        for (int i = 0; i < kQsos; ++i)
            source.appendQso(contestQso(i, offset));
        source.cabrillo.callsign = "JA1ZLO";
        return folder.write(name, exportBytes(source, kind)).string();
    }
};

// The file is written once, outside the timed loop.
void importFile(benchmark::State& state, int kind, const char* name)
{
    Fixture f;
    std::string file = f.logFile(name, kind);
    for (auto _ : state) {
        f.doc.load(file, LoadMode::Open);
        // The count check expects each Open to replace the log with the file's 10,000 QSOs rather
        // than add them to what the last iteration loaded.
        if (f.doc.count() != kQsos)
            state.SkipWithError("wrong QSO count");
    }
    // Reporting items as QSOs lets the output show QSOs per second.
    state.SetItemsProcessed(state.iterations() * kQsos);
}

void BM_ImportWinText10k(benchmark::State& state) { importFile(state, kExportZlogWinText, "log.all"); }
void BM_ImportDosText10k(benchmark::State& state) { importFile(state, kExportZlogDosText, "log.txt"); }
void BM_ImportCabrillo10k(benchmark::State& state) { importFile(state, kExportCabrillo, "log.cbr"); }
void BM_ImportAdif10k(benchmark::State& state) { importFile(state, kExportAdif, "log.adi"); }

// Half of the merged file's QSOs are in the log already, half are new.
void BM_MergeLoad10kInto10k(benchmark::State& state)
{
    Fixture f;
    std::string base = f.logFile("base.zlo", kExportZlogBinary);
    std::string other = f.logFile("other.all", kExportZlogWinText, kQsos / 2);
    for (auto _ : state) {
        // Reloading the base log is left out of the timing, so each merge starts from the same
        // 10,000 QSOs.
        state.PauseTiming();
        f.doc.load(base, LoadMode::Open);
        state.ResumeTiming();
        f.doc.load(other, LoadMode::Merge);
        // The 10,000 base QSOs plus the 5,000 in the other file that the base lacks make 15,000.
        if (f.doc.count() != kQsos + kQsos / 2)
            state.SkipWithError("wrong merge result");
    }
}

// The whole Merge command: the sort before, the merge and the sort by time after.
void BM_MergeCommand10kInto10k(benchmark::State& state)
{
    Fixture f;
    std::string base = f.logFile("base.zlo", kExportZlogBinary);
    std::string other = f.logFile("other.zlo", kExportZlogBinary, kQsos / 2);
    for (auto _ : state) {
        state.PauseTiming();
        f.doc.load(base, LoadMode::Open);
        // The other file's path is queued on the fake host and old messages are cleared, all
        // outside the timing.
        f.host.fileAnswers.push_back(other);
        f.host.messages.clear();
        state.ResumeTiming();
        // The expected 5,000 is the number of the other log's QSOs (n from 10,000 to 14,999)
        // missing from the base.
        if (mergeLog(f.doc) != kQsos / 2)
            state.SkipWithError("wrong merge result");
    }
}

void exportKind(benchmark::State& state, int kind)
{
    Fixture f;
    // The document is filled once, and every iteration exports the same 10,000 QSOs.
    for (int i = 0; i < kQsos; ++i)
        f.doc.appendQso(contestQso(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(exportBytes(f.doc, kind));
    state.SetItemsProcessed(state.iterations() * kQsos);
}

void BM_ExportWinText10k(benchmark::State& state) { exportKind(state, kExportZlogWinText); }
void BM_ExportDosText10k(benchmark::State& state) { exportKind(state, kExportZlogDosText); }
void BM_ExportCabrillo10k(benchmark::State& state) { exportKind(state, kExportCabrillo); }
void BM_ExportAdif10k(benchmark::State& state) { exportKind(state, kExportAdif); }

// ADIF with Japanese operators and memos on every fifth QSO: those texts go
// through the CP932 to UTF-8 conversion, and back on import.
void BM_AdifJapaneseTexts10k(benchmark::State& state)
{
    Fixture f;
    for (int i = 0; i < kQsos; ++i) {
        auto q = contestQso(i);
        if (i % 5 == 0) {
            q->operatorName = text::toCp932("田中");
            q->memo = text::toCp932("移動運用 " + std::to_string(i));
        }
        f.doc.appendQso(std::move(q));
    }
    // Argument 1 times loading the file back into the same document. Any other value times the
    // export.
    const bool importing = state.range(0) == 1;
    // The file is written once from the filled document before timing, so imports always read the
    // same bytes.
    std::string file = f.folder.write("jp.adi", exportBytes(f.doc, kExportAdif)).string();
    for (auto _ : state) {
        if (importing) {
            f.doc.load(file, LoadMode::Open);
            if (f.doc.count() != kQsos)
                state.SkipWithError("wrong QSO count");
        } else {
            benchmark::DoNotOptimize(exportBytes(f.doc, kExportAdif));
        }
    }
    state.SetItemsProcessed(state.iterations() * kQsos);
}

} // namespace

BENCHMARK(BM_ImportWinText10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportDosText10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCabrillo10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAdif10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeLoad10kInto10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeCommand10kInto10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportWinText10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDosText10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCabrillo10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportAdif10k)->Unit(benchmark::kMillisecond);
// Argument 0 exports, 1 imports.
BENCHMARK(BM_AdifJapaneseTexts10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
