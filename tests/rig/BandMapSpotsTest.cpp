// Cluster spots on the band map: one spot per station and band, a bound that
// drops the oldest, ageing like entries, the filters, frequency order, the
// worth judged when shown, and a pick that fills the console and tunes.
#include "rig/BandMapWindow.h"

#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include "FakeHost.h"
#include "RigTestSupport.h"
#include "SimulatedRadio.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace hanto {
namespace {

using namespace std::chrono_literals;

// Band and mode numbers given to spots and to the fake context, named for readability.
constexpr int k7 = 2, k14 = 4, k21 = 6;
constexpr int CW = 0, SSB = 1;

// Builds a spot with kHz turned into Hz, so 7015.5 becomes 7,015,500. Every spot shares one
// spotter and one received time.
BandMapSpot spot(const std::string& call, double khz, int band, int mode = CW)
{
    BandMapSpot s;
    s.call = call;
    s.hz = khz * 1000;
    s.band = band;
    s.mode = mode;
    s.spotter = "JA1ZLO";
    s.receivedAt = 1131053400;
    return s;
}

// The contest and console as the band map sees them.
class FakeContext : public SpotContext {
public:
    // Stands at 7 MHz CW by default. Any call missing from worths is judged a new station.
    int band = k7;
    int mode = CW;
    std::map<std::string, SpotWorth> worths;
    int operatingBand() const override { return band; }
    int operatingMode() const override { return mode; }
    SpotWorth worth(std::string_view call, int) const override
    {
        auto it = worths.find(std::string(call));
        return it == worths.end() ? SpotWorth::NewStation : it->second;
    }
};

// The call signs in the order the list returned them, so the filter cases can compare whole
// sequences.
std::vector<std::string> calls(const std::vector<const BandMapSpot*>& spots)
{
    std::vector<std::string> out;
    for (const auto* s : spots)
        out.push_back(s->call);
    return out;
}

TEST(BandMapSpots, OneSpotPerStationAndBandTheNewestWins)
{
    BandMapSpots list;
    list.add(spot("JA1ABC", 7012.0, k7));
    list.add(spot("JA1ABC", 7015.5, k7));
    list.add(spot("JA1ABC", 14025.0, k14));
    // The second 7 MHz spot of JA1ABC replaces the first. The 14 MHz spot is kept separately, so
    // the count is 2.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.find("JA1ABC", k7)->hz, 7'015'500);
    EXPECT_EQ(list.find("JA1ABC", k14)->hz, 14'025'000);
    EXPECT_EQ(list.find("JA1ABC", k21), nullptr);
}

TEST(BandMapSpots, TheOldestGiveWayAtTheBound)
{
    BandMapSpots list;
    // Adds n + 5 different stations, so five must be dropped.
    const std::size_t n = BandMapSpots::kMaxSpots;
    for (std::size_t i = 0; i < n + 5; ++i) {
        // JA0X is re-spotted at i = 0, 100, 200 and so on, which keeps renewing it. JA1X is never
        // renewed and so is among the five oldest that give way.
        list.add(spot("JA" + std::to_string(i) + "X", 7000.0 + static_cast<double>(i % 300), k7));
        // Re-spotted now and then, the first station stays among the newest.
        if (i % 100 == 0)
            list.add(spot("JA0X", 7001.0, k7));
    }
    EXPECT_EQ(list.size(), n);
    EXPECT_EQ(list.dropped(), 5u);
    EXPECT_NE(list.find("JA0X", k7), nullptr);
    EXPECT_EQ(list.find("JA1X", k7), nullptr);
    EXPECT_NE(list.find("JA" + std::to_string(n + 4) + "X", k7), nullptr);
    const auto all = list.all();
    EXPECT_EQ(all.back()->call, "JA" + std::to_string(n + 4) + "X");
}

// The filter fields are band only, mode only and hide dupes. Visible spots come in frequency
// order: 7005, 7010, 7020, 7100, 14010 kHz.
TEST(BandMapSpots, FiltersOrderAndFreshWorth)
{
    BandMapSpots list;
    list.add(spot("JA1DUP", 7020.0, k7));
    list.add(spot("JA2SSB", 7100.0, k7, SSB));
    list.add(spot("JA3NEW", 7005.0, k7));
    list.add(spot("JA4MUL", 7010.0, k7));
    list.add(spot("JA5TWE", 14010.0, k14));
    FakeContext context;
    context.worths = {{"JA1DUP", SpotWorth::Dupe}, {"JA4MUL", SpotWorth::NewMultiplier}};
    const struct {
        SpotFilter filter;
        std::vector<std::string> shown;
    } cases[] = {
        {{false, false, false}, {"JA3NEW", "JA4MUL", "JA1DUP", "JA2SSB", "JA5TWE"}},
        {{true, false, false}, {"JA3NEW", "JA4MUL", "JA1DUP", "JA2SSB"}},
        {{true, true, false}, {"JA3NEW", "JA4MUL", "JA1DUP"}},
        {{true, true, true}, {"JA3NEW", "JA4MUL"}},
        {{false, false, true}, {"JA3NEW", "JA4MUL", "JA2SSB", "JA5TWE"}},
        {{false, true, false}, {"JA3NEW", "JA4MUL", "JA1DUP", "JA5TWE"}},
    };
    // Band only drops JA5TWE (14 MHz). Mode only drops JA2SSB (SSB). Hide dupes drops JA1DUP. Each
    // case applies exactly its own drops.
    for (const auto& c : cases)
        EXPECT_EQ(calls(list.visible(c.filter, &context)), c.shown)
            << c.filter.bandOnly << c.filter.modeOnly << c.filter.hideDupes;
    // visible records the worth it judged on the spot itself.
    EXPECT_EQ(list.find("JA4MUL", k7)->worth, SpotWorth::NewMultiplier);

    // A QSO logged since: the same spot is a dupe when next shown.
    context.worths["JA3NEW"] = SpotWorth::Dupe;
    // Worth is judged again each time the spots are shown, so JA3NEW is now hidden as a dupe.
    EXPECT_EQ(calls(list.visible({true, true, true}, &context)), std::vector<std::string>{"JA4MUL"});
    // The console went to 14 MHz SSB.
    context.band = k14;
    context.mode = SSB;
    // At 14 MHz SSB, band only leaves JA5TWE. JA5TWE is CW, so adding mode only leaves nothing.
    EXPECT_EQ(calls(list.visible({true, false, false}, &context)), std::vector<std::string>{"JA5TWE"});
    EXPECT_TRUE(list.visible({true, true, false}, &context).empty());
    // Without a context nothing is filtered but the dupes already known.
    EXPECT_EQ(list.visible({true, true, true}, nullptr).size(), 3u);
}

// Members are built in declaration order. The rig service is built before the band map, which
// takes it as an argument.
class BandMapSpotWindow : public ::testing::Test {
protected:
    BandMapSpotWindow() : settings(dir / "Hanto.ini") {}

