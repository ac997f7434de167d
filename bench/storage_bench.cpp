// The log on disk at contest sizes: the cost of committing a new QSO or an
// edit against a bare append of 256 bytes with a flush, opening logs of
// 10,000 and 100,000 QSOs, and the super-check list of 500,000 lines: loading
// it and the first keystroke after (the one that builds the lookup copy).
// The keystrokes that follow are in partial_bench.cpp (BM_KeyDotted, ...).
#include "contest/CallsignIndex.h"
#include "contest/CheckWindows.h"
#include "contest/PartialCheck.h"
#include "contest/Tally.h"
#include "document/CHantoDoc.h"
#include "io/FileIo.h"
#include "platform/Settings.h"

#include "FakeHost.h"
#include "RandomCallsign.h"
#include "TempDir.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

using namespace hanto;

CQso qsoNumber(int i)
{
    CQso q;
    q.setDateTime(2026, 4, 25, 21 + (i / 3600) % 3, (i / 60) % 60, i % 60);
    q.callsign = "JA" + std::to_string(1 + i % 9) + char('A' + i % 26) + char('A' + (i / 26) % 26) +
                 char('A' + (i / 676) % 26);
    q.sentRst = q.receivedRst = 599;
    q.sentNumber = "1005H";
    q.receivedNumber = std::to_string(1000 + i % 50) + "M";
    q.multi1 = std::to_string(1000 + i % 50);
    q.band = i % 16;
    q.mode = i % 2;
    q.power = i % 4;
    q.points = 1;
    q.txNumber = i % 3;
    q.operatorName = "OP" + std::to_string(i % 3);
    return q;
}

// A folder holding a saved log of `n` QSOs, kept for all runs of one size.
struct SavedLog {
    test::TempDir dir;
    test::FakeHost host;
    Settings settings{dir / "Hanto.ini"};
    std::string file = (dir / "bench.zlo").string();

    explicit SavedLog(int n)
    {
        CHantoDoc doc(host, settings, AppPaths(dir.path()));
        for (int i = 0; i < n; ++i)
            doc.appendQso(std::make_unique<CQso>(qsoNumber(i)));
        doc.setFileName(file);
        doc.commit();
    }
};

void BM_BareAppendFsync(benchmark::State& state)
{
    test::TempDir dir;
    const int fd = ::open((dir / "bare.bin").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const std::string record(kRecordSize, 'r');
    for (auto _ : state) {
        if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size()) ||
            ::fdatasync(fd) != 0)
            state.SkipWithError("write failed");
    }
    ::close(fd);
}
BENCHMARK(BM_BareAppendFsync)->Unit(benchmark::kMillisecond);

// A new QSO, as the console logs it: appended to the list, counted, committed.
void BM_CommitNewQso(benchmark::State& state)
{
    SavedLog saved(static_cast<int>(state.range(0)));
    CHantoDoc doc(saved.host, saved.settings, AppPaths(saved.dir.path()));
    doc.load(saved.file, LoadMode::Open);
    int n = static_cast<int>(doc.count());
    for (auto _ : state) {
        doc.appendQso(std::make_unique<CQso>(qsoNumber(n++)));
        if (!doc.commit())
            state.SkipWithError("commit failed");
    }
    state.counters["qsos"] = static_cast<double>(doc.count());
}
BENCHMARK(BM_CommitNewQso)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An edit of one of the last QSOs (the echo from the server, a corrected call).
void BM_CommitEdit(benchmark::State& state)
{
    SavedLog saved(static_cast<int>(state.range(0)));
    CHantoDoc doc(saved.host, saved.settings, AppPaths(saved.dir.path()));
    doc.load(saved.file, LoadMode::Open);
    int n = 0;
    for (auto _ : state) {
        doc.changeQso(doc.count() - 1 - static_cast<std::size_t>(n % 10),
                      [n](CQso& q) { q.memo = "edit " + std::to_string(n); });
        ++n;
        if (!doc.commit())
            state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_CommitEdit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenLog(benchmark::State& state)
{
    SavedLog saved(static_cast<int>(state.range(0)));
    CHantoDoc doc(saved.host, saved.settings, AppPaths(saved.dir.path()));
    for (auto _ : state) {
        // Into an empty log window, as at start-up; BM_ReopenLog below counts
        // letting go of the log that was open as well.
        state.PauseTiming();
        doc.clearLog();
        state.ResumeTiming();
        doc.load(saved.file, LoadMode::Open);
        benchmark::DoNotOptimize(doc.count());
    }
    state.counters["qsos"] = static_cast<double>(doc.count());
}
BENCHMARK(BM_OpenLog)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReopenLog(benchmark::State& state)
{
    SavedLog saved(static_cast<int>(state.range(0)));
    CHantoDoc doc(saved.host, saved.settings, AppPaths(saved.dir.path()));
    for (auto _ : state) {
        doc.clearLog();
        doc.load(saved.file, LoadMode::Open);
        benchmark::DoNotOptimize(doc.count());
    }
}
BENCHMARK(BM_ReopenLog)->Arg(100000)->Unit(benchmark::kMillisecond);

constexpr int kSuperCheckLines = 500000;

const std::filesystem::path& superCheckFile()
{
    static test::TempDir dir;
    static const std::filesystem::path file = [] {
        std::mt19937 rng(7);
        std::string text = "; super check list\r\n";
        for (int i = 0; i < kSuperCheckLines; ++i)
            text += bench::randomCallsign(rng, bench::Portables::OneInTwenty) + " " +
                    std::to_string(i % 48 + 1) + "H\r\n";
        return dir.write("zlog.spc", text);
    }();
    return file;
}

// Arg 0: the tables alone; arg 1: with the lookup copy built right after, as
// the main frame does when a log's tables are loaded.
void BM_LoadSuperCheck500k(benchmark::State& state)
{
    const auto& file = superCheckFile();
    std::size_t stations = 0;
    for (auto _ : state) {
        auto tally = std::make_unique<Tally>();
        auto index = std::make_unique<CallsignIndex>();
        tally->loadTables("none.dat", file);
        if (state.range(0))
            index->sync(tally->callsigns);
        stations = tally->callsigns.size();
        state.PauseTiming();
        index.reset();
        tally.reset();
        state.ResumeTiming();
    }
    state.counters["stations"] = static_cast<double>(stations);
}
BENCHMARK(BM_LoadSuperCheck500k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first key typed after the list was loaded. Arg 0: the lookup copy is
// built by that key; arg 1: it was built with the tables.
void BM_FirstKeystrokeAfterLoading500k(benchmark::State& state)
{
    const auto& file = superCheckFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto tally = std::make_unique<Tally>();
        tally->bandEnabled.fill(true);
        tally->loadTables("none.dat", file);
        auto index = std::make_unique<CallsignIndex>();
        if (state.range(0))
            index->sync(tally->callsigns);
        PartialCheckWindow partial;
        SuperCheckWindow superCheck;
        CheckCallsignWindow checkCall;
        state.ResumeTiming();
        // The same key as BM_KeyPrefix, which measures it once the copy is built.
        refreshPartial(*tally, *index, "JA1A", partial, superCheck);
        benchmark::DoNotOptimize(checkCallsign(*tally, *index, "JA1A", 2, checkCall));
        state.PauseTiming();
        index.reset();
        tally.reset();
        state.ResumeTiming();
    }
}
// Each run loads the list untimed first: a fixed count keeps the run short.
BENCHMARK(BM_FirstKeystrokeAfterLoading500k)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
