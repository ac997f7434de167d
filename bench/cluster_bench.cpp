// DX cluster spots as the band map takes them, against a log of 2,000 QSOs and
// a super-check list of 20,000 stations of the ALL JA contest:
// - parsing 10,000 spot lines (DXSpider, AR-Cluster and skimmer forms) and
//   placing each on the band map, judged for its worth (target: 50 ms);
// - parsing alone;
// - the band map's rows as drawn with 1,000 spots held (every band shown);
// - the telnet stream alone over the same lines.
#include "RandomCallsign.h"
#include "FakeHost.h"
#include "QueueSink.h"
#include "TempDir.h"

#include "document/ClusterFeed.h"
#include "document/SpotWorth.h"
#include "log/CQso.h"
#include "net/ClusterStream.h"
#include "net/SpotParser.h"
#include "platform/Settings.h"
#include "rig/BandMapWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace hanto;

namespace {

// Every benchmark here works over this many generated spot lines, built once in World.
constexpr int kLines = 10000;

// Answers the band map's questions as if operating on band 2 in mode 0, and judges each spot with
// spotWorth against the tally. It holds only a reference, so the tally must outlive it; World
// keeps both for the whole run.
class TallyContext : public SpotContext {
public:
    explicit TallyContext(const Tally& tally) : tally_(tally) {}
    int operatingBand() const override { return 2; }
    int operatingMode() const override { return 0; }
    SpotWorth worth(std::string_view call, int band) const override { return spotWorth(tally_, call, band); }

private:
    const Tally& tally_;
};

// Members are built in declaration order, which the initialisers rely on: dir before settings (the
// ini file lives in it), and host, settings, sink and rig before map, which takes them all.
struct World {
    test::TempDir dir;
    Settings settings{dir / "Hanto.ini"};
    test::FakeHost host;
    test::QueueSink sink;
    RigService rig{host, settings, sink};
    BandMapWindow map{host, settings, sink, rig};
    Tally tally;
    std::vector<std::unique_ptr<CQso>> log;
    std::vector<std::string> lines;

