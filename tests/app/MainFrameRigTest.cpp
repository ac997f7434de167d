// The main frame with the real band map and rig session, a simulated Kenwood on
// a pty: the console follows the radio, the radio follows the console, spots go
// both ways, and typed rig commands reach the radio.
#include "Station.h"

#include "console/RigCommandText.h"
#include "net/NetWords.h"

#include "SimulatedRadio.h"

#include <gtest/gtest.h>

#include <thread>

namespace hanto::test {
namespace {

using namespace std::chrono_literals;

// Each text in the first list counts as a rig command and each in the second does not. The second
// list holds callsigns that start with the same letters as the commands, plus an FA frequency
// string, the empty text and a lone K.
TEST(TypedRigCommand, CallsignsNeverBecomeCommands)
{
    for (const char* text : {"KFA", "kfa", "IF", "I0700", "I03", "Y0000000001", "VB", "VA", "KS025", "KID", "YFF"})
        EXPECT_TRUE(isTypedRigCommand(text)) << text;
    for (const char* text : {"K1ABC", "KH6XX", "VK2ABC", "YB0AR", "I0ABC", "K1ABC/7", "IK2AAA", "VE3XYZ",
                             "KL7ABCD", "JA1ABC", "FA00007012000", "", "K", "W1AW"})
        EXPECT_FALSE(isTypedRigCommand(text)) << text;
}

class MainFrameRig : public ::testing::Test {
protected:
    // Members are built in declaration order, so the simulated radio exists and has its device
    // path before the Station's settings text is put together from it.
    MainFrameRig()
        : radio(12),
          station("[Profile]\nCallsign=JA1ZZZ\n[Interface]\nRig1=TS-850\nPort1=" + radio.devicePath() + "\n")
    {
        // A 40 ms poll lets changes made at the radio show up well inside the 2 s and 3 s waits
        // the tests use.
        station.frame->radio().session().setPollInterval(40ms);
        station.start();
        station.frame->attachRig(&station.frame->radio());
    }

