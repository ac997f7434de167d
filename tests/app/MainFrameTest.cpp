// The main frame's handlers: engines driven through the fakes, network lines,
// timers, settings pages and window commands.
#include "Station.h"
#include "ZoneScope.h"

#include "contest/Tally.h"
#include "log/CQso.h"
#include "net/NetWords.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace hanto::test {
namespace {

// Reads the whole file in binary mode, so the system log's line endings come back as written.
std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// All samples share the same reports, exchanges and multiplier 13, so only callsign, time and band
// set them apart. In the tests below, a lower time value is the earlier QSO.
CQso sampleQso(const std::string& call, std::int64_t time, int band = 1)
{
    return CQso(time, call, 599, "10M", 599, "13M", "13", 1, "", 0, band, 0, 2, 1, 2, "OP1", "memo");
}

class MainFrame : public ::testing::Test {
protected:
    explicit MainFrame(std::string_view ini = "[Profile]\nCallsign=JA1ZZZ\n") : station(ini)
    {
        station.start();
    }
    CMainFrame& frame() { return *station.frame; }
    // A line from the server as the network client hands it on.
    void netLine(const std::string& line)
    {
        // Lines that stationLineEvent turns into no event are dropped here. This is how the tests
        // feed in the server's own lines and see them ignored.
        if (auto event = net::stationLineEvent(line))
            frame().send(*event);
    }
    void connect()
    {
        frame().connectNetwork();
        ASSERT_TRUE(station.net.isConnected());
    }