    test::TempDir dir;
    Settings settings;
    test::FakeHost host;
    test::QueueSink sink;
    std::unique_ptr<sim::SimulatedRadio> radio;
    RigService rig{host, settings, sink};
    BandMapWindow map{host, settings, sink, rig};
};

TEST_F(BandMapSpotWindow, SpotsAgeLikeEntries)
{
    // A Stay of 3 gives each spot and entry a life of 3. Both survive three ticks, and the fourth
    // removes them.
    settings.setInt("BandMap", "Stay", 3);
    map.loadSettings();
    map.addSpot(spot("JA1ABC", 7012.0, k7));
    map.addEntryLine("7012340\tCW\tJA2XYZ\t5");
    for (int tick = 1; tick <= 3; ++tick) {
        map.ageTick();
        ASSERT_EQ(map.spots().size(), 1u) << tick;
    }
    // The ageing timer firing counts as one tick.
    map.onTimer(BandMapWindow::kAgeingTimer);
    EXPECT_EQ(map.spots().size(), 0u);
    EXPECT_TRUE(map.entries().empty());
    // A new spot of the station starts a new life.
    map.addSpot(spot("JA1ABC", 7012.0, k7));
    // After one tick the life is 2. A new spot of the same station and band, even at 7012.1 kHz,
    // resets it to 3.
    map.ageTick();
    map.addSpot(spot("JA1ABC", 7012.1, k7));
    EXPECT_EQ(map.spots().find("JA1ABC", k7)->life, 3);
}

TEST_F(BandMapSpotWindow, FilterComesFromAndGoesToTheSettings)
{
    // ClusterModeOnly is left unwritten, so it reads as its table default, which the check below
    // shows is false.
    write(settings, keys::ClusterBandOnly, false);
    write(settings, keys::ClusterHideDupes, true);
    map.loadSettings();
    EXPECT_FALSE(map.spotFilter().bandOnly);
    EXPECT_FALSE(map.spotFilter().modeOnly);
    EXPECT_TRUE(map.spotFilter().hideDupes);
    // Setting the filter stores it at once. A separate Settings opened on the same file sees the
    // new values.
    map.setSpotFilter({true, true, false});
    Settings disk(dir / "Hanto.ini");
    EXPECT_TRUE(readFlag(disk, keys::ClusterBandOnly));
    EXPECT_TRUE(readFlag(disk, keys::ClusterModeOnly));
    EXPECT_FALSE(readFlag(disk, keys::ClusterHideDupes));
}

TEST_F(BandMapSpotWindow, RowsShowFrequencyCallModeTimeMarkAndComment)
{
    // Worths are set before the map takes ownership of the context.
    auto context = std::make_unique<FakeContext>();
    context->worths = {{"JA4MUL", SpotWorth::NewMultiplier}, {"JA1DUP", SpotWorth::Dupe}};
    map.setSpotContext(std::move(context));
    BandMapSpot s = spot("JA4MUL", 7010.0, k7);
    s.comment = "599 BK";
    map.addSpot(s);
    map.addSpot(spot("JA1DUP", 7020.0, k7));
    EXPECT_EQ(map.spots().find("JA4MUL", k7)->worth, SpotWorth::NewMultiplier) << "judged on arrival";
    const auto& rows = map.spotRows();
    ASSERT_EQ(rows.size(), 2u);
    // 1131053400 is 21:30 UTC, 06:30 the next morning in Japan.
    EXPECT_EQ(BandMapWindow::spotText(rows[0]), "7010.0\tJA4MUL\tCW\t06:30\tNEW MULTI\tJA1ZLO: 599 BK");
    EXPECT_EQ(BandMapWindow::spotText(rows[1]), "7020.0\tJA1DUP\tCW\t06:30\tDUPE\tJA1ZLO");
}

TEST_F(BandMapSpotWindow, PickingASpotFillsTheConsoleAndTunesTheRadio)
{
    radio = std::make_unique<sim::SimulatedRadio>(12);
    settings.setString("Interface", "Rig1", "TS-850");
    settings.setString("Interface", "Port1", radio->devicePath());
    rig.session().setPollInterval(40ms);
    rig.start(dir.path(), 0);
    map.create();
    ASSERT_TRUE(rig.session().waitUntilOpen(2s));
    // The first frequency report shows the session is open and polling before spots are picked.
    ASSERT_TRUE(sink.waitFor(UM_FREQUENCY, 7'012'340));

    map.setSpotContext(std::make_unique<FakeContext>());
    map.addEntryLine("7012340\tCW\tJA9ENT\t5");
    map.addSpot(spot("JA2SSB", 7100.0, k7, SSB));
    map.addSpot(spot("JA3CW", 7005.5, k7));
    ASSERT_EQ(map.spotRows().size(), 2u);
    // A spot arriving after the rows were drawn does not move the pick.
    map.addSpot(spot("JA1NEW", 7001.0, k7));
    radio->clearReceived();
    sink.seen.clear();
    map.pick(static_cast<int>(map.entries().size()) + 1);
    // The radio is tuned to 7100 kHz and set to the spot's SSB mode.
    EXPECT_TRUE(radio->waitForBytes("FA00007100000;MD1;", 2s));
    sink.drain();
    std::vector<std::pair<std::intptr_t, std::string>> consoleTexts;
    bool focus = false;
    for (const auto& m : sink.seen) {
        if (m.id == UM_SET_CONSOLE_TEXT)
            consoleTexts.emplace_back(m.wParam, m.text);
        if (m.id == UM_FOCUS_WINDOW)
            focus = m.wParam == kDialogConsole && m.lParam == kIdCallsign;
    }
    // Only the callsign field is filled, because a spot carries no received number.
    EXPECT_EQ(consoleTexts, (std::vector<std::pair<std::intptr_t, std::string>>{{kIdCallsign, "JA2SSB"}}));
    EXPECT_TRUE(focus);
    EXPECT_EQ(map.spots().size(), 3u) << "the spot stays on the map";
    EXPECT_EQ(map.entries().size(), 1u);
    // An index past every row is picked before shutdown.
    map.pick(99);
    map.destroy();
    rig.stop();
}

TEST_F(BandMapSpotWindow, TheConsolesMarkIsOfferedToTheCluster)
{
    radio = std::make_unique<sim::SimulatedRadio>(12);
    settings.setString("Interface", "Rig1", "TS-850");
    settings.setString("Interface", "Port1", radio->devicePath());
    rig.session().setPollInterval(40ms);
    rig.start(dir.path(), 0);
    map.create();
    ASSERT_TRUE(rig.session().waitUntilOpen(2s));
    ASSERT_TRUE(sink.waitFor(UM_FREQUENCY, 7'012'340));
    std::vector<std::pair<double, std::string>> offered;
    // Only console entries with a call are offered to the cluster. An empty call and a line from
    // the network are not.
    map.onEntryAdded = [&](double hz, const std::string& call) { offered.emplace_back(hz, call); };
    map.addEntry(rig.reading(), "JA1ABC", "599100");
    map.addEntry(rig.reading(), "", "599100");
    map.addEntryLine("7012340\tCW\tJA2XYZ\t5");
    EXPECT_EQ(offered, (std::vector<std::pair<double, std::string>>{{7'012'340, "JA1ABC"}}));
    map.destroy();
    rig.stop();
}

} // namespace
} // namespace hanto
