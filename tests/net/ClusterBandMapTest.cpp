// A fake cluster on 127.0.0.1 feeds the band map through the real link: spots
// arrive placed and marked by their worth to a small log, a flood of 5,000
// spots leaves the map bounded with the newest kept, and the station the
// operator marks with Ctrl+N goes back to the cluster.
#include "LoopbackPeer.h"
#include "PollHost.h"
#include "QueueSink.h"
#include "TempDir.h"

#include "document/ClusterFeed.h"
#include "document/SpotWorth.h"
#include "log/CQso.h"
#include "net/ClusterClient.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "rig/BandMapWindow.h"

#include <gtest/gtest.h>

#include <thread>

namespace hanto::test {
namespace {

using net::ClusterClient;

// Band indexes for 7 MHz and 14 MHz as the tally and the band map number them.
constexpr int k7 = 2, k14 = 4;

// A unique callsign per number.
std::string callOf(int i)
{
    // The digit is i % 10. Then i / 10 gives three letters in base 26, lowest first. For i = 123
    // that is "JA3" plus 'M', 'A', 'A', so "JA3MAA". This stays unique below 10 * 26^3 = 175,760.
    std::string call = "JA" + std::to_string(i % 10);
    for (int n = i / 10, k = 0; k < 3; ++k, n /= 26)
        call += static_cast<char>('A' + n % 26);
    return call;
}

std::string spotLine(double khz, const std::string& call, const std::string& comment = "599")
{
    char line[160];
    // Fixed-width columns with a constant time, so the only parts that change are kHz, call and
    // comment. A 7010.0 kHz spot prints as "7010.0".
    std::snprintf(line, sizeof line, "DX de JA1ZLO:     %.1f  %-12s %-30s 1234Z\r\n", khz, call.c_str(), comment.c_str());
    return line;
}

// Supplies the band map with the operating band, which tests can change, mode 0, and each spot's
// worth computed from the shared tally.
class TallyContext : public SpotContext {
public:
    explicit TallyContext(const Tally& tally) : tally_(tally) {}
    int band = k7;
    int operatingBand() const override { return band; }
    int operatingMode() const override { return 0; }
    SpotWorth worth(std::string_view call, int b) const override { return spotWorth(tally_, call, b); }

private:
    // Held by reference, so the tally must outlive the context. The fixture's member order ensures
    // this.
    const Tally& tally_;
};

struct ClusterToBandMap : ::testing::Test {
    TempDir dir;
    PollHost host;
    Settings settings{dir / "Hanto.ini"};
    QueueSink sink;
    RigService rig{host, settings, sink};
    BandMapWindow map{host, settings, sink, rig};
    ClusterClient client{host, settings};
    ClusterFeed feed{host, client, map};
    Listener server;
    Tally tally;
    std::vector<std::unique_ptr<CQso>> qsos;
    TallyContext* context = nullptr;

    // Enables only the 7 and 14 MHz bands, adds two multipliers, loads one call into the
    // super-check list and counts one QSO on 7 MHz. This gives the map one call of each worth.
    ClusterToBandMap()
    {
        for (int band : {k7, k14})
            tally.bandEnabled[static_cast<std::size_t>(band)] = true;
        tally.multipliers.add("10");
        tally.multipliers.add("13");
        tally.callsigns.loadSuperCheckText("JA2MUL 13M\n");
        auto q = std::make_unique<CQso>(1131000000, "JA1DUP", 599, "13H", 599, "10H", "10", 1, "", 0, k7, 0, 3, 1, 0,
                                        "", "");
        tally.countIn(*q);
        qsos.push_back(std::move(q));
        // The map takes ownership of the context. The raw pointer is kept so tests can change the
        // band afterwards.
        auto owned = std::make_unique<TallyContext>(tally);
        context = owned.get();
        map.setSpotContext(std::move(owned));
        map.loadSettings();
    }

    bool run(const std::function<bool()>& done, int ms = 5000) { return PollHost::runUntil({&host}, done, ms); }

