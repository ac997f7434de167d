// A QSO from the first key to the saved file: key events go into the console,
// the main frame handles what the console posts, the document is saved.
#include "Station.h"

#include "document/CHantoDoc.h"
#include "log/LoadMode.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace hanto::test {
namespace {

constexpr std::int64_t kJst = 9 * 3600;

const char* kIni =
    "[Profile]\r\nCallsign=JA1ZZZ\r\nProv=10\r\nCity=10001\r\n"
    "[CwMsgMemoryA]\r\nFn01=CQ TEST $M\r\nFn02=$C 5NN$X\r\nFn03=TU $M\r\nFn05=NR?\r\nFn06=AGN?\r\n"
    "[CwMsgMemoryB]\r\nFn01=$M\r\nFn02=5NN$X\r\n";

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ConsolePipeline : public ::testing::Test {
protected:
    ConsolePipeline() : station(kIni)
    {
        // These tests play the keyer's thread: they post its progress (relay
        // ticks) themselves, as a keyer that can key does.
        station.keyer.connected = true;
        station.start();
    }

    // Typing a callsign, Enter, the number, Enter.
    void logQso(std::string_view call, std::string_view number)
    {
        station.type(call);
        station.press(key(Key::Enter));
        finishSending();
        station.type(number);
        station.press(key(Key::Enter));
    }
    // The keyer's progress ticks until the callsign has gone out.
    void finishSending()
    {
        for (int tick = 0; tick < 60 && station.console().typeAheadArmed(); ++tick) {
            station.frame->postMessage(UM_RELAY, 0, 0);
            station.process();
        }
    }
    void minutesPass(int minutes) { station.host.wallClock += 60 * minutes; }

    Station station;
};

TEST_F(ConsolePipeline, TypedQsoIsLoggedSavedAndTheConsoleCleared)
{
    ConsoleWindow& console = station.console();
    station.type("JA1ABC");
    // Typing fills the windows that help the operator.
    // The list holds JA1ABC and the portable JA1ABC/1, both of the base call.
    EXPECT_EQ(station.frame->superCheckWindow().status, "2 hit");
    ASSERT_EQ(station.frame->superCheckWindow().rows.size(), 2u);
    EXPECT_EQ(station.frame->superCheckWindow().rows[0], "JA1ABC\t13M\t");
    EXPECT_EQ(station.frame->superCheckWindow().rows[1], "JA1ABC/1\t10M\t");
    EXPECT_EQ(station.frame->partialWindow().status, "Total 0");
    EXPECT_EQ(station.frame->checkCallsignWindow().status, " 交信済み 0/6");
    EXPECT_FALSE(console.dupe());

    station.press(key(Key::Enter));
    // CQ in CW: memory 2 "$C 5NN$X" begins with the callsign, which goes out as
    // it is typed; the focus follows once the callsign is out.
    EXPECT_TRUE(console.typeAheadArmed());
    EXPECT_EQ(station.keyer.characters, "J");
    EXPECT_EQ(console.focus(), ConsoleField::Callsign);
    finishSending();
    EXPECT_EQ(station.keyer.characters, "JA1ABC");
    ASSERT_FALSE(station.keyer.texts.empty());
    // "$X" brings the template in, whose macros are then filled: 10 cut to AO.
    EXPECT_EQ(station.keyer.texts.back().text, " 5NNAOM");
    EXPECT_EQ(console.focus(), ConsoleField::ReceivedNumber);

    station.type("13M");
    EXPECT_TRUE(console.numberValid());
    EXPECT_EQ(station.frame->checkMultiplierWindow().status, "13 交信済み 0/6");
    station.press(key(Key::Enter));

    ASSERT_EQ(station.doc->count(), 1u);
    const CQso& q = station.doc->qso(0);
    EXPECT_EQ(q.callsign, "JA1ABC");
    EXPECT_EQ(q.time, station.host.wallClock + kJst);
    EXPECT_EQ(q.sentRst, 599);
    EXPECT_EQ(q.receivedRst, 599);
    EXPECT_EQ(q.sentNumber, "10M");
    EXPECT_EQ(q.receivedNumber, "13M");
    EXPECT_EQ(q.multi1, "13");
    EXPECT_EQ(q.newMulti1, 1);
    EXPECT_EQ(q.points, 1);
    EXPECT_EQ(q.band, 1);
    EXPECT_EQ(q.mode, 0);
    EXPECT_EQ(q.power, 2);
    EXPECT_EQ(q.txNumber, 1);
    EXPECT_EQ(q.memo, "");
    // The closing memory went out.
    EXPECT_EQ(station.keyer.texts.back().text, "TU JA1ZZZ");

    // On disk, in a file that loads again.
    ASSERT_FALSE(station.logFile().empty());
    CHantoDoc reread(station.host, station.settings, AppPaths(station.dir.path()));
    ASSERT_TRUE(reread.load(station.logFile(), LoadMode::Open));
    ASSERT_EQ(reread.count(), 1u);
    EXPECT_EQ(reread.qso(0), q);

    EXPECT_EQ(station.frame->statusBar().pane0, "ファイル保存しました。(1局1マルチ 1点)");
    // The console map colours the area of the new multiplier on this band.
    for (const MapArea& area : console.map.areas) {
        if (area.worked) {
            EXPECT_EQ(area.number, 13);
        }
    }
    EXPECT_EQ(console.map.fillPoints().size(), 1u);
    const std::string systemLog = readFile(station.frame->systemLog().path());
    EXPECT_NE(systemLog.find("Q: " + q.toLine() + "\n"), std::string::npos) << systemLog;
    EXPECT_NE(systemLog.find("I: Main::CreateWindows"), std::string::npos);

    // Ready for the next QSO.
    EXPECT_EQ(console.callsign(), "");
    EXPECT_EQ(console.receivedNumber(), "");
    EXPECT_EQ(console.sentRst(), "599");
    EXPECT_EQ(console.receivedRst(), "599");
    EXPECT_EQ(console.focus(), ConsoleField::Callsign);
    EXPECT_FALSE(console.callsignValid());
    EXPECT_FALSE(console.numberValid());
    EXPECT_EQ(console.nextSerial(), 2);
}

TEST_F(ConsolePipeline, SecondContactOnTheBandIsMarkedDupeAndScoresNothing)
{
    logQso("JA1XYZ", "10H");
    minutesPass(3);
    station.type("JA1XYZ/1");
    ConsoleWindow& console = station.console();
    EXPECT_TRUE(console.dupe());
    EXPECT_TRUE(console.statusBar().simple);
    EXPECT_EQ(console.statusBar().simpleText, "DUPE ! 06:30 JA1XYZ 3.5 CW 10H");
    EXPECT_EQ(station.frame->partialWindow().rows.size(), 1u);
    EXPECT_EQ(station.frame->checkCallsignWindow().status, "JA1XYZ 交信済み 1/6");

    station.press(key(Key::Enter));
    finishSending();
    station.type("10H");
    station.press(key(Key::Enter));
    ASSERT_EQ(station.doc->count(), 2u);
    const CQso& dupe = station.doc->qso(1);
    EXPECT_EQ(dupe.memo, "-DUPE- ");
    EXPECT_EQ(dupe.points, 0);
    EXPECT_EQ(dupe.newMulti1, 0);
    EXPECT_FALSE(console.dupe());
    EXPECT_EQ(station.frame->statusBar().pane0, "ファイル保存しました。(2局1マルチ 1点)");
    // The dupe adds a QSO to the sum row but nothing to the total score.
    EXPECT_EQ(station.frame->scoreWindow().rows.back(), "得点\t1");

    // On another band the station is new again.
    station.press(letter('B', true));
    minutesPass(1);
    station.type("JA1XYZ");
    EXPECT_FALSE(console.dupe());
}

TEST_F(ConsolePipeline, ABandChangeJudgesTheTypedCallsignAgain)
{
    ConsoleWindow& console = station.console();
    logQso("JA1XYZ", "10H");   // on 3.5 MHz
    const int worked = console.band();
    minutesPass(3);

    // Typed on another band (the rig moved), then the rig comes back to the
    // band where it was worked: a dupe, logged as one.
    station.frame->postMessage(UM_BAND_CHANGED, kDialogBandMap, worked + 1);
    station.process();
    station.type("JA1XYZ");
    ASSERT_FALSE(console.dupe());
    station.frame->postMessage(UM_BAND_CHANGED, kDialogBandMap, worked);
    station.process();
    EXPECT_TRUE(console.dupe());
    EXPECT_EQ(console.statusBar().simpleText.substr(0, 6), "DUPE !");
    station.press(key(Key::Enter));
    finishSending();
    station.type("10H");
    station.press(key(Key::Enter));
    ASSERT_EQ(station.doc->count(), 2u);
    EXPECT_EQ(station.doc->qso(1).memo, "-DUPE- ");
    EXPECT_EQ(station.doc->qso(1).points, 0);

    // The reverse with the console's own band key: typed as a dupe, moved to a
    // new band, logged as a valid QSO with its points.
    minutesPass(3);
    station.type("JA1XYZ");
    ASSERT_TRUE(console.dupe());
    station.press(letter('B', true));
    KeyEvent up = letter('B', true);
    console.keyUp(up);
    station.process();
    ASSERT_NE(console.band(), worked);
    EXPECT_FALSE(console.dupe());
    station.press(key(Key::Enter));
    finishSending();
    station.type("10H");
    station.press(key(Key::Enter));
    ASSERT_EQ(station.doc->count(), 3u);
    EXPECT_EQ(station.doc->qso(2).memo, "");
    EXPECT_EQ(station.doc->qso(2).band, console.band());
    EXPECT_GT(station.doc->qso(2).points, 0);
}

TEST_F(ConsolePipeline, RefusalsStayInTheStatusBarAndMoveTheFocus)
{
    ConsoleWindow& console = station.console();
    // Enter on an empty callsign calls CQ and refuses.
    station.press(key(Key::Enter));
    ASSERT_FALSE(station.keyer.texts.empty());
    EXPECT_EQ(station.keyer.texts.back().text, "CQ TEST JA1ZZZ");
    EXPECT_EQ(console.statusBar().simpleText, "コールサインは無効です");

    station.type("JA1XYZ");
    station.press(key(Key::Enter));
    finishSending();
    station.type("99X");
    EXPECT_FALSE(console.numberValid());
    station.press(key(Key::Enter));
    EXPECT_EQ(console.statusBar().simpleText, "受信ナンバは無効です");
    EXPECT_EQ(station.keyer.texts.back().text, "NR?");
    EXPECT_EQ(console.focus(), ConsoleField::ReceivedNumber);

    // A bad report sends the focus to its field.
    station.press(letter('W', false, true));
    station.type("10H");
    console.setFieldText(ConsoleField::SentRst, "509");
    station.press(key(Key::Enter));
    EXPECT_EQ(console.statusBar().simpleText, "送信 RS(T) は無効です");
    EXPECT_EQ(console.focus(), ConsoleField::SentRst);
    EXPECT_EQ(station.doc->count(), 0u);

    // Nothing was shown in a dialog, and the fields keep what was typed.
    EXPECT_TRUE(station.host.messages.empty());
    EXPECT_EQ(console.callsign(), "JA1XYZ");
    EXPECT_EQ(console.receivedNumber(), "10H");
}

TEST_F(ConsolePipeline, SameQsoAgainIsRefusedWithItsMessage)
{
    logQso("JA1XYZ", "10H");
    // Same station, band, mode and minute: the same QSO.
    station.type("JA1XYZ");
    station.press(key(Key::Enter, true));
    EXPECT_EQ(station.doc->count(), 1u);
    EXPECT_EQ(station.host.lastMessage(), "既存データです");
}

TEST_F(ConsolePipeline, ShiftEnterLogsWithoutChecks)
{
    station.type("JA1XYZ");
    station.press(key(Key::Enter, true));
    ASSERT_EQ(station.doc->count(), 1u);
    EXPECT_EQ(station.doc->qso(0).receivedNumber, "");
    EXPECT_EQ(station.doc->qso(0).multi1, "");
    EXPECT_EQ(station.console().callsign(), "");
}

TEST_F(ConsolePipeline, CqRepeatRunsUntilTypingOrEscape)
{
    ConsoleWindow& console = station.console();
    station.press(letter('Z', false, true));
    ASSERT_EQ(station.keyer.texts.size(), 1u);
    EXPECT_EQ(station.keyer.texts[0].text, "CQ TEST JA1ZZZ");
    EXPECT_TRUE(station.keyer.texts[0].repeat);
    EXPECT_TRUE(console.repeating());

    // A callsign typed: the repeat stops and the keyer is told to stop.
    station.type("JA");
    EXPECT_FALSE(console.repeating());
    EXPECT_GE(station.keyer.stops, 1);

    // Shift+Z keeps repeating while a callsign is typed.
    station.press(letter('W', false, true));
    station.press(letter('Z', true));
    int stops = station.keyer.stops;
    station.type("JH");
    EXPECT_TRUE(console.repeating());
    EXPECT_EQ(station.keyer.stops, stops);

    // Any other memory key stops it and sends nothing.
    std::size_t sent = station.keyer.texts.size();
    station.press(key(Key::F2));
    EXPECT_FALSE(console.repeating());
    EXPECT_EQ(station.keyer.texts.size(), sent);
    EXPECT_EQ(station.keyer.stops, stops + 1);

    // Escape stops the repeat as well.
    station.press(letter('Z', false, true));
    EXPECT_TRUE(console.repeating());
    station.press(key(Key::Escape));
    EXPECT_FALSE(console.repeating());
}

TEST_F(ConsolePipeline, TypeAheadFollowsTheCallsignWhileItIsTyped)
{
    ConsoleWindow& console = station.console();
    station.type("JA1");
    station.press(key(Key::Enter));
    EXPECT_EQ(station.keyer.characters, "J");
    auto tick = [this] {
        station.frame->postMessage(UM_RELAY, 0, 0);
        station.process();
    };
    // Two ticks of waiting between characters.
    tick();
    tick();
    EXPECT_EQ(station.keyer.characters, "J");
    tick();
    EXPECT_EQ(station.keyer.characters, "JA");
    // More of the callsign arrives while it goes out, without stopping the keyer.
    const int stops = station.keyer.stops;
    station.type("XY");
    EXPECT_EQ(station.keyer.stops, stops);
    for (int i = 0; i < 12; ++i)
        tick();
    EXPECT_EQ(station.keyer.characters, "JA1XY");
    EXPECT_FALSE(console.typeAheadArmed());
    EXPECT_EQ(console.focus(), ConsoleField::ReceivedNumber);
    EXPECT_EQ(station.keyer.texts.back().text, " 5NNAOM");
}

TEST_F(ConsolePipeline, SpaceRecallsTheNumberOfAnEarlierQso)
{
    logQso("JA1XYZ", "10H");
    station.press(letter('B', true));   // 7 MHz
    minutesPass(5);
    station.type("JA1XYZ");
    station.press(keyFor(' '));
    EXPECT_EQ(station.console().focus(), ConsoleField::ReceivedNumber);
    EXPECT_EQ(station.console().receivedNumber(), "10H");
    EXPECT_TRUE(station.console().numberValid());
}

TEST_F(ConsolePipeline, DoubleClickInAWindowFillsTheConsole)
{
    station.type("JA1A");
    auto& sc = station.frame->superCheckWindow();
    ASSERT_GE(sc.rows.size(), 2u);
    sc.doubleClicked(1, *station.frame);
    station.process();
    EXPECT_EQ(station.console().callsign(), "JA1ABC");
    EXPECT_EQ(station.console().receivedNumber(), "13M");
    EXPECT_EQ(station.console().focus(), ConsoleField::Callsign);
    EXPECT_EQ(station.frame->activeWindow(), kWindowConsole);
}

} // namespace
} // namespace hanto::test