    World()
    {
        // A fixed seed, so every run builds the same calls, log and lines.
        std::mt19937 rng(23);
        for (int band : {0, 1, 2, 4, 6, 8, 9})
            tally.bandEnabled[static_cast<std::size_t>(band)] = true;
        for (int code = 1; code <= 62; ++code)
            tally.multipliers.add(std::to_string(code));
        std::string spc;
        std::vector<std::string> calls;
        // 20,000 stations, each listed as "CALL N" plus "M" with N from 1 to 62, the same range as
        // the multipliers added above.
        for (int i = 0; i < 20000; ++i) {
            calls.push_back(bench::randomCallsign(rng));
            spc += calls.back() + " " + std::to_string(1 + rng() % 62) + "M\n";
        }
        tally.callsigns.loadSuperCheckText(spc);
        // The 2,000 logged QSOs are all with listed stations, 30 seconds apart, and each is
        // counted into the tally so spot worth sees them as worked.
        for (int i = 0; i < 2000; ++i) {
            const std::string& call = calls[rng() % calls.size()];
            const std::string rcvd = std::to_string(1 + rng() % 62) + "H";
            auto q = std::make_unique<CQso>(1131000000 + i * 30, call, 599, "10H", 599, rcvd, multiplierOf(rcvd), 0,
                                            "", 0, static_cast<int>(rng() % 3) * 2, 0, 3, 1, 0, "", "");
            tally.countIn(*q);
            log.push_back(std::move(q));
        }
        // Set only after the tally is filled, since the context reads it on every spot.
        map.setSpotContext(std::make_unique<TallyContext>(tally));
        static const double kBandStarts[] = {1810, 3510, 7000, 14000, 21000, 28000, 50000};
        for (int i = 0; i < kLines; ++i) {
            const std::string& call = calls[rng() % calls.size()];
            // Band start plus 0.0 to 59.9 kHz in 0.1 steps; a draw of 437 on the 7000 start gives
            // 7043.7.
            const double khz = kBandStarts[rng() % std::size(kBandStarts)] + static_cast<double>(rng() % 600) / 10.0;
            char line[160];
            // Every third line takes the skimmer form with dB and WPM, the rest the plain form.
            // The time comes from i: i = 125 gives 02 and 05, so "0205Z".
            if (i % 3 == 0)
                std::snprintf(line, sizeof line, "DX de DK9IP-#:   %8.1f  %-12s CW    %2d dB  %2d WPM  CQ      %02d%02dZ",
                              khz, call.c_str(), static_cast<int>(rng() % 40), 20 + static_cast<int>(rng() % 20),
                              i / 60 % 24, i % 60);
            else
                std::snprintf(line, sizeof line, "DX de JA1ZLO:    %8.1f  %-12s %-30s %02d%02dZ JA", khz, call.c_str(),
                              i % 2 ? "599 BK" : "tnx qso", i / 60 % 24, i % 60);
            lines.emplace_back(line);
        }
    }
};

// A function-local static, built on first use and shared by every benchmark, so the band map's
// spots carry over from one benchmark to the next; each one clears or refills them first.
World& world()
{
    static World w;
    return w;
}

void BM_ParseAndPlace10000Spots(benchmark::State& state)
{
    World& w = world();
    std::size_t placed = 0;
    for (auto _ : state) {
        // Each iteration places onto an empty map, so every iteration does the same work.
        w.map.spots().clear();
        placed = 0;
        for (const std::string& line : w.lines) {
            if (auto spot = net::parseSpot(line)) {
                w.map.addSpot(bandMapSpot(*spot, w.host.now()));
                ++placed;
            }
        }
        benchmark::DoNotOptimize(w.map.spots().size());
    }
    // Both counters come from the last iteration only.
    state.counters["placed"] = static_cast<double>(placed);
    state.counters["held"] = static_cast<double>(w.map.spots().size());
}
BENCHMARK(BM_ParseAndPlace10000Spots)->Unit(benchmark::kMillisecond);

void BM_Parse10000Spots(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state)
        for (const std::string& line : w.lines)
            benchmark::DoNotOptimize(net::parseSpot(line));
}
BENCHMARK(BM_Parse10000Spots)->Unit(benchmark::kMillisecond);

void BM_BandMapRowsWith1000Spots(benchmark::State& state)
{
    World& w = world();
    // Refilled from scratch with the same lines, whatever an earlier benchmark left held.
    w.map.spots().clear();
    for (const std::string& line : w.lines)
        if (auto spot = net::parseSpot(line))
            w.map.addSpot(bandMapSpot(*spot, w.host.now()));
    // All three filter flags off before timing, then the same held spots are turned into rows on
    // each iteration.
    w.map.setSpotFilter({false, false, false});
    for (auto _ : state)
        benchmark::DoNotOptimize(w.map.spotRows().size());
    state.counters["rows"] = static_cast<double>(w.map.spotRows().size());
}
BENCHMARK(BM_BandMapRowsWith1000Spots)->Unit(benchmark::kMicrosecond);

void BM_TelnetStream10000Lines(benchmark::State& state)
{
    World& w = world();
    std::string bytes;
    for (const std::string& line : w.lines)
        bytes += line + "\r\n";
    for (auto _ : state) {
        net::ClusterStream stream;
        std::size_t n = 0;
        // Fed in 8,192-byte chunks, so some lines are split across two feeds and the stream must
        // join them. A new stream each iteration keeps no partial line between iterations.
        for (std::size_t at = 0; at < bytes.size(); at += 8192) {
            stream.feed(std::string_view(bytes).substr(at, 8192));
            while (stream.hasLine()) {
                benchmark::DoNotOptimize(stream.nextLine());
                ++n;
            }
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TelnetStream10000Lines)->Unit(benchmark::kMillisecond);

} // namespace