    // Handles the frame's queue, as the GUI loop does, until `done`.
    template <typename Done>
    bool until(Done done, std::chrono::milliseconds timeout = 3s)
    {
        // The steady clock keeps a change of wall-clock time from stretching or cutting the wait.
        // Each pass handles the queue before checking, and false comes back only once the timeout
        // has run out.
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            station.process();
            if (done())
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    sim::SimulatedRadio radio;
    Station station;
};

TEST_F(MainFrameRig, TheConsoleFollowsTheRadio)
{
    ASSERT_TRUE(station.frame->radio().session().waitUntilOpen(2s));
    radio.setFrequency('A', 21'012'340);
    radio.setMode('A', kRigUsb);
    // 21,012,340 Hz puts the console on band 6, and USB puts it on mode 1. The display shows MHz,
    // kHz and the next two digits, so the final 0 is not shown.
    ASSERT_TRUE(until([&] { return station.console().band() == 6 && station.console().mode() == 1; }));
    EXPECT_TRUE(until([&] { return station.frame->frequencyText() == "21.012.34"; }));
}

TEST_F(MainFrameRig, TheRadioFollowsTheConsoleAndTypedCommands)
{
    ASSERT_TRUE(until([&] { return station.console().band() == 2; }));
    radio.clearReceived();
    station.frame->send(BandFromConsole{4});
    EXPECT_TRUE(radio.waitForBytes("FA00014000000;MD3;", 2s));
    station.frame->send(ModeFromConsole{1});
    EXPECT_TRUE(radio.waitForBytes("MD1;", 2s));

    // A typed command goes out without its leading K, and the callsign field is left empty. VB
    // below comes out as FR1, so typed words are translated, not only passed on.
    station.type("KFA;");
    EXPECT_TRUE(radio.waitForBytes("FA;", 2s));
    EXPECT_EQ(station.console().callsign(), "");
    station.type("VB;");
    EXPECT_TRUE(radio.waitForBytes("FR1;", 2s));
    // Longer than any callsign, and still typed whole.
    station.type("KFA00014025000;");
    EXPECT_TRUE(radio.waitForBytes("FA00014025000;", 2s));

    // A callsign that starts like a command still commits as a callsign.
    radio.clearReceived();
    // Nothing of K1ABC may reach the radio. This is checked at once and again after 100 ms, so
    // bytes still on their way would also be seen.
    station.type("K1ABC;");
    EXPECT_EQ(radio.received().find("1ABC"), std::string::npos);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(radio.received().find("1ABC"), std::string::npos);
}

TEST_F(MainFrameRig, SpotsFromTheConsoleAndTheNetworkAndAltB)
{
    ASSERT_TRUE(until([&] { return station.console().band() == 2; }));
    station.frame->connectNetwork();
    station.type("JA1XYZ");
    // Ctrl+N spots the typed callsign at the radio's frequency. The band map entry holds the
    // frequency in Hz, the mode, the callsign and an empty exchange, and the network line puts
    // band 2 in front.
    station.press(letter('N', false, true));
    auto& map = station.frame->bandMap();
    ASSERT_EQ(map.entries().size(), 1u);
    EXPECT_EQ(map.entries()[0].text, "7012340\tCW\tJA1XYZ\t");
    EXPECT_EQ(station.net.sent.back(), "M: 2\t7012340\tCW\tJA1XYZ\t");

    // A spot from station 3 keeps its exchange 13M, and the line ending is gone from the stored
    // text.
    station.frame->send(*net::stationLineEvent("3 M: 2\t7020000\tCW\tJA3AAA\t13M\r\n"));
    ASSERT_EQ(map.entries().size(), 2u);
    EXPECT_EQ(map.entries()[1].text, "7020000\tCW\tJA3AAA\t13M");

    map.pick(1);
    station.process();
    EXPECT_EQ(station.console().callsign(), "JA3AAA");
    EXPECT_EQ(station.console().receivedNumber(), "13M");
    EXPECT_TRUE(radio.waitForBytes("FA00007020000;MD3;", 2s));

    station.press(letter('B', false, false, true));
    EXPECT_EQ(station.frame->activeWindow(), kWindowBandMap);
    EXPECT_TRUE(station.frame->window(kWindowBandMap).visible);
}

TEST(MainFrameRigless, NoFrequencyMeansNoSpotForTheNetwork)
{
    // With no rig in the settings there is no frequency to spot at, so Ctrl+N sends and adds
    // nothing, yet the callsign field is still cleared.
    Station station("[Profile]\nCallsign=JA1ZZZ\n");
    station.start();
    station.frame->attachRig(&station.frame->radio());
    station.frame->connectNetwork();
    const auto sent = station.net.sent.size();
    station.type("JA1XYZ");
    station.press(letter('N', false, true));
    EXPECT_EQ(station.net.sent.size(), sent);
    EXPECT_TRUE(station.frame->bandMap().entries().empty());
    EXPECT_EQ(station.console().callsign(), "");
}

} // namespace
} // namespace hanto::test

namespace hanto::test {
namespace {

// A TS-480 keys CW itself: the keying board's text and the speed reach it.
TEST(MainFrameRigKeyer, TheRadiosOwnKeyerSendsTheKeyingBoardText)
{
    sim::SimulatedRadio radio(17);
    Station station("[Profile]\nCallsign=JA1ZZZ\n[Interface]\nRig1=TS-480\nPort1=" + radio.devicePath() + "\n");
    station.start();
    station.frame->attachRig(&station.frame->radio());
    ASSERT_TRUE(station.frame->radio().session().waitUntilOpen(2s));
    station.frame->keyingBoard().send("CQ TEST", false);
    station.frame->send(BeaconRepeated{});
    // The board holds CQ TEST and a trailing space, eight characters, and KY pads this with 16
    // spaces to 24. BeaconEnded sends 24 spaces, and the speed goes out as three digits.
    EXPECT_TRUE(radio.waitForBytes("KY CQ TEST " + std::string(16, ' ') + ";", 2s));
    station.frame->send(RigKeyerSpeed{30});
    EXPECT_TRUE(radio.waitForBytes("KS030;", 2s));
    station.frame->send(BeaconEnded{});
    EXPECT_TRUE(radio.waitForBytes("KY " + std::string(24, ' ') + ";", 2s));
}

} // namespace
} // namespace hanto::test