    Station station;
};

TEST_F(MainFrame, ConsoleCommandsKeyPttOrGoToTheRig)
{
    ConsoleWindow& console = station.console();
    // A leading comma marks a console command. ,PTT keys both the keyer's line and the rig, and
    // the backslash key releases both, so the rig's list reads true, false before ,PTT1 and ,PTT0
    // add true, false.
    console.setFieldText(ConsoleField::Callsign, ",PTT");
    station.press(key(Key::Enter));
    EXPECT_EQ(station.keyer.pttChanges, std::vector<bool>{true});
    EXPECT_EQ(station.rig.pttChanges, std::vector<bool>{true});
    station.press(keyFor('\\'));
    EXPECT_EQ(station.keyer.pttChanges, (std::vector<bool>{true, false}));
    console.setFieldText(ConsoleField::Callsign, ",PTT1");
    station.press(key(Key::Enter));
    console.setFieldText(ConsoleField::Callsign, ",PTT0");
    station.press(key(Key::Enter));
    EXPECT_EQ(station.rig.pttChanges, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(frame().pttState());

    // ,VA reaches the rig as VA with the comma gone, while a text ending in a semicolon goes
    // whole.
    console.setFieldText(ConsoleField::Callsign, ",VA");
    station.press(key(Key::Enter));
    console.setFieldText(ConsoleField::Callsign, "FA00007012000;");
    station.press(key(Key::Enter));
    EXPECT_EQ(station.rig.commands, (std::vector<std::string>{"VA", "FA00007012000;"}));

    // Wanted multipliers go to the network only, and only when connected.
    console.setFieldText(ConsoleField::Callsign, ",W101,102");
    // While disconnected, ,W sends nothing. Once connected, ,WC goes out with band 1, the
    // console's band, in front of the list as it was typed.
    station.press(key(Key::Enter));
    EXPECT_TRUE(station.net.sent.empty());
    connect();
    console.setFieldText(ConsoleField::Callsign, ",WC101-105");
    station.press(key(Key::Enter));
    EXPECT_EQ(station.net.sent.back(), "WC: 1,101-105");
}

TEST_F(MainFrame, CwTextGoesToTheKeyerWithPtt)
{
    // SendCw hands the text to the keyer without repeat and keys the rig, while the same text with
    // true is sent as a repeat.
    frame().send(SendCw{"TEST"});
    ASSERT_EQ(station.keyer.texts.size(), 1u);
    EXPECT_EQ(station.keyer.texts[0].text, "TEST");
    EXPECT_FALSE(station.keyer.texts[0].repeat);
    EXPECT_EQ(station.rig.pttChanges, std::vector<bool>{true});
    const SendCw beacon{"TEST", true};
    frame().send(beacon);
    EXPECT_TRUE(station.keyer.texts.back().repeat);
    // An empty text stops everything.
    frame().send(SendCw{});
    // An empty SendCw and a StopCw each count one keyer stop, one rig PTT release and one clearing
    // of the rig keyer's text, so the counts step to 1 and then 2.
    EXPECT_EQ(station.keyer.stops, 1);
    EXPECT_EQ(station.rig.pttChanges.back(), false);
    EXPECT_EQ(station.rig.keyerTextClears, 1);
    frame().send(StopCw{});
    EXPECT_EQ(station.keyer.stops, 2);
    EXPECT_EQ(station.rig.keyerTextClears, 2);
    frame().send(SendCwCharacter{'Q'});
    EXPECT_EQ(station.keyer.characters, "Q");
    // BeaconRepeated sends the rig's keyer what the keying board holds, and BeaconEnded clears it,
    // the third clear in this test.
    frame().send(BeaconRepeated{});
    frame().send(BeaconEnded{});
    EXPECT_EQ(station.rig.keyerTextsSent, 1);
    EXPECT_EQ(station.rig.keyerTexts, std::vector<std::string>{station.frame->keyingBoard().text()})
        << "the rig's keyer gets what the keying board holds";
    EXPECT_EQ(station.rig.keyerTextClears, 3);

    // With "RigPTTnoCW" the rig is not keyed for CW.
    station.settings.setInt("Interface", "RigPTTnoCW", 1);
    // The setting takes hold only once the Other page is applied. After that neither CW nor voice
    // PTT reaches the rig, though voice PTT still switches the keyer's line.
    frame().send(SettingsApplied{SettingsSheetPage::Other});
    station.rig.pttChanges.clear();
    frame().send(beacon);
    EXPECT_TRUE(station.rig.pttChanges.empty());
    frame().send(PttChanged{true, Origin::Voice});
    EXPECT_TRUE(station.rig.pttChanges.empty());
    EXPECT_EQ(station.keyer.pttChanges.back(), true);
}

TEST_F(MainFrame, PttFollowsItsLine)
{
    // The voice memories switch the keyer's line and the rig; the CW keyer
    // has switched its own line and only the rig follows.
    frame().send(PttChanged{true, Origin::Voice});
    frame().send(PttChanged{false, Origin::Keyer});
    EXPECT_EQ(station.keyer.pttChanges, std::vector<bool>{true});
    EXPECT_EQ(station.rig.pttChanges, (std::vector<bool>{true, false}));
}

TEST_F(MainFrame, CwSpeedStaysWithinLimits)
{
    // Steps that would leave the allowed range are dropped whole, not clamped. From 23, +37 to 60
    // and -20 to 3 both leave 23, while +27 to 50 is taken; Ctrl+Q at 50 then stays at 50 and
    // Ctrl+S gives 49.
    frame().send(CwSpeedStep{1});
    EXPECT_EQ(station.keyer.wpm, 26);
    frame().send(CwSpeedStep{-3});
    EXPECT_EQ(station.keyer.wpm, 23);
    frame().send(CwSpeedStep{60 - 23});
    EXPECT_EQ(station.keyer.wpm, 23);
    frame().send(CwSpeedStep{-20});
    EXPECT_EQ(station.keyer.wpm, 23);
    frame().send(CwSpeedStep{50 - 23});
    EXPECT_EQ(station.keyer.wpm, 50);
    EXPECT_TRUE(station.rig.keyerSpeeds.empty()) << "the keyer's own steps do not reach the rig";
    frame().send(RigKeyerSpeed{25});
    EXPECT_EQ(station.rig.keyerSpeeds, std::vector<int>{25});
    // Ctrl+Q in the callsign field.
    station.press(letter('Q', false, true));
    EXPECT_EQ(station.keyer.wpm, 50);
    station.press(letter('S', false, true));
    EXPECT_EQ(station.keyer.wpm, 49);
}

TEST_F(MainFrame, HelpPagesPerWindow)
{
    // Each window has its own help page under manual/ in the station's directory, and the pop-up
    // maps to the operation page.
    frame().send(HelpWanted{Window::Console});
    frame().send(HelpWanted{Window::Popup});
    ASSERT_EQ(station.host.helpPages.size(), 2u);
    EXPECT_EQ(station.host.helpPages[0], (station.dir / "manual/console.html").string());
    EXPECT_EQ(station.host.helpPages[1], (station.dir / "manual/operation.html").string());
}

TEST_F(MainFrame, BandAndModeBetweenRigAndConsole)
{
    // A band from the rig moves the console but is not echoed back to the rig. The check-callsign
    // window picks row 2 and the frequency shows as 14.025.00.
    frame().send(BandFromRig{4, 14'025'000});
    EXPECT_EQ(station.console().band(), 4);
    EXPECT_TRUE(station.rig.bands.empty());
    EXPECT_EQ(frame().checkCallsignWindow().selectedRow, 2);
    EXPECT_EQ(frame().frequencyText(), "14.025.00");
    frame().send(BandFromConsole{2});
    EXPECT_EQ(station.rig.bands, std::vector<int>{2});
    // Band 40 leaves the console on band 4.
    frame().send(BandFromRig{40, 14'025'000});
    EXPECT_EQ(station.console().band(), 4);
    frame().send(ModeFromRig{1});
    // Mode 1 from the rig also sets the sent report to the two-digit 59.
    EXPECT_EQ(station.console().mode(), 1);
    EXPECT_EQ(station.console().sentRst(), "59");
    frame().send(ModeFromConsole{0});
    // The rig gets the console's mode paired with band 4.
    EXPECT_EQ(station.rig.modes, (std::vector<std::pair<int, int>>{{4, 0}}));
    frame().send(FrequencyFromRig{7012345});
    // 7,012,345 Hz shows as 7.012.34: the last digit, 5, is dropped rather than rounded up.
    EXPECT_EQ(frame().frequencyText(), "7.012.34");
}

TEST_F(MainFrame, NetworkQsosAreAddedOnceAndSavedAtOnce)
{
    const CQso q = sampleQso("JA1NET", 1131085800);
    // The same record arrives twice, once with CR LF and once without. It is added once, so the
    // line ending plays no part in spotting the repeat.
    netLine("3 Q: " + q.toLine() + "\r\n");
    netLine("3 Q: " + q.toLine());
    ASSERT_EQ(station.doc->count(), 1u);
    EXPECT_EQ(station.doc->qso(0).callsign, "JA1NET");
    EXPECT_EQ(station.doc->qso(0).txNumber, 2);   // as logged
    EXPECT_TRUE(station.doc->qso(0).shared);      // came back from the server
    EXPECT_EQ(station.doc->qso(0).memo, "memo");
    EXPECT_EQ(station.console().nextSerial(), 2);
    EXPECT_EQ(station.doc->tally.stats.qsos[kSumSlot], 1);
    // On disk right after the burst, before anything shows it; the views
    // wait for the burst to end.
    frame().processEvents();
    ASSERT_FALSE(station.logFile().empty());
    // processEvents alone writes the file. The deferred-save timer then reports the save as 1 QSO,
    // 1 multiplier and 1 point, and removes itself.
    EXPECT_EQ(TempDir::read(station.logFile()), station.doc->binaryLogBytes());
    ASSERT_TRUE(station.host.timers.count({CMainFrame::kDeferredSaveTimer, &frame()}));
    station.host.fireTimer(CMainFrame::kDeferredSaveTimer);
    EXPECT_FALSE(station.logFile().empty());
    EXPECT_EQ(frame().statusBar().pane0, "ファイル保存しました。(1局1マルチ 1点)");
    EXPECT_FALSE(station.host.timers.count({CMainFrame::kDeferredSaveTimer, &frame()}));
    const std::string systemLog = readFile(frame().systemLog().path());
    // The incoming Q line is written to the system log as it was received.
    EXPECT_NE(systemLog.find("Q: " + q.toLine()), std::string::npos);
    // Lines from the server itself and status lines are not for the hub.
    netLine("i UID 3");
    netLine("4 I: 1\t3.5\tCW\tCQ\tOP\t06:30\t10.0.0.2");
    EXPECT_EQ(station.doc->count(), 1u);
}

// Two stations each log multiplier 13 on 3.5 MHz as their first and both
// send a flagged QSO: this log keeps one flag, on the earlier QSO, and the
// record that lost it is rewritten on disk too.
TEST_F(MainFrame, IncomingNewMultiplierFlagsAreWorkedOutHere)
{
    // JA1LATE arrives first and takes the flag. processEvents runs before the disk comparison,
    // which then holds both records, including the one whose flag was taken away.
    netLine("3 Q: " + sampleQso("JA1LATE", 1131085900).toLine());
    ASSERT_EQ(station.doc->qso(0).newMulti1, 1);
    netLine("4 Q: " + sampleQso("JA1EARLY", 1131085800).toLine());
    frame().processEvents();
    ASSERT_EQ(station.doc->count(), 2u);
    EXPECT_EQ(station.doc->qso(0).newMulti1, 0);
    EXPECT_EQ(station.doc->qso(1).newMulti1, 1);
    // After the flag moves, one multiplier is counted on band 1 and the tally check finds no
    // mismatch.
    EXPECT_EQ(station.doc->tally.stats.multipliers[1], 1);
    EXPECT_TRUE(station.doc->checkTallyConsistency().empty());
    EXPECT_EQ(TempDir::read(station.logFile()), station.doc->binaryLogBytes());
}

// The console's commit passes the record check before anything is logged or
// sent: the operator is told why and keeps what was typed.
TEST_F(MainFrame, ACommitThatNoLogMayHoldIsRefused)
{
    // A TX number set beyond what a record holds.
    station.console().setTxNumber(300);
    station.console().setFieldText(ConsoleField::Callsign, "JA1ABC");
    station.console().setFieldText(ConsoleField::ReceivedNumber, "13M");
    // With TX# 300 the commit logs nothing, names the value in the console's status bar, keeps the
    // callsign and sends nothing. After setting TX# 3, the same commit logs the QSO.
    frame().send(QsoCommitted{});
    EXPECT_EQ(station.doc->count(), 0u);
    EXPECT_NE(station.console().statusBar().simpleText.find("TX# 300"), std::string::npos)
        << station.console().statusBar().simpleText;
    EXPECT_EQ(station.console().callsign(), "JA1ABC");
    EXPECT_TRUE(station.net.sent.empty());
    station.console().setTxNumber(3);
    frame().send(QsoCommitted{});
    EXPECT_EQ(station.doc->count(), 1u);
}

TEST_F(MainFrame, NetworkEditsLocksAndDeletes)
{
    connect();
    const CQso before = sampleQso("JA1ABC/1", 1131085800);
    // L locks the record. B with [LOCK] and then A replace it with the edited one and unlock it,
    // and the tally moves the band 1 worked count from multiplier 13 to multiplier 10.
    netLine("3 Q: " + before.toLine());
    CQso after = before;
    after.receivedNumber = "10H";
    after.multi1 = "10";
    netLine("3 L: " + before.toLine());
    EXPECT_TRUE(station.doc->qso(0).isLocked());
    netLine("3 B: " + before.toLine() + " [LOCK]");
    netLine("3 A: " + after.toLine());
    ASSERT_EQ(station.doc->count(), 1u);
    EXPECT_EQ(station.doc->qso(0).receivedNumber, "10H");
    EXPECT_FALSE(station.doc->qso(0).isLocked());
    EXPECT_EQ(station.doc->tally.multipliers.findEntry("10")->worked[1], 1);
    EXPECT_EQ(station.doc->tally.multipliers.findEntry("13")->worked[1], 0);
    const std::string systemLog = readFile(frame().systemLog().path());
    // Edits from the network appear in the system log as BN and AN, unlike this station's own B
    // and A.
    EXPECT_NE(systemLog.find("BN: " + before.toLine() + "\n"), std::string::npos);
    EXPECT_NE(systemLog.find("AN: " + after.toLine()), std::string::npos);

    station.net.sent.clear();
    netLine("3 D: " + after.toLine());
    EXPECT_EQ(station.doc->count(), 0u);
    EXPECT_EQ(station.doc->tally.stats.qsos[kSumSlot], 0);
    EXPECT_TRUE(station.net.sent.empty());   // a delete from the network is not sent back
}

TEST_F(MainFrame, WantedMultipliersFromTheNetwork)
{
    // W takes band 3 and a list. 101-105 covers 101, 103 and 105 but not 106, and band 2 is left
    // alone.
    netLine("2 W: 3,101-105");
    const auto& table = station.doc->tally.multipliers;
    for (const char* code : {"101", "103", "105"})
        EXPECT_TRUE(table.findEntry(code)->wanted[3]) << code;
    EXPECT_FALSE(table.findEntry("106")->wanted[3]);
    EXPECT_FALSE(table.findEntry("101")->wanted[2]);
    // Semicolons and dots separate codes as commas do. WC clears the listed codes, here 103, and
    // keeps 10 from the earlier list.
    netLine("2 W: 3,10;12.13");
    EXPECT_TRUE(table.findEntry("12")->wanted[3]);
    EXPECT_TRUE(table.findEntry("13")->wanted[3]);
    netLine("2 WC: 3,101-105");
    EXPECT_FALSE(table.findEntry("103")->wanted[3]);
    EXPECT_TRUE(table.findEntry("10")->wanted[3]);
    netLine("2 W: 20,10");   // no such band: nothing
}

TEST_F(MainFrame, SpotsReachTheBandMapOnlyForTheConsolesBand)
{
    // The console is on band 1, so the band 4 spot is dropped, and the stored text has no CR LF.
    netLine("2 M: 1\t3510000\tCW\tJA1ABC\t13M\r\n");
    netLine("2 M: 4\t14010000\tCW\tJA1ABC\t13M");
    const auto& map = station.frame->bandMap();
    ASSERT_EQ(map.entries().size(), 1u);
    EXPECT_EQ(map.entries()[0].text, "3510000\tCW\tJA1ABC\t13M");
    station.settings.setInt("BandMap", "CurrentBandOnly", 0);
    frame().send(SettingsApplied{SettingsSheetPage::Display});
    netLine("2 M: 1\t3520000\tCW\tJA1DEF\t13M");
    EXPECT_EQ(map.entries().size(), 1u);

    // A spot from the console goes to the band map, where the rig is, and the network.
    connect();
    station.type("JA1XYZ");
    // Ctrl+N uses the fake rig's 7,012,340 Hz, sends the spot with band 1 in front and clears the
    // callsign.
    station.press(letter('N', false, true));
    ASSERT_EQ(map.entries().size(), 2u);
    EXPECT_EQ(map.entries()[1].text, "7012340\tCW\tJA1XYZ\t");
    EXPECT_EQ(station.net.sent.back(), "M: 1\t7012340\tCW\tJA1XYZ\t");
    EXPECT_EQ(station.console().callsign(), "");
}

TEST_F(MainFrame, EditsAtThisStationGoToTheNetworkAndTheSystemLog)
{
    connect();
    station.doc->appendQso(std::make_unique<CQso>(sampleQso("JA1ABC", 1131085800)));
    CQso& q = station.doc->qso(0);
    const std::string before = q.toLine();
    // QsoLocked and LogEdited from this station go out as L, B and A, in that order.
    frame().send(QsoLocked{before});
    q.memo = "changed";
    frame().send(LogEdited{before, q.toLine()});
    EXPECT_EQ(station.net.sent,
              (std::vector<std::string>{"L: " + before, "B: " + before, "A: " + q.toLine()}));
    // What came from the network is not sent back to it.
    frame().send(QsoLocked{before, Origin::Network});
    // Events marked as from the network add nothing to the three lines already sent.
    frame().send(LogEdited{before, q.toLine(), Origin::Network});
    frame().send(QsoDeleted{before, Origin::Network});
    EXPECT_EQ(station.net.sent.size(), 3u);
    station.doc->deleteQso(0);   // the document tells the frame itself
    EXPECT_EQ(station.net.sent.back().substr(0, 3), "D: ");
    const std::string systemLog = readFile(frame().systemLog().path());
    EXPECT_NE(systemLog.find("B: " + before), std::string::npos);
    EXPECT_NE(systemLog.find("D: "), std::string::npos);
}

TEST_F(MainFrame, AUserAskingForTheLogGetsEveryRecord)
{
    connect();
    for (int i = 0; i < 3; ++i)
        station.doc->appendQso(std::make_unique<CQso>(sampleQso("JA1AB" + std::to_string(i), 1131085800 + i)));
    // Requester 7 gets one Q2 line per record. The busy cursor is raised once and its depth
    // returns to 0.
    frame().send(LogRequested{7});
    ASSERT_EQ(station.net.sent.size(), 3u);
    EXPECT_EQ(station.net.sent[2], "Q2: 7 " + station.doc->qso(2).toLine());
    EXPECT_EQ(station.host.busyDepth, 0);
    EXPECT_EQ(station.host.busyCalls, 1);
}

TEST_F(MainFrame, ChatAndUrgentChat)
{
    // Chat arrives as CP932 bytes and shows as decoded text in a timed status. The urgent form
    // opens the pop-up, which closes after ten timer ticks, one per second left.
    frame().send(NetChat{text::toCp932("こんにちは")});
    EXPECT_EQ(station.console().statusBar().simpleText, "こんにちは");
    EXPECT_TRUE(station.console().timedStatusShowing());
    EXPECT_FALSE(frame().popup().visible());
    frame().send(NetChat{text::toCp932("こんにちは"), true});
    ASSERT_TRUE(frame().popup().visible());
    EXPECT_EQ(frame().popup().title(), "緊急メッセージ");
    EXPECT_EQ(frame().popup().secondsLeft(), 10);
    for (int i = 0; i < 10; ++i)
        station.host.fireTimer(PopupNotice::kTimerId);
    EXPECT_FALSE(frame().popup().visible());
}

TEST_F(MainFrame, QsyRequestForAWantedMultiplier)
{
    // Band 2 wants multiplier 13. Selecting its row opens a QSY pop-up titled with the code, whose
    // text lists the band as 7 and which stays for 60 seconds.
    netLine("2 W: 2,13");
    auto& multi = frame().multiplierWindow();
    frame().send(RefreshMultipliers{});
    int row = -1;
    for (std::size_t i = 0; i < multi.rows.size(); ++i)
        if (multi.rows[i].starts_with("13\t"))
            row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    multi.selectionChanged(row, &frame());
    station.process();
    EXPECT_NE(multi.status.find("未交信のバンド"), std::string::npos) << multi.status;
    ASSERT_TRUE(frame().popup().visible());
    EXPECT_EQ(frame().popup().title(), "QSY要求 13");
    EXPECT_EQ(frame().popup().text(), "7\n");
    EXPECT_EQ(frame().popup().secondsLeft(), 60);
}

TEST_F(MainFrame, SetConsoleTextSelectsThePowerLetter)
{
    // The selection covers the power letter: for 10H it runs from 2 to 3. For 10, with no letter,
    // it is an empty caret at 2.
    frame().send(FillConsoleField{Control::ReceivedNumber, "10H"});
    const EditField& number = station.console().field(ConsoleField::ReceivedNumber);
    EXPECT_EQ(number.text, "10H");
    EXPECT_EQ(number.selStart, 2u);
    EXPECT_EQ(number.selEnd, 3u);
    frame().send(FillConsoleField{Control::ReceivedNumber, "10"});
    EXPECT_EQ(number.selStart, 2u);
    EXPECT_EQ(number.selEnd, 2u);
}

TEST_F(MainFrame, WindowCommands)
{
    // Window 3 is the Partial window, and focusing it also shows it.
    frame().send(FocusWindow{Window::Partial});
    EXPECT_TRUE(frame().window(3).visible);
    EXPECT_EQ(frame().activeWindow(), 3);
    frame().send(FocusWindow{Window::Console, Control::ReceivedNumber});
    EXPECT_EQ(frame().activeWindow(), kWindowConsole);
    EXPECT_EQ(station.console().focus(), ConsoleField::ReceivedNumber);
    frame().send(FocusWindow{Window::Network, Control::NetworkInput});
    EXPECT_EQ(frame().activeWindow(), kWindowNetwork);
    EXPECT_EQ(frame().window(kWindowNetwork).focusControl, Control::NetworkInput);
    // The pop-up notice is no window to move to.
    frame().send(FocusWindow{Window::Popup});
    EXPECT_EQ(frame().activeWindow(), kWindowNetwork);

    // ReturnToConsole activates the console while it is visible. Once the console is hidden
    // nothing is active, and the active window reads -1.
    frame().send(ReturnToConsole{Window::Network});
    EXPECT_EQ(frame().activeWindow(), kWindowConsole);
    frame().toggleWindow(kWindowConsole);
    EXPECT_FALSE(frame().window(kWindowConsole).visible);
    frame().send(ReturnToConsole{Window::Network});
    EXPECT_EQ(frame().activeWindow(), -1);

    // Minimizing hides the windows, and restoring shows only those that were visible, so the
    // hidden console stays hidden.
    frame().minimized();
    EXPECT_FALSE(frame().window(3).visible);
    frame().restored();
    EXPECT_TRUE(frame().window(3).visible);
    EXPECT_TRUE(frame().window(kWindowNetwork).visible);
    EXPECT_FALSE(frame().window(kWindowConsole).visible);

    // Ctrl+0 in the console hides it.
    frame().toggleWindow(kWindowConsole);
    station.press(letter('0', false, true));
    EXPECT_FALSE(frame().window(kWindowConsole).visible);
}

TEST_F(MainFrame, AssistantWindowsShareTheirKeys)
{
    frame().showWindow(kWindowCheckCall, true);
    // Enter returns to the console and leaves the check window open, and Ctrl+3 goes to the
    // Partial window. Ctrl+5 hides the check window, Ctrl+H opens the partial check help, and a
    // plain letter is not taken, so it returns false.
    EXPECT_TRUE(frame().assistantKey(kWindowCheckCall, key(Key::Enter)));
    station.process();
    EXPECT_TRUE(frame().window(kWindowCheckCall).visible);   // Enter leaves it open
    EXPECT_EQ(frame().activeWindow(), kWindowConsole);
    EXPECT_TRUE(frame().assistantKey(kWindowCheckCall, letter('3', false, true)));
    station.process();
    EXPECT_EQ(frame().activeWindow(), kWindowPartial);
    EXPECT_TRUE(frame().assistantKey(kWindowCheckCall, letter('5', false, true)));
    EXPECT_FALSE(frame().window(kWindowCheckCall).visible);
    EXPECT_TRUE(frame().assistantKey(kWindowPartial, letter('H', false, true)));
    station.process();
    EXPECT_EQ(station.host.helpPages.back(), (station.dir / "manual/chkpartial.html").string());
    EXPECT_FALSE(frame().assistantKey(kWindowPartial, letter('A')));
}

TEST_F(MainFrame, MemoryBarButtonsSendTheirMemory)
{
    // Captions count from 0 and buttons from 1: Fn04's text is caption 3, and button 4 sends it.
    station.settings.setString("CwMsgMemoryA", "Fn04", "QRZ?");
    frame().send(SettingsApplied{SettingsSheetPage::Messages});
    // The bar shows the memory texts of the active bank.
    EXPECT_EQ(frame().memoryBar().captions[3], "QRZ?");
    EXPECT_EQ(frame().memoryBar().captions[5], "Fn06");   // no text of its own: the key's name
    frame().memoryButton(4);
    station.process();
    EXPECT_EQ(station.keyer.texts.back().text, "QRZ?");
}

TEST_F(MainFrame, SettingsGroups)
{
    // Applying the Category page takes the TX number, the contest name and the send template, and
    // takes the sent number from Profile City.
    station.settings.setInt("Profile", "Tx", 4);
    station.settings.setString("Category", "Test", "TEST2");
    station.settings.setString("Category", "Send", "$Q");
    station.settings.setString("Profile", "City", "1001");
    frame().send(SettingsApplied{SettingsSheetPage::Category});
    EXPECT_EQ(station.console().txNumber(), 4);
    EXPECT_EQ(station.console().contestName(), "TEST2");
    EXPECT_EQ(station.console().sentNumber(), "1001");
    EXPECT_EQ(station.console().sendTemplate(), "$Q");

    station.settings.setInt("CwParam", "WPM", 31);
    station.settings.setInt("CwParam", "PdlRvs", 1);
    station.settings.setInt("CwParam", "Priority", 2);
    // The Messages page carries the keyer's speed, paddle reversal and priority.
    // MemoriesFollowMode drops the priority to 0 once the console leaves CW.
    frame().send(SettingsApplied{SettingsSheetPage::Messages});
    EXPECT_EQ(station.keyer.wpm, 31);
    EXPECT_TRUE(station.keyer.paddleReverse);
    EXPECT_EQ(station.keyer.priority, 2);
    station.console().setMode(1);
    frame().send(MemoriesFollowMode{});
    EXPECT_EQ(station.keyer.priority, 0);   // not CW: normal priority

    station.settings.setInt("Console", "KeyMode", 1);
    // The Other page applies the key mode and reloads only the rig. The Interface page reloads
    // both, which brings the counts to 1 and 2.
    frame().send(SettingsApplied{SettingsSheetPage::Other});
    EXPECT_TRUE(station.console().keyModeTab());
    EXPECT_EQ(station.rig.reloads, 1);
    EXPECT_EQ(station.keyer.reloads, 0);
    // The interface page holds the keyer's keys and the rig's.
    frame().send(SettingsApplied{SettingsSheetPage::Interface});
    EXPECT_EQ(station.keyer.reloads, 1);
    EXPECT_EQ(station.rig.reloads, 2);

    station.settings.setString("Profile", "Callsign", "JA9NEW");
    // The Profile page updates the callsign in both the console and the document.
    frame().send(SettingsApplied{SettingsSheetPage::Profile});
    EXPECT_EQ(station.console().myCallsign(), "JA9NEW");
    EXPECT_EQ(station.doc->profile.callsign, "JA9NEW");
}

TEST(MainFrameStartUp, SettingsAreIgnoredUntilTheContestIsReady)
{
    Station station("[Profile]\nTx=1\n");
    station.frame->createWindows();
    station.frame->setDocument(station.doc);
    station.settings.setInt("Profile", "Tx", 7);
    // Before ContestReady, applying the page leaves TX# 1 and an empty idle prompt. After it, the
    // same page gives 7 and the prompt shows zero QSOs and multipliers.
    station.frame->send(SettingsApplied{SettingsSheetPage::Category});
    EXPECT_EQ(station.console().txNumber(), 1);
    EXPECT_EQ(station.frame->idlePrompt(), "");
    station.frame->send(ContestReady{true});
    station.frame->send(SettingsApplied{SettingsSheetPage::Category});
    EXPECT_EQ(station.console().txNumber(), 7);
    EXPECT_EQ(station.frame->idlePrompt(), "(0局0マルチ)");
}

TEST(MainFrameStartUp, OffersTheLastLogAndFillsTheOperators)
{
    std::string lastLog;
    {
        // The first station logs one QSO. Its log file is copied to the path that the next
        // station's settings name as the last log.
        Station first;
        first.start();
        first.type("JA1ABC");
        first.press(key(Key::Enter, true));
        lastLog = first.logFile();
        ASSERT_FALSE(lastLog.empty());
        std::filesystem::copy_file(lastLog, "/tmp/hanto-console-last.zlo",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    Station station("[Document]\nLog=/tmp/hanto-console-last.zlo\n");
    // Answering Yes loads the log, restores the operator list and the next serial, and gives the
    // console the keyboard in the callsign field. Answering No leaves the log empty but still
    // returns the keyboard to the console.
    station.host.answers.push_back(Answer::Yes);
    station.start();
    ASSERT_FALSE(station.host.messages.empty());
    EXPECT_EQ(station.host.messages[0].text, "直前のログファイルを読み込みます");
    EXPECT_EQ(station.doc->count(), 1u);
    EXPECT_EQ(station.frame->idlePrompt(), "(1局0マルチ)");
    EXPECT_EQ(station.console().operators().size(), 3u);
    EXPECT_EQ(station.console().nextSerial(), 2);
    // The question had the keyboard; the console gets it back, in the callsign.
    EXPECT_EQ(station.frame->takeActivationRequest(), kWindowConsole);
    EXPECT_EQ(station.console().focus(), ConsoleField::Callsign);
    std::filesystem::remove("/tmp/hanto-console-last.zlo");

    Station declined("[Document]\nLog=x.zlo\n");
    declined.host.answers.push_back(Answer::No);
    declined.start();
    EXPECT_EQ(declined.doc->count(), 0u);
    EXPECT_EQ(declined.frame->takeActivationRequest(), kWindowConsole);
}

TEST(MainFrameStartUp, ALogNamedOnTheCommandLineIsNotAskedAbout)
{
    TempDir kept;
    const std::string named = (kept / "named.zlo").string();
    {
        Station first;
        first.start();
        first.type("JA1ABC");
        first.press(key(Key::Enter, true));
        ASSERT_FALSE(first.logFile().empty());
        std::filesystem::copy_file(first.logFile(), named);
    }
    Station station("[Document]\nLog=/tmp/some-other-last.zlo\n");
    // What the program does with a log on its command line, before the start-up.
    ASSERT_TRUE(station.doc->load(named, LoadMode::Open));
    station.start();
    EXPECT_TRUE(station.host.messages.empty()) << station.host.messages[0].text;
    EXPECT_EQ(station.doc->count(), 1u);
    EXPECT_EQ(station.doc->fileName(), named);
}

class NetworkTimers : public MainFrame {
protected:
    // Auto=1 connects during start, and the port 70000, beyond 65535, reaches the fake as 1024.
    NetworkTimers() : MainFrame("[Network]\nAuto=1\nAddress=10.0.0.1\nPort=70000\n") {}
};

TEST_F(NetworkTimers, ConnectsAtStartWithTheLoginLine)
{
    EXPECT_EQ(station.net.connects, 1);
    EXPECT_EQ(station.net.address, "10.0.0.1");
    EXPECT_EQ(station.net.port, 1024);
    // The login line carries band 1 as 3.5, CW, CQ, an empty fifth field and 06:30.
    EXPECT_TRUE(station.net.loginLine.starts_with("1\t3.5\tCW\tCQ\t\t06:30\t")) << station.net.loginLine;
    EXPECT_TRUE(station.net.loginLine.ends_with(" 0.1.0.0"));
    EXPECT_FALSE(frame().connectEnabled());
    EXPECT_EQ(frame().disconnectMenuText(), "接断(&D)");
}

TEST_F(NetworkTimers, LostServerCountsDownAndReconnects)
{
    // ConnectionLost starts a countdown shown from 20 down to 1 without reconnecting. The 21st
    // tick connects and removes the timer.
    station.net.disconnect();
    frame().send(ConnectionLost{});
    EXPECT_TRUE(frame().reconnectPending());
    EXPECT_EQ(frame().connectMenuText(), "すぐに接続(&C)");
    EXPECT_EQ(frame().disconnectMenuText(), "接続中断(&D)");
    station.net.statuses.clear();
    for (int i = 0; i < 20; ++i)
        station.host.fireTimer(CMainFrame::kReconnectTimer);
    ASSERT_EQ(station.net.statuses.size(), 20u);
    EXPECT_EQ(station.net.statuses[0], "サーバへ再接続する準備をしています...(20)");
    EXPECT_EQ(station.net.statuses[19], "サーバへ再接続する準備をしています...(1)");
    EXPECT_EQ(station.net.connects, 1);
    station.host.fireTimer(CMainFrame::kReconnectTimer);
    EXPECT_EQ(station.net.connects, 2);
    EXPECT_FALSE(frame().reconnectPending());
    EXPECT_FALSE(station.host.timers.count({CMainFrame::kReconnectTimer, &frame()}));

    // "切断" during a countdown only cancels it.
    station.net.disconnect();
    frame().send(ConnectionLost{});
    int disconnects = station.net.disconnects;
    // During a countdown, the disconnect command cancels it without disconnecting again and
    // reports that nothing is connected.
    frame().disconnectCommand();
    EXPECT_FALSE(frame().reconnectPending());
    EXPECT_EQ(station.net.disconnects, disconnects);
    EXPECT_EQ(station.net.statuses.back(), "接続していません。");
}

TEST_F(NetworkTimers, SilentServerIsDroppedAfterTwoWindows)
{
    // 31 keep-alive ticks with no line set the no-answer mark, and ServerHeard clears it. After
    // that, one silent window of 31 ticks leaves the connection up and a second drops it, shows
    // the error, sends it as a T line and makes a reconnect pending.
    for (int i = 0; i < 31; ++i)
        station.host.fireTimer(CMainFrame::kKeepAliveTimer);
    EXPECT_TRUE(frame().noAnswerMark());
    frame().post(ServerHeard{});   // a line arrived
    station.process();
    EXPECT_FALSE(frame().noAnswerMark());
    for (int i = 0; i < 31; ++i)
        station.host.fireTimer(CMainFrame::kKeepAliveTimer);
    EXPECT_TRUE(station.net.isConnected());
    for (int i = 0; i < 31; ++i)
        station.host.fireTimer(CMainFrame::kKeepAliveTimer);
    EXPECT_FALSE(station.net.isConnected());
    EXPECT_EQ(station.net.messages.back(), "Error(status) 原因不明エラー");
    EXPECT_EQ(station.net.sent.back(), "T: " + text::toCp932("Error(status) 原因不明エラー"));
    EXPECT_TRUE(frame().reconnectPending());
}

TEST_F(NetworkTimers, StationStatusGoesOutOnceItSettles)
{
    // The status time is Japan time whatever the machine's zone.
    ZoneScope zone("UTC");
    auto statusLines = [this] {
        int n = 0;
        for (const auto& s : station.net.sent)
            n += s.starts_with("I: ") ? 1 : 0;
        return n;
    };
    station.host.fireTimer(CMainFrame::kKeepAliveTimer);
    // A new status waits one tick before it goes out and is not resent while it is unchanged. A
    // frequency change goes out within two ticks, with 3.512.34 where the band was.
    EXPECT_EQ(statusLines(), 0);   // new: wait one tick
    station.host.fireTimer(CMainFrame::kKeepAliveTimer);
    EXPECT_EQ(statusLines(), 1);
    EXPECT_TRUE(station.net.sent.back().starts_with("I: 1\t3.5\tCW\tCQ\t\t06:30\t"));
    EXPECT_EQ(station.net.prompt, "3.5  > ");
    for (int i = 0; i < 10; ++i)
        station.host.fireTimer(CMainFrame::kKeepAliveTimer);
    EXPECT_EQ(statusLines(), 1);   // unchanged within the minute
    frame().send(FrequencyFromRig{3512340});
    station.host.fireTimer(CMainFrame::kKeepAliveTimer);
    station.host.fireTimer(CMainFrame::kKeepAliveTimer);
    EXPECT_EQ(statusLines(), 2);
    EXPECT_TRUE(station.net.sent.back().starts_with("I: 1\t3.512.34\t"));
    // The one-shot request sends at once.
    station.host.startTimer(CMainFrame::kStatusNowTimer, 0, &frame());
    station.host.fireTimer(CMainFrame::kStatusNowTimer);
    EXPECT_EQ(statusLines(), 3);
}

TEST_F(NetworkTimers, ClosingAsksWhenUsersAreConnected)
{
    // A running server with two users makes close ask. No keeps the connection and returns false;
    // Yes disconnects, shuts the server once and logs the EndNetwork line.
    station.server.running = true;
    station.server.users = 2;
    station.host.answers.push_back(Answer::No);
    EXPECT_FALSE(frame().close());
    EXPECT_EQ(station.host.lastMessage(), "サーバへ接続中のユーザがいます。終了しますか?");
    EXPECT_TRUE(station.net.isConnected());
    station.host.answers.push_back(Answer::Yes);
    EXPECT_TRUE(frame().close());
    EXPECT_FALSE(station.net.isConnected());
    EXPECT_EQ(station.server.shutdowns, 1);
    const std::string systemLog = readFile(frame().systemLog().path());
    EXPECT_NE(systemLog.find("I: CMainFrame::EndNetwork"), std::string::npos);
}

TEST(MainFrameWindows, PlacementsAreRestoredAndStored)
{
    // Each placement is four numbers and a visibility flag, so Spc opens shown and Console hidden.
    Station station("[Window]\nSpc=10,20,110,220,1\nConsole=1,2,3,4,0\n");
    station.start();
    EXPECT_TRUE(station.frame->window(kWindowSuperCheck).visible);
    EXPECT_FALSE(station.frame->window(kWindowConsole).visible);
    EXPECT_FALSE(station.frame->window(kWindowScore).visible);
    station.frame->toggleWindow(kWindowScore);
    station.frame->window(kWindowScore).geometry = WindowGeometry{5, 6, 7, 8, 0};
    station.frame->destroy();
    Settings reread(station.dir / "Hanto.ini");
    EXPECT_EQ(reread.getString("Window", "Spc"), "10,20,110,220,1");
    // Score's geometry carries 0 but is stored with 1, because the fifth value is written from
    // whether the window is shown.
    EXPECT_EQ(reread.getString("Window", "Score"), "5,6,7,8,1");
    EXPECT_EQ(reread.getString("Window", "Console"), "1,2,3,4,0");
    EXPECT_EQ(reread.getString("Window", "Main"), "0,0,0,0,1");
    EXPECT_EQ(reread.getString("Console", "default"), "1,0,2");
}

} // namespace
} // namespace hanto::test

namespace hanto::test {
namespace {

TEST(MainFrameStartUp, MissingMapIsReportedOnlyWhenItIsDrawn)
{
    // With Map=0, a missing map file gives no message and no outline. With the default setting it
    // gives one message, and the shipped file loads without any.
    Station off("[Console]\nMap=0\n");
    std::filesystem::remove(off.dir / "dat" / "map.dat");
    off.start();
    EXPECT_TRUE(off.host.messages.empty());
    EXPECT_FALSE(off.console().map.hasOutline());

    Station on;
    std::filesystem::remove(on.dir / "dat" / "map.dat");
    on.start();
    ASSERT_EQ(on.host.messages.size(), 1u);
    EXPECT_TRUE(on.host.messages[0].text.starts_with("ファイルを開けません. 処理を中止します.\n"));

    Station shipped;
    shipped.start();
    EXPECT_TRUE(shipped.host.messages.empty());
    // The first record, Hokkaido's 14 districts and the 46 prefectures.
    EXPECT_EQ(shipped.console().map.areas.size(), 61u);
}

} // namespace
} // namespace hanto::test
