// Keystroke cost of the partial and super check partial lookups with a
// 500,000-station super-check list: ordinary patterns, patterns with dots, and
// a long pasted text (which the console cuts to the callsign's 12 bytes).
#include "contest/CallsignIndex.h"
#include "contest/CheckWindows.h"
#include "contest/PartialCheck.h"
#include "contest/Tally.h"
#include "io/FileIo.h"

#include "RandomCallsign.h"
#include "TempDir.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

using namespace hanto;
using bench::randomCallsign;

// Station count written into the generated super-check list.
constexpr int kStations = 500000;

// Fixture shared by every benchmark; dir is declared first, so the folder exists before the
// constructor writes and loads the list, and it is destroyed last.
struct Station {
    test::TempDir dir;
    Tally tally;
    CallsignIndex index;
    PartialCheckWindow partial;
    SuperCheckWindow superCheck;
    CheckCallsignWindow checkCall;

    Station()
    {
        // Fixed seed 7 gives each run the same list; each line is a random call, a number cycling
        // 1 to 48, and H, so i = 48 gives 1H.
        std::mt19937 rng(7);
        std::string text;
        for (int i = 0; i < kStations; ++i)
            text += randomCallsign(rng) + " " + std::to_string(i % 48 + 1) + "H\r\n";
        dir.write("zlog.spc", text);
        tally.bandEnabled.fill(true);
        // Loaded after all bands are enabled, reading the list that was just written into dir.
        tally.loadTables(dir / "none.dat", dir / "zlog.spc");
        // Building the lookup copy here keeps its cost out of the timed keystrokes.
        index.sync(tally.callsigns);
    }
};

Station& station()
{
    // Built on first use and kept for the process, so the 500,000-line list is generated once for
    // all benchmarks.
    static Station s;
    return s;
}

// What the main frame runs for one key in the callsign field.
void keystroke(benchmark::State& state, const std::string& typed)
{
    Station& s = station();
    for (auto _ : state) {
        refreshPartial(s.tally, s.index, typed, s.partial, s.superCheck);
        benchmark::DoNotOptimize(checkCallsign(s.tally, s.index, typed, 2, s.checkCall));
        benchmark::DoNotOptimize(lookupPrevious(s.tally, s.index, typed));
    }
    // Rows left by the last iteration's refresh, reported for each benchmark.
    state.counters["hits"] = static_cast<double>(s.superCheck.rows.size());
}

std::string repeated(const std::string& piece, std::size_t length)
{
    std::string out;
    // Appends whole pieces until the length is reached, then cuts; repeated("A.", 5) builds A.A.A.
    // and returns A.A.A.
    while (out.size() < length)
        out += piece;
    out.resize(length);
    return out;
}

void BM_KeyPrefix(benchmark::State& state) { keystroke(state, "JA1A"); }
void BM_KeyDotted(benchmark::State& state) { keystroke(state, "J.1.Q"); }
void BM_KeyRareDotted(benchmark::State& state) { keystroke(state, "Q.Z.X"); }
void BM_KeyNoMatch(benchmark::State& state) { keystroke(state, "ZZZZZZZZZZZZ"); }
void BM_KeyPastedLetters(benchmark::State& state) { keystroke(state, repeated("A", 32766)); }
// 32766 is 5461 whole copies of the six-byte call, so no piece is cut.
void BM_KeyPastedCalls(benchmark::State& state) { keystroke(state, repeated("JA1ABC", 32766)); }
void BM_KeyPastedDots(benchmark::State& state) { keystroke(state, repeated("A.", 32766)); }
// What the console leaves of such a paste: the callsign field's 12 bytes.
void BM_KeyPastedDotsCut(benchmark::State& state) { keystroke(state, repeated("A.", 12)); }
void BM_KeyPastedLettersCut(benchmark::State& state) { keystroke(state, repeated("A", 12)); }

} // namespace

BENCHMARK(BM_KeyPrefix)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyDotted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyRareDotted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyNoMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPastedLetters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPastedCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPastedDots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPastedDotsCut)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPastedLettersCut)->Unit(benchmark::kMicrosecond);
