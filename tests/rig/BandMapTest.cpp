// The band map and the rig service it shows: the service's settings, entries
// added from the console and the network, text order, ageing, picking an entry
// back into the console and the radio, and the context menu's choices.
#include "rig/BandMapWindow.h"

#include "platform/Settings.h"

#include "FakeHost.h"
#include "RigTestSupport.h"
#include "SimulatedRadio.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace hanto {
namespace {

using namespace std::chrono_literals;

class BandMapTest : public ::testing::Test {
protected:
    BandMapTest() : settings(dir / "Hanto.ini") {}

    // A Kenwood on a pty at 7,012,340 Hz CW, read once.
    void withRadio()
    {
        radio = std::make_unique<sim::SimulatedRadio>(12);
        settings.setString("Interface", "Rig1", "TS-850");
        settings.setString("Interface", "Port1", radio->devicePath());
        // A 40 ms poll keeps the waits below short.
        rig.session().setPollInterval(40ms);
        create();
        ASSERT_TRUE(rig.session().waitUntilOpen(2s));
        ASSERT_TRUE(sink.waitForFrequency(7'012'340));
    }

    // The station's start-up: the rig service, then the window that shows it.
    void create()
    {
        rig.start(dir.path(), 0);
        map.create();
    }
    void destroy()
    {
        map.destroy();
        rig.stop();
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& e : map.entries())
            out.push_back(e.text);
        return out;
    }

    test::TempDir dir;
    Settings settings;
    test::FakeHost host;
    test::QueueSink sink;
    std::unique_ptr<sim::SimulatedRadio> radio;
    RigService rig{host, settings, sink};
    BandMapWindow map{host, settings, sink, rig};
};