    // Starts the link, accepts it on the fake cluster's side, sends a login prompt and expects the
    // configured call back before handing the peer over.
    RawClient connect()
    {
        client.connectTo({"127.0.0.1", server.port()}, "JA1ABC", {});
        EXPECT_TRUE(run([&] { return client.connected(); })) << client.status();
        RawClient peer(server.accept());
        peer.send("login: ");
        std::optional<std::string> login;
        // readLine(0) only polls, so the event loop keeps turning until a full line arrives.
        run([&] { return (login = peer.readLine(0)).has_value(); });
        EXPECT_EQ(login, "JA1ABC\r\n");
        return peer;
    }

    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        // Renders each visible row as tab-separated text: kHz, call, mode, time, worth and source
        // with comment.
        for (const auto& s : map.spotRows())
            out.push_back(BandMapWindow::spotText(s));
        return out;
    }
};

TEST_F(ClusterToBandMap, SpotsArrivePlacedAndMarked)
{
    host.wallClock = 1131053400;   // 06:30 in Japan
    RawClient peer = connect();
    // The "To ALL" line is not a spot, so five of the six lines count.
    peer.send(spotLine(7020.0, "JA1DUP") + spotLine(7010.0, "JA2MUL", "cq") + spotLine(7005.0, "JA3NEW", "") +
              spotLine(14025.0, "JA2MUL") + "To ALL de JA1ZLO: test\r\n" + spotLine(7100.0, "JA4PH", "USB"));
    ASSERT_TRUE(run([&] { return map.spots().size() == 5; }));
    // The 14 MHz spot is stored but not shown, since the operating band is 7 MHz. An empty comment
    // leaves the source without a colon, and a "USB" comment gives mode SSB.
    EXPECT_EQ(rows(), (std::vector<std::string>{"7005.0\tJA3NEW\tCW\t06:30\tNEW\tJA1ZLO",
                                                "7010.0\tJA2MUL\tCW\t06:30\tNEW MULTI\tJA1ZLO: cq",
                                                "7020.0\tJA1DUP\tCW\t06:30\tDUPE\tJA1ZLO: 599",
                                                "7100.0\tJA4PH\tSSB\t06:30\tNEW\tJA1ZLO: USB"}));
    map.setSpotFilter({true, true, true});
    // With all three flags set, only two of the four rows remain.
    EXPECT_EQ(rows().size(), 2u);
    // Switching the operating band to 14 MHz, together with the single-flag filter, brings up only
    // the 14 MHz spot.
    context->band = k14;
    map.setSpotFilter({true, false, false});
    EXPECT_EQ(rows(), std::vector<std::string>{"14025.0\tJA2MUL\tCW\t06:30\tNEW MULTI\tJA1ZLO: 599"});
}

// 5,000 spots in one burst, more than a busy cluster sends in a minute: the
// map keeps the newest thousand, the link takes them in bounded bites, and
// drawing the map costs no more than the bound.
TEST_F(ClusterToBandMap, FiveThousandSpotsLeaveTheMapBounded)
{
    RawClient peer = connect();
    constexpr int kSpots = 5000;
    std::string flood;
    for (int i = 0; i < kSpots; ++i)
        flood += spotLine(7000.0 + (i % 400) / 10.0, callOf(i));
    // A separate thread writes, so a send larger than the socket buffers cannot block the loop
    // that must read it.
    std::thread writer([&] { peer.send(flood); });
    // The view draws between turns of the loop, as the band map's refresh does.
    int draws = 0;
    std::size_t largestDraw = 0;
    // The fourth argument runs between turns of the loop. It records the largest row count any
    // draw saw.
    ASSERT_TRUE(PollHost::runUntil({&host}, [&] { return client.spotsReceived() >= kSpots; }, 30000, [&] {
        largestDraw = std::max(largestDraw, map.spotRows().size());
        ++draws;
    }));
    writer.join();
    EXPECT_EQ(map.spots().size(), BandMapSpots::kMaxSpots);
    // Every spot beyond the bound counts as dropped: 5000 - kMaxSpots.
    EXPECT_EQ(map.spots().dropped(), kSpots - BandMapSpots::kMaxSpots);
    EXPECT_EQ(map.spots().find(callOf(0), k7), nullptr) << "the oldest went first";
    EXPECT_NE(map.spots().find(callOf(kSpots - 1), k7), nullptr);
    EXPECT_LE(largestDraw, BandMapSpots::kMaxSpots);
    // There is at least one draw per bounded read, so reading never starves drawing.
    EXPECT_GE(draws, static_cast<int>(flood.size() / ClusterClient::kReadPerWakeUp));
    EXPECT_GE(client.wakeUps(), flood.size() / ClusterClient::kReadPerWakeUp);
    EXPECT_LE(client.pane().size(), ClusterClient::kPaneLines);
}

TEST_F(ClusterToBandMap, TheConsolesMarkIsSpottedWhenChosen)
{
    RawClient peer = connect();
    // Waits for login, because console spots only go out on a logged-in link.
    run([&] { return client.loggedIn(); });
    RigReading at;
    at.hz = 7'012'340;
    // This first entry is made while spotting out is still off, so it must send nothing.
    map.addEntry(at, "JA2XYZ", "599100");
    write(settings, keys::ClusterSpotOut, true);
    map.addEntry(at, "JA3XYZ", "599100");
    std::optional<std::string> heard;
    run([&] { return (heard = peer.readLine(0)).has_value(); });
    // 7,012,340 Hz is sent as kHz with one decimal, 7012.3. The exchange is not included.
    EXPECT_EQ(heard, "DX 7012.3 JA3XYZ\r\n");
    // No second line follows, which confirms the entry made before the setting sent nothing.
    EXPECT_FALSE(peer.readLine(100).has_value());
}

} // namespace
} // namespace hanto::test
