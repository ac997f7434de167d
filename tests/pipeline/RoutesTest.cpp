// The routes through the station, each as the operator lives it: a callsign
// typed in the console, a frequency read from the radio, a QSO made at another
// station of the group. Each starts where the outside world touches the
// program and ends where the operator sees the result.
#include "NetStation.h"
#include "Station.h"

#include "SimulatedRadio.h"

#include "log/CQso.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace hanto::test {
namespace {

using namespace std::chrono_literals;

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool listed(const std::vector<std::string>& rows, const std::string& call)
{
    for (const auto& row : rows)
        if (row.find(call) != std::string::npos)
            return true;
    return false;
}

// The operator worked JA1ABC earlier. Typing it again, the partial check lists
// it from the third key on, and the last key marks the callsign a dupe.
TEST(Routes, AKeyInTheCallsignFieldReachesThePartialCheckAndTheDupeMark)
{
    Station station("[Profile]\nCallsign=JA1ZZZ\n");
    station.start();
    station.type("JA1ABC");
    station.press(key(Key::Enter, true));   // logged at once
    ASSERT_EQ(station.doc->count(), 1u);
    const ConsoleWindow& console = station.console();
    ASSERT_FALSE(console.dupe());

    station.type("JA1");
    EXPECT_TRUE(listed(station.frame->partialWindow().rows, "JA1ABC"));
    EXPECT_FALSE(console.dupe());
    station.type("AB");
    EXPECT_TRUE(listed(station.frame->partialWindow().rows, "JA1ABC"));
    EXPECT_FALSE(console.dupe());
    station.type("C");
    EXPECT_TRUE(console.dupe());
    EXPECT_EQ(console.statusBar().simpleText.substr(0, 6), "DUPE !");
    // One more key and it is another station again.
    station.type("X");
    EXPECT_FALSE(console.dupe());
}

// The operator turns the radio's dial to 21 MHz: the console follows, and the
// next QSO goes into the log on 21 MHz.
TEST(Routes, AFrequencyFromTheRadioReachesTheLogsBand)
{
    sim::SimulatedRadio radio(12);   // a TS-850 on a pseudo-terminal
    Station station("[Profile]\nCallsign=JA1ZZZ\n[Interface]\nRig1=TS-850\nPort1=" + radio.devicePath() + "\n");
    station.frame->radio().session().setPollInterval(40ms);
    station.start();
    station.frame->attachRig(&station.frame->radio());
    ASSERT_TRUE(station.frame->radio().session().waitUntilOpen(2s));

    radio.setFrequency('A', 21'012'340);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (station.console().band() != 6 && std::chrono::steady_clock::now() < deadline) {
        station.process();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(station.console().band(), 6);
    EXPECT_EQ(station.frame->frequencyText(), "21.012.34");

    station.type("JA2XYZ");
    station.press(key(Key::Enter, true));
    ASSERT_EQ(station.doc->count(), 1u);
    EXPECT_EQ(station.doc->qso(0).band, 6);
    EXPECT_EQ(station.doc->qso(0).bandText(), "21");
}

// Another station of the group logs a QSO: it comes in over TCP, lands in this
// station's log, and this station does not send it back out.
TEST(Routes, ANetworkQsoReachesTheLogWithoutEchoingBackOut)
{
    NetStation here("[Profile]\nCallsign=JA1ZZZ\n");
    NetStation other("[Profile]\nCallsign=JA1ZZZ\n");
    here.start();
    other.start();
    const int port = here.startServer();
    here.connectTo(port);
    other.connectTo(port);
    ASSERT_TRUE(runStations({&here, &other}, [&] {
        return here.client->ownUserNumber() >= 0 && other.client->ownUserNumber() >= 0;
    }));

    other.frame->console().setFieldText(ConsoleField::Callsign, "JA3NET");
    other.frame->console().setFieldText(ConsoleField::ReceivedNumber, "13M");
    other.frame->send(QsoCommitted{});
    ASSERT_TRUE(runStations({&here, &other}, [&] { return here.doc->count() == 1; }));
    EXPECT_EQ(here.doc->qso(0).callsign, "JA3NET");
    EXPECT_EQ(here.doc->qso(0).receivedNumber, "13M");

    // The sender's client log holds the QSO it sent; this station's holds none.
    EXPECT_NE(readFile(other.client->logPath()).find("send Q: "), std::string::npos);
    const std::string sentHere = readFile(here.client->logPath());
    EXPECT_EQ(sentHere.find("send Q: "), std::string::npos) << sentHere;
}

} // namespace
} // namespace hanto::test