TEST_F(BandMapTest, SettingsGiveModelPortAndBaudAndAreWrittenBack)
{
    // Each case gives a model and an optional stored baud, together with the baud the service ends
    // up using.
    struct Case {
        const char* rig;
        const char* baud;   // nullptr: no key
        int expected;
    };
    for (const Case c : {Case{"FT-1000MP", nullptr, 4800}, Case{"IC-910", nullptr, 1200},
                         Case{"FT-920", "19200", 4800}, Case{"TS-480", "9600", 9600}}) {
        Settings s(dir / (std::string(c.rig) + ".ini"));
        s.setString("Interface", "Rig1", c.rig);
        if (c.baud)
            s.setInt("Interface", "Baud1", std::atoi(c.baud));
        RigService r(host, s, sink);
        r.loadSettings();
        EXPECT_EQ(r.config().baud, c.expected) << c.rig;
        // With no Port1 key, the port reads as "COM0".
        EXPECT_EQ(r.config().port, "COM0") << "no Port1 key means no port";
        // loadSettings only reads the configuration. It does not start the session.
        EXPECT_FALSE(r.view().running);
    }
    settings.setString("Interface", "Rig1", "TS-2000");
    settings.setInt("BandMap", "Stay", 7);
    create();
    EXPECT_EQ(map.title(), "8) バンドマップ TS-2000");
    // The ageing timer fires every 60,000 ms, so Stay counts in minutes.
    EXPECT_EQ((host.timers[{BandMapWindow::kAgeingTimer, &map}]), 60'000);
    EXPECT_EQ(map.stayMinutes(), 7);
    // destroy writes the service's settings back. Rig1, Port1 "COM0", Baud1 4800 for TS-2000, Stay
    // 3 and Log 0 all reach the file.
    map.setStayMinutes(3);
    destroy();
    Settings disk(dir / "Hanto.ini");
    EXPECT_EQ(disk.getString("Interface", "Rig1"), "TS-2000");
    EXPECT_EQ(disk.getString("Interface", "Port1"), "COM0");
    EXPECT_EQ(disk.getInt("Interface", "Baud1", 0), 4800);
    EXPECT_EQ(disk.getInt("BandMap", "Stay", 0), 3);
    EXPECT_EQ(disk.getInt("BandMap", "Log", -1), 0);
}

TEST_F(BandMapTest, EntriesAreUniqueAndSortedAsText)
{
    map.addEntryLine("");
    EXPECT_TRUE(map.entries().empty());
    // Before a radio answers there is no frequency, so nothing is added and the text is empty.
    EXPECT_EQ(map.addEntry(rig.reading(), "JA1ABC", "599100"), "") << "no frequency from the rig yet";
    EXPECT_TRUE(map.entries().empty());

    withRadio();
    const std::string text = map.addEntry(rig.reading(), "JA1ABC", "599100");
    // An entry's text is Hz, mode, call and number, separated by tabs.
    EXPECT_EQ(text, "7012340\tCW\tJA1ABC\t599100");
    EXPECT_EQ(map.lastEntryText(), text);
    map.ageTick();
    map.addEntry(rig.reading(), "JA1ABC", "599100");
    ASSERT_EQ(map.entries().size(), 1u);
    // Adding the same text again resets its life to the full 10, even after a tick.
    EXPECT_EQ(map.entries()[0].life, 10) << "the life starts again";
    EXPECT_EQ(map.addEntry(rig.reading(), "", "5"), "");

    map.addEntryLine("14025000\tCW\tJA1ABC\t599100");
    map.addEntryLine("3510000\tCW\tJA2XYZ\t13M");
    map.addEntryLine("14025000\tCW\tJA1ABC\t599100");
    // Entries sort as strings, so "14025000" comes before "3510000", which comes before "7012340".
    // The repeated 14 MHz line is not added twice.
    EXPECT_EQ(texts(), (std::vector<std::string>{"14025000\tCW\tJA1ABC\t599100", "3510000\tCW\tJA2XYZ\t13M",
                                                 "7012340\tCW\tJA1ABC\t599100"}));
}

// With a Stay of 10, an entry lives through ten ticks and the eleventh removes it.
TEST_F(BandMapTest, EntriesAgeOutAtTheEleventhTick)
{
    settings.setInt("BandMap", "Stay", 10);
    map.loadSettings();
    map.addEntryLine("7012340\tCW\tJA1ABC\t5");
    for (int tick = 1; tick <= 10; ++tick) {
        map.ageTick();
        ASSERT_EQ(map.entries().size(), 1u) << tick;
    }
    map.onTimer(BandMapWindow::kAgeingTimer);
    EXPECT_TRUE(map.entries().empty());

    // With kNeverAges, 50 ticks leave the entry in place.
    map.setStayMinutes(BandMapWindow::kNeverAges);
    map.addEntryLine("7012340\tCW\tJA1ABC\t5");
    for (int tick = 0; tick < 50; ++tick)
        map.ageTick();
    EXPECT_EQ(map.entries().size(), 1u);
}

TEST_F(BandMapTest, PickingPutsTheStationIntoTheConsoleAndTunesTheRadio)
{
    withRadio();
    map.addEntryLine("21050000\tUSB\tJA1ABC\t599100");
    map.addEntryLine("3510000\tCW\tJA2XYZ\t");
    radio->clearReceived();
    sink.seen.clear();
    // Index 0 is "21050000…", which sorts before "3510000…". The radio gets the frequency and USB
    // mode, and the picked entry leaves the map.
    map.pick(0);
    EXPECT_TRUE(radio->waitForBytes("FA00021050000;MD2;", 2s));
    sink.drain();
    std::vector<std::pair<Control, std::string>> consoleTexts;
    bool focus = false;
    for (const auto& e : sink.seen) {
        if (const auto* fill = std::get_if<FillConsoleField>(&e))
            consoleTexts.emplace_back(fill->field, fill->text);
        if (const auto* f = std::get_if<FocusWindow>(&e))
            focus = f->window == Window::Console && f->control == Control::Callsign;
    }
    EXPECT_EQ(consoleTexts, (std::vector<std::pair<Control, std::string>>{{Control::Callsign, "JA1ABC"},
                                                                         {Control::ReceivedNumber, "599100"}}));
    EXPECT_TRUE(focus);
    EXPECT_EQ(texts(), std::vector<std::string>{"3510000\tCW\tJA2XYZ\t"});

    map.addEntryLine("7000000\tWEIRD\tJA3AAA\t1");
    map.pick(1);   // a mode that is not ours tunes with no mode command
    EXPECT_TRUE(radio->waitForBytes("FA00007000000;;", 2s));
    map.pick(-1);
    map.pick(99);
    // pick(1) removed the 7 MHz entry. Picks at −1 and 99 are out of range and change nothing, so
    // one entry is left.
    EXPECT_EQ(map.entries().size(), 1u);
}

TEST_F(BandMapTest, MenuChoicesRestartTheSessionAndAreKept)
{
    create();
    auto models = BandMapWindow::modelChoices();
    // There are 22 models, with "NONE" first and IC-910 at index 20.
    ASSERT_EQ(models.size(), 22u);
    EXPECT_EQ(models.front(), "NONE");
    EXPECT_EQ(models[20], "IC-910");
    EXPECT_EQ(map.portChoices().front(), "NONE");

    radio = std::make_unique<sim::SimulatedRadio>(20);
    // Each choice is stored. Once the port is chosen, the session opens with IC-910 at 1200 baud.
    map.chooseModel(20);
    map.chooseBaud(1200);
    map.choosePort(radio->devicePath());
    EXPECT_TRUE(rig.session().waitUntilOpen(2s));
    EXPECT_EQ(map.title(), "8) バンドマップ IC-910");
    auto ports = map.portChoices();
    EXPECT_NE(std::find(ports.begin(), ports.end(), radio->devicePath()), ports.end());
    Settings disk(dir / "Hanto.ini");
    EXPECT_EQ(disk.getString("Interface", "Rig1"), "IC-910");
    EXPECT_EQ(disk.getString("Interface", "Port1"), radio->devicePath());
    EXPECT_EQ(disk.getInt("Interface", "Baud1", 0), 1200);
    // The radio receives the bytes this session sends the model once it is open.
    EXPECT_TRUE(radio->waitForBytes(test::bytes({0xFE, 0xFE, 0x60, 0xE0, 0x04, 0xFD}), 2s));

    map.choosePort("NONE");
    // Choosing "NONE" as the port stops the session and stores the port as "COM0".
    EXPECT_FALSE(map.rig().running);
    EXPECT_EQ(map.config().port, "COM0");
    map.chooseModel(kRigModelRigctld);
    // For rigctld, the port choices are only "NONE" and the local address.
    EXPECT_EQ(map.portChoices(), (std::vector<std::string>{"NONE", "localhost:4532"}));
}

TEST_F(BandMapTest, RadioErrorsReachTheOperatorOnTheGuiThread)
{
    withRadio();
    rig.consoleCommand("Y12345");   // not eleven characters: a text command
    rig.consoleCommand("I0GG");     // odd count: the text "0GG"
    rig.consoleCommand("I0GG0");    // even count, not hex: refused
    EXPECT_TRUE(radio->waitForBytes("2345", 2s));
    EXPECT_TRUE(radio->waitForBytes("0GG", 2s));
    // The box is a task for the GUI thread, not a call from wherever it happened.
    EXPECT_TRUE(host.messages.empty());
    sink.drain();
    // Running the drained tasks here, standing in for the GUI thread, shows the box for the
    // refused command only.
    for (const auto& task : sink.all<GuiTask>())
        task.run();
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{"コマンド0GG0は解釈できません。"});
}

} // namespace
} // namespace hanto
