// The console's fields, keys, commit steps, reports and status bar.
#include "ConsoleFixture.h"

#include "platform/AssistantWindows.h"
#include "console/ReportCheck.h"
#include "contest/ContestRules.h"

namespace hanto::test {
namespace {

// Checks the console's report rules, its entry fields and keys, its commit steps and refusals, its
// status bar and title, and how it reads and writes its settings. Each ConsoleTest fixture builds
// a console from settings text and drives it through key(), type() and setters. The console's
// requests to the rest of the program land in `sink`: `posted` holds notices such as CallChanged
// or ConsoleCommand, and `sent` holds a committed QSO. A test reads back the console's own state,
// the sink, cw(), the fake host's timers and clock, or the settings file under `dir`.
TEST(ReportCheck, DigitsAndRangesPerMode)
{
    struct Case {
        const char* report;
        int mode;
        bool valid;
    };
    // Mode 0 takes exactly three digits: "599" and "119" pass, while "109" (a 0 in the middle),
    // "699" (first digit above 5), "5NN", "59", "5999" and "" fail. Modes 1 and 2 take exactly two
    // digits, so "59" and "11" pass and "50", "69" and "5 9" fail.
    const Case cases[] = {
        {"599", 0, true}, {"119", 0, true}, {"109", 0, false}, {"5NN", 0, false},
        {"699", 0, false}, {"59", 0, false}, {"5999", 0, false}, {"", 0, false},
        {"59", 1, true}, {"11", 2, true}, {"599", 1, false}, {"50", 1, false},
        {"69", 1, false}, {"5 9", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidReport(c.report, c.mode), c.valid) << c.report << " mode " << c.mode;
}

TEST(ReportCheck, DigitsStepInTheirCycles)
{
    struct Case {
        const char* before;
        int digit;
        bool up;
        const char* after;
    };
    // Digit 1 runs 1 to 5 and wraps, so "599" up gives "199" and "199" down gives "599". Digits 2
    // and 3 run 1 to 9, so "599" up gives "519" and "591". A digit past the end of the report, as
    // with digit 3 of "59", changes nothing; "" stays empty. "099" stepped down on digit 1 comes
    // out as "599".
    const Case cases[] = {
        {"599", 1, true, "199"}, {"199", 1, false, "599"}, {"399", 1, true, "499"},
        {"599", 2, true, "519"}, {"519", 2, false, "599"}, {"591", 3, false, "599"},
        {"599", 3, true, "591"}, {"59", 3, true, "59"},    {"", 1, true, ""},
        {"099", 1, false, "599"},
    };
    for (const Case& c : cases) {
        // stepReportDigit edits the string in place, so each case works on its own copy.
        std::string r = c.before;
        stepReportDigit(r, c.digit, c.up);
        EXPECT_EQ(r, c.after) << c.before << " digit " << c.digit;
    }
}

// The commit keys on their own: no CW memory sends anything, so nothing waits
// for the keyer's progress (a first start would offer the type-ahead exchange).
class ConsoleEntry : public ConsoleTest {
protected:
    ConsoleEntry() : ConsoleTest(kNoCwMemories) {}
    // Fn01 to Fn05 of both banks are set empty, so a commit step never starts a send.
    static constexpr const char* kNoCwMemories =
        "[CwMsgMemoryA]\nFn01=\nFn02=\nFn03=\nFn04=\nFn05=\n"
        "[CwMsgMemoryB]\nFn01=\nFn02=\nFn03=\nFn04=\nFn05=\n";
};

TEST_F(ConsoleEntry, CallsignIsUpperCasedWithoutBlanksAndChecked)
{
    type("ja1abc");
    EXPECT_EQ(console->callsign(), "JA1ABC");
    EXPECT_TRUE(console->callsignValid());
    // Each keystroke posts one CallChanged, so six letters give six notices, the first holding
    // "J".
    auto calls = sink.postedOf<CallChanged>();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls.front().call, "J");
    EXPECT_EQ(calls.back().call, "JA1ABC");
    EXPECT_FALSE(calls.back().keepSending);

    // Blanks are dropped but "." is kept, so the field holds "JA1A.C" and the call fails the
    // check.
    console->setFieldText(ConsoleField::Callsign, "JA1 A.C");
    EXPECT_EQ(console->callsign(), "JA1A.C");
    EXPECT_FALSE(console->callsignValid());   // "." is a character not copied yet
    console->setFieldText(ConsoleField::Callsign, "JA1ABC/1");
    EXPECT_TRUE(console->callsignValid());
    sink.clear();
    // A text that starts with "," is a command: it is never valid as a call and posts no
    // CallChanged.
    console->setFieldText(ConsoleField::Callsign, ",PTT");
    EXPECT_FALSE(console->callsignValid());
    EXPECT_TRUE(sink.postedOf<CallChanged>().empty());
}

TEST_F(ConsoleEntry, CallsignFieldHoldsWhatTheRecordHolds)
{
    // A pasted page is cut to the record's 12 bytes before any lookup runs.
    console->insertText(std::string(32766, 'a'));
    // A paste of 32,766 letters is upper-cased and cut to 12 characters.
    EXPECT_EQ(console->callsign(), std::string(12, 'A'));
    console->setFieldText(ConsoleField::Callsign, "JA1ABC/1234567890");
    // 17 characters come down to 12, and a key typed once the field is full is dropped.
    EXPECT_EQ(console->callsign(), "JA1ABC/12345");
    type("X");
    EXPECT_EQ(console->callsign(), "JA1ABC/12345");
    // A console command may be longer.
    console->setFieldText(ConsoleField::Callsign, ",W101-105;110-115");
    EXPECT_EQ(console->callsign(), ",W101-105;110-115");
    console->setFieldText(ConsoleField::Callsign, "," + std::string(200, 'W'));
    // A command of 201 characters is cut to kCommandLimit, not to 12.
    EXPECT_EQ(console->callsign().size(), ConsoleWindow::kCommandLimit);
    // So may a rig command, pasted with its ";" or typed with a rig prefix.
    console->setFieldText(ConsoleField::Callsign, "FA00007012000;");
    EXPECT_EQ(console->callsign(), "FA00007012000;");
    console->setFieldText(ConsoleField::Callsign, "KFA0000701200");
    type("0");
    // Thirteen characters with the prefix take a fourteenth typed one, past the 12-character limit
    // for a call.
    EXPECT_EQ(console->callsign(), "KFA00007012000");
}

TEST_F(ConsoleEntry, ReportFieldsTakeOnlyDigits)
{
    console->setFocus(ConsoleField::SentRst);
    // The whole field is selected first, so the typing replaces "599" and does not add to it.
    console->select(ConsoleField::SentRst, 0, 3);
    type("5n9x99");
    // The letters are dropped, and of the digits 5, 9, 9, 9 only the first three fit.
    EXPECT_EQ(console->sentRst(), "599");
}

TEST_F(ConsoleEntry, CommandsAreHandedToTheFrame)
{
    type(",ptt");
    key(press(Key::Enter));
    auto commands = sink.postedOf<ConsoleCommand>();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, ",PTT");
    // The command is posted upper-cased and the field is emptied.
    EXPECT_EQ(console->callsign(), "");

    sink.clear();
    type(",");
    key(press(Key::Enter));
    // A bare "," posts no command but is still cleared.
    EXPECT_TRUE(sink.postedOf<ConsoleCommand>().empty());
    EXPECT_EQ(console->callsign(), "");

    // A rig command ends with ";", typed with the key that would also commit.
    console->setFieldText(ConsoleField::Callsign, "FA;");
    key(press(Key::Enter));
    ASSERT_EQ(sink.postedOf<ConsoleCommand>().size(), 1u);
    EXPECT_EQ(sink.postedOf<ConsoleCommand>().back().text, "FA;");

    // "\" and the no-conversion key toggle PTT.
    sink.clear();
    // Both keys post ",PTT" without anything being typed in the field.
    key(typed('\\'));
    key(press(Key::NoConvert));
    commands = sink.postedOf<ConsoleCommand>();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].text, ",PTT");
    EXPECT_EQ(commands[1].text, ",PTT");
    EXPECT_EQ(console->callsign(), "");
}

TEST_F(ConsoleEntry, CommitStepsInSearchAndPounce)
{
    // Shift+F switches the run mode to S&P, and pane 3 shows it.
    key(letterKey('F', true));   // S&P
    EXPECT_FALSE(console->runModeCq());
    EXPECT_EQ(console->statusBar().panes[3], "S&P");
    type("JA1ABC");
    key(press(Key::Enter));
    EXPECT_EQ(console->focus(), ConsoleField::ReceivedNumber);
    // In S&P the first Enter moves to the number and starts no send.
    EXPECT_TRUE(sink.sent.empty());
    type("10H");
    // The test sets the number's validity itself, in place of the frame's check.
    console->setNumberValid(true);   // the frame's verdict
    key(press(Key::Enter));
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<QsoCommitted>(sink.sent[0]));
    EXPECT_EQ(console->focus(), ConsoleField::Callsign);
    EXPECT_FALSE(console->callsignValid());
    // After the commit both checks are reset, ready for the next call.
    EXPECT_FALSE(console->numberValid());
}

TEST_F(ConsoleEntry, CommitKeysAndRefusals)
{
    // ";" and "+" commit and are not typed; Down and Insert commit too.
    type("JA1ABC;");
    // ";" commits without being typed, so the field stays "JA1ABC".
    EXPECT_EQ(console->callsign(), "JA1ABC");
    EXPECT_EQ(console->focus(), ConsoleField::ReceivedNumber);   // SSB would be at once; CW moves it
    console->setFocus(ConsoleField::Callsign);
    key(press(Key::Insert));
    EXPECT_EQ(console->focus(), ConsoleField::ReceivedNumber);

    // In the number field with a template the number must be valid.
    type("99");
    // "+" commits as well, but "99" is not yet marked valid: the refusal shows as simple status
    // text and focus stays put.
    key(typed('+'));
    EXPECT_EQ(console->receivedNumber(), "99");
    EXPECT_EQ(console->statusBar().simpleText, "受信ナンバは無効です");
    EXPECT_TRUE(console->statusBar().simple);
    EXPECT_EQ(console->focus(), ConsoleField::ReceivedNumber);

    // The received report is checked before logging.
    console->setNumberValid(true);
    // "59" is two digits in CW (mode 0), so the report check refuses it and moves focus to the
    // received report.
    console->setFieldText(ConsoleField::ReceivedRst, "59");
    key(press(Key::Down));
    EXPECT_EQ(console->statusBar().simpleText, "受信 RS(T) は無効です");
    EXPECT_EQ(console->focus(), ConsoleField::ReceivedRst);
    EXPECT_TRUE(sink.sent.empty());

    // From another field every check runs and no memory is sent.
    console->setFieldText(ConsoleField::ReceivedRst, "579");
    console->setFocus(ConsoleField::Memo);
    sink.clear();
    key(press(Key::Enter));
    // Committing from the memo runs every check, sends the QSO and sends no CW.
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_TRUE(cw().empty());
}

TEST_F(ConsoleEntry, WithoutTemplateANumberIsStillNeededFromOtherFields)
{
    // An empty send template means there is no number template.
    console->setContest("JA1ZZZ", "", "", "TEST");
    type("JA1ABC");
    console->setFocus(ConsoleField::ReceivedNumber);
    key(press(Key::Enter));   // no template: no number check in the number field
    ASSERT_EQ(sink.sent.size(), 1u);
    sink.clear();
    type("JA1ABC");
    console->setFocus(ConsoleField::Memo);
    key(press(Key::Enter));
    // From another field an empty number is still refused, and focus goes to the number.
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(console->statusBar().simpleText, "受信ナンバは無効です");
    EXPECT_EQ(console->focus(), ConsoleField::ReceivedNumber);
}

TEST_F(ConsoleEntry, ShiftEnterLogsAtOnceOnlyWithSomethingTyped)
{
    key(press(Key::Enter, true));
    // Shift+Enter with nothing typed does nothing; with "JA1" it logs at once.
    EXPECT_TRUE(sink.sent.empty());
    type("JA1");
    key(press(Key::Enter, true));
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<QsoCommitted>(sink.sent[0]));
}

TEST_F(ConsoleEntry, TabCommitsOnlyInKeyModeOne)
{
    type("JA1ABC");
    // In key mode 0 Tab does not commit, so focus stays on the callsign.
    key(press(Key::Tab));
    EXPECT_EQ(console->focus(), ConsoleField::Callsign);
    console->setKeyMode(1);
    // In key mode 1 Shift+Tab still does not commit; plain Tab does.
    key(press(Key::Tab, true));
    EXPECT_EQ(console->focus(), ConsoleField::Callsign);
    key(press(Key::Tab));
    EXPECT_EQ(console->focus(), ConsoleField::ReceivedNumber);
}

TEST_F(ConsoleEntry, SpaceMovesBetweenCallsignAndNumber)
{
    type("JA1.BC");
    key(press(Key::Space));
    EXPECT_EQ(console->focus(), ConsoleField::ReceivedNumber);
    auto recall = sink.postedOf<RecallNumber>();
    ASSERT_EQ(recall.size(), 1u);
    // Space posts RecallNumber with the call as typed, "." included.
    EXPECT_EQ(recall.back().call, "JA1.BC");
    key(press(Key::Space));
    EXPECT_EQ(console->focus(), ConsoleField::Callsign);
    // The caret is on the "." so the next key replaces it.
    const EditField& call = console->field(ConsoleField::Callsign);
    // Coming back with Space selects the "." at [3,4), so typing "a" replaces it and gives
    // "JA1ABC".
    EXPECT_EQ(call.selStart, 3u);
    EXPECT_EQ(call.selEnd, 4u);
    type("a");
    EXPECT_EQ(console->callsign(), "JA1ABC");
    EXPECT_TRUE(console->callsignValid());
    // In the operator field Space does nothing at all.
    console->setFocus(ConsoleField::Operator);
    key(typed(' '));
    EXPECT_EQ(console->operatorName(), "");
    EXPECT_EQ(console->focus(), ConsoleField::Operator);
}

TEST_F(ConsoleEntry, EditingKeys)
{
    type("JA1ABC");
    // Ctrl+A puts the caret at 0 and Ctrl+E puts it at the end, 6 for "JA1ABC".
    key(letterKey('A', false, true));
    EXPECT_EQ(console->field(ConsoleField::Callsign).selEnd, 0u);
    key(letterKey('E', false, true));
    EXPECT_EQ(console->field(ConsoleField::Callsign).selEnd, 6u);
    console->setDupe(true);
    // Ctrl+W clears the callsign and its dupe mark.
    key(letterKey('W', false, true));
    EXPECT_EQ(console->callsign(), "");
    EXPECT_FALSE(console->dupe());

    type("JA1ABC");
    console->setFieldText(ConsoleField::ReceivedNumber, "10H");
    console->setFieldText(ConsoleField::Memo, "note");
    console->setFocus(ConsoleField::Memo);
    console->setDupe(true);
    // Ctrl+K from the memo clears the callsign, number and memo and the dupe mark, and sends focus
    // back to the callsign.
    key(letterKey('K', false, true));
    EXPECT_EQ(console->callsign(), "");
    EXPECT_EQ(console->receivedNumber(), "");
    EXPECT_EQ(console->memo(), "");
    EXPECT_FALSE(console->dupe());
    EXPECT_EQ(console->focus(), ConsoleField::Callsign);
}

TEST_F(ConsoleEntry, MessagesToOtherWindows)
{
    WindowState state;
    state.visible = true;
    console->setWindowState(&state);
    // This key hides the console through its window state and posts nothing, so the eight keys
    // that follow give the eight posts checked below.
    key(letterKey('0', false, true));
    EXPECT_FALSE(state.visible);
    key(letterKey('5', false, true));
    key(letterKey('N', false, true));
    key(letterKey('H', false, true));
    key(letterKey('Q', false, true));
    key(letterKey('S', false, true));
    key(letterKey('K', false, false, true));
    key(letterKey('Z', false, false, true));
    key(letterKey('B', false, false, true));
    ASSERT_EQ(sink.posted.size(), 8u);
    // A notice that is not a FocusWindow maps to (Popup, None), a pair no expected value uses, so
    // a notice of the wrong kind fails the check.
    auto focus = [this](std::size_t i) {
        const auto* f = std::get_if<FocusWindow>(&sink.posted[i]);
        return f ? std::pair(f->window, f->control) : std::pair(Window::Popup, Control::None);
    };
    EXPECT_EQ(focus(0), std::pair(Window::CheckCall, Control::None));
    EXPECT_TRUE(std::holds_alternative<MarkOnBandMap>(sink.posted[1]));
    ASSERT_TRUE(std::holds_alternative<HelpWanted>(sink.posted[2]));
    EXPECT_EQ(std::get<HelpWanted>(sink.posted[2]).window, Window::Console);
    ASSERT_TRUE(std::holds_alternative<CwSpeedStep>(sink.posted[3]));
    EXPECT_EQ(std::get<CwSpeedStep>(sink.posted[3]).delta, 1);
    ASSERT_TRUE(std::holds_alternative<CwSpeedStep>(sink.posted[4]));
    EXPECT_EQ(std::get<CwSpeedStep>(sink.posted[4]).delta, -1);
    EXPECT_EQ(focus(5), std::pair(Window::Keying, Control::KeyingInput));
    EXPECT_EQ(focus(6), std::pair(Window::Network, Control::NetworkInput));
    EXPECT_EQ(focus(7), std::pair(Window::BandMap, Control::BandMapList));
}

TEST_F(ConsoleEntry, EscapeStopsSendingAndTwiceLeavesTheConsole)
{
    key(press(Key::Escape));
    auto stops = cw();
    // The first Escape posts a CW stop and keeps focus.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_TRUE(stops[0].stop);
    EXPECT_EQ(console->focus(), ConsoleField::Callsign);
    host.steadyClock += 150;
    // A second Escape 150 ms later counts as a double and leaves the console, so focus is None.
    key(press(Key::Escape));
    EXPECT_EQ(console->focus(), ConsoleField::None);

    console->setFocus(ConsoleField::Callsign);
    host.steadyClock += 1000;
    key(press(Key::Escape));
    // 250 ms between the two presses is too slow, so focus stays.
    host.steadyClock += 250;   // too slow for a double Escape
    key(press(Key::Escape));
    EXPECT_EQ(console->focus(), ConsoleField::Callsign);

    console->setFocus(ConsoleField::Memo);
    // Escape in the memo sends focus back to the callsign.
    key(press(Key::Escape));
    EXPECT_EQ(console->focus(), ConsoleField::Callsign);
}

TEST_F(ConsoleEntry, ModeSwitchingOffersWhatTheContestAllowsOnTheBand)
{
    console->setBand(2);
    console->setMode(0);
    // Band 2 is 7 MHz, where this contest allows only CW (index 0) and RTTY (index 4).
    console->setRules(ContestRules::fromDefinitionText("nr 599\nmodes 7=CW,RTTY\n", AppPaths("/")));
    EXPECT_EQ(console->modeEnabled(), (std::array<bool, kModeCount>{true, false, false, false, true, false}));
    EXPECT_EQ(console->sendTemplate(), "599");
    EXPECT_FALSE(console->powerContest());
    // Shift+M skips the modes that are off, so from CW it lands on 4 and then wraps back to 0.
    key(letterKey('M', true));
    EXPECT_EQ(console->mode(), 4);   // RTTY, past SSB which this contest does not offer on 7 MHz
    key(letterKey('M', true));
    EXPECT_EQ(console->mode(), 0);
    console->setBand(4);
    EXPECT_EQ(console->modeEnabled(), (std::array<bool, kModeCount>{true, true, false, false, false, false}));
    // The operator's contest number decides the power letter.
    console->setSendTemplate("$V$P", "10");
    EXPECT_TRUE(console->powerContest());
    EXPECT_EQ(console->rules().modesOnBand(2)[4], true);
}

TEST_F(ConsoleEntry, BandModePowerAndRunMode)
{
    std::array<bool, kBandCount> bands{};
    // Only bands 1 (3.5 MHz) and 2 (7 MHz) are on, so stepping up from 2 wraps to 1.
    bands[1] = bands[2] = true;
    console->setBandEnabled(bands);
    console->setBand(2);
    key(letterKey('B', true));
    EXPECT_EQ(console->band(), 1);   // wraps from 7 to 3.5
    EXPECT_EQ(console->statusBar().panes[0], "3.5MHz");
    EXPECT_FALSE(console->modeEnabled()[2]);   // no FM below 28 MHz
    key(letterKey('B', true, true));
    EXPECT_EQ(console->band(), 2);
    // The rig follows once the key is let go.
    sink.clear();
    // The band is posted on key-up, once; a second key-up posts nothing.
    console->keyUp(letterKey('B'));
    auto changed = sink.postedOf<BandFromConsole>();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].band, 2);
    console->keyUp(letterKey('B'));
    EXPECT_EQ(sink.postedOf<BandFromConsole>().size(), 1u);

    // No band enabled: the band stays.
    console->setBandEnabled({});
    // With no band enabled, the band stays where it is.
    key(letterKey('B', true));
    EXPECT_EQ(console->band(), 2);

    sink.clear();
    // Switching to SSB resets both reports to "59", posts MemoriesFollowMode and stops CW.
    key(letterKey('M', true));
    EXPECT_EQ(console->mode(), 1);
    EXPECT_EQ(console->sentRst(), "59");
    EXPECT_EQ(console->receivedRst(), "59");
    EXPECT_EQ(console->statusBar().panes[1], "SSB");
    EXPECT_EQ(sink.postedOf<MemoriesFollowMode>().size(), 1u);
    ASSERT_EQ(cw().size(), 1u);   // leaving CW stops it
    EXPECT_TRUE(cw()[0].stop);
    key(letterKey('M', true));
    EXPECT_EQ(console->mode(), 0);   // FM is off on 7 MHz: back to CW
    EXPECT_EQ(console->sentRst(), "599");

    // Power runs P=0, L=1, M=2, H=3: from 3 it wraps to 0, and the shifted key steps back to 3.
    key(letterKey('P', true));
    EXPECT_EQ(console->power(), 3);
    EXPECT_EQ(console->statusBar().panes[2], "10H");
    key(letterKey('P', true));
    EXPECT_EQ(console->power(), 0);
    key(letterKey('P', true, true));
    EXPECT_EQ(console->power(), 3);
    // In the memo these letters are typed.
    console->setFocus(ConsoleField::Memo);
    // In the memo, Shift+P is typed as a letter and does not change the power.
    key(letterKey('P', true));
    EXPECT_EQ(console->power(), 3);
    EXPECT_EQ(console->memo(), "P");
}

TEST_F(ConsoleEntry, ReceivedReportKeys)
{
    // R steps digit 1 up, 599 to 199; the second modifier steps it back down.
    key(letterKey('R', true));
    EXPECT_EQ(console->receivedRst(), "199");
    key(letterKey('R', true, true));
    EXPECT_EQ(console->receivedRst(), "599");
    key(letterKey('T', true));
    EXPECT_EQ(console->receivedRst(), "591");
    // SSB resets the report to "59", so T then finds no third digit and changes nothing.
    key(letterKey('M', true));   // SSB: no third digit
    key(letterKey('T', true));
    EXPECT_EQ(console->receivedRst(), "59");
    // S with both modifiers steps digit 2 down, 59 to 58.
    key(letterKey('S', true, true));
    EXPECT_EQ(console->receivedRst(), "58");
}

TEST_F(ConsoleEntry, OperatorPowerComesFromItsLetters)
{
    OperatorInfo op;
    op.name = "OP1";
    op.powerLetters.fill('M');
    // The operator's letter for the current band sets the power, so band 1's 'L' gives 1.
    op.powerLetters[1] = 'L';
    OperatorInfo other;
    other.name = "OP2";
    other.powerLetters.fill('X');
    console->setOperators({op, other});
    console->setBand(1);
    console->selectOperator(0);
    EXPECT_EQ(console->operatorName(), "OP1");
    EXPECT_EQ(console->power(), 1);
    console->selectOperator(1);
    // 'X' is not a power letter, so power falls back to H (3).
    EXPECT_EQ(console->power(), 3);   // not a power letter: H
}

TEST_F(ConsoleEntry, StatusMessagesAndTheirTimer)
{
    console->showStatus("hello", ConsoleWindow::kTimed);
    EXPECT_TRUE(console->statusBar().simple);
    // A timed message sets kStatusTimer, and typing does not clear it.
    EXPECT_TRUE(host.timers.count({ConsoleWindow::kStatusTimer, console.get()}));
    // Typing does not wipe a timed message.
    type("J");
    EXPECT_TRUE(console->statusBar().simple);
    // When the timer fires, the panes come back and the timer is removed.
    host.fireTimer(ConsoleWindow::kStatusTimer);
    EXPECT_FALSE(console->statusBar().simple);
    EXPECT_EQ(console->statusBar().panes[0], "3.5MHz");
    EXPECT_FALSE(host.timers.count({ConsoleWindow::kStatusTimer, console.get()}));

    // A positive index writes that pane.
    console->showStatus("pane", 1);
    EXPECT_EQ(console->statusBar().panes[1], "pane");
    console->showStatus("simple", ConsoleWindow::kSimple);
    // The click does not clear the simple text; showing "" with index 0 does.
    console->clickStatusBar();
    EXPECT_TRUE(console->statusBar().simple);   // a click restores only the panes view
    console->showStatus("", 0);
    EXPECT_FALSE(console->statusBar().simple);
}

TEST_F(ConsoleEntry, StatusPaneClicks)
{
    // A click on pane 0 steps the band from 1 to 2 and posts it; pane 1 does the same for the
    // mode.
    console->clickStatusPane(0, false);
    EXPECT_EQ(console->band(), 2);
    EXPECT_EQ(sink.postedOf<BandFromConsole>().back().band, 2);
    console->clickStatusPane(1, false);
    EXPECT_EQ(sink.postedOf<ModeFromConsole>().back().mode, 1);
    console->clickStatusPane(3, false);
    EXPECT_FALSE(console->runModeCq());
    EXPECT_EQ(console->statusBar().panes[3], "S&P");
}

TEST_F(ConsoleEntry, TitleShowsClockContestCallAndNumber)
{
    host.wallClock = 1131053400;   // 06:30 in Japan
    console->refreshTitle(true);
    // The title is date, time, contest, call and sent number; "10M" is the number with the power
    // letter M.
    EXPECT_EQ(console->title(), "2005/11/04 06:30:00 ALLJA JA1ZZZ 10M");
    host.wallClock += 1;
    host.fireTimer(ConsoleWindow::kTitleTimer);
    EXPECT_EQ(console->title(), "2005/11/04 06:30:01 ALLJA JA1ZZZ 10M");
    // With "$V" the title shows the number alone; "$V$P" adds the power letter to the logged
    // number.
    console->setContest("JA1ZZZ", "$V", "10", "ALLJA");
    EXPECT_EQ(console->title(), "2005/11/04 06:30:01 ALLJA JA1ZZZ 10");
    EXPECT_EQ(console->sentNumberForLog(), "10");
    console->setContest("JA1ZZZ", "$V$P", "10", "ALLJA");
    EXPECT_EQ(console->sentNumberForLog(), "10M");
}

TEST_F(ConsoleEntry, ClearingAfterLoggingResetsTheReportsForTheMode)
{
    type("JA1ABC");
    console->setFieldText(ConsoleField::ReceivedRst, "579");
    console->setDupe(true);
    console->clearAfterLogging();
    EXPECT_EQ(console->callsign(), "");
    // In CW the received report resets to "599"; after Shift+M to SSB the sent one resets to "59".
    EXPECT_EQ(console->receivedRst(), "599");
    EXPECT_FALSE(console->dupe());
    key(letterKey('M', true));
    console->setFieldText(ConsoleField::SentRst, "57");
    console->clearAfterLogging();
    EXPECT_EQ(console->sentRst(), "59");
}

class ConsoleSettings : public ConsoleTest {
protected:
    ConsoleSettings()
        : ConsoleTest("[Console]\ndefault=8,1,0\nop=OP7\nKeyMode=1\n[Profile]\nTx=3\n")
    {
    }
};

TEST_F(ConsoleSettings, StartFromSettingsAndWriteBackOnClose)
{
    EXPECT_EQ(console->band(), 8);
    EXPECT_EQ(console->mode(), 1);
    EXPECT_EQ(console->power(), 0);   // the power letter comes back too (P)
    EXPECT_EQ(console->operatorName(), "OP7");
    EXPECT_TRUE(console->keyModeTab());
    EXPECT_EQ(console->txNumber(), 3);
    EXPECT_EQ(console->sentRst(), "59");
    EXPECT_TRUE(console->modeEnabled()[2]);   // FM from 28 MHz up
    // Shift+B moves to band 9, and close() writes "9,1,0".
    key(letterKey('B', true));
    console->close();
    Settings reread(dir / "Hanto.ini");
    EXPECT_EQ(reread.getString("Console", "default"), "9,1,0");
    EXPECT_EQ(reread.getString("Console", "op"), "OP7");
    EXPECT_EQ(reread.getInt("Console", "KeyMode", 0), 1);
}

class ConsoleOddPower : public ConsoleTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Each stored "default" value below has a power that is out of range (4 or -1), missing, not a
    // number, or unreadable as a whole.
    ConsoleOddPower() : ConsoleTest(std::string("[Console]\ndefault=") + GetParam() + "\n") {}
};

// A power out of range, or none at all, starts at M.
TEST_P(ConsoleOddPower, StartsAtM)
{
    // M is power 2.
    EXPECT_EQ(console->power(), 2);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, ConsoleOddPower,
                         ::testing::Values("3,0,4", "3,0,-1", "3,0", "3,0,x", "", "junk"));

// A program killed mid-contest starts with the band, mode and operator it
// had: they are in the settings file as soon as they change, and with every
// QSO, not only at a clean exit.
TEST_F(ConsoleEntry, BandModeAndOperatorAreWrittenWhenTheyChange)
{
    // The file is read again on each call, so it shows what is on disk at that moment.
    auto startState = [this] {
        Settings reread(dir / "Hanto.ini");
        return reread.getString("Console", "default", "") + " " + reread.getString("Console", "op", "");
    };
    // The band is on disk as soon as it changes, with no close().
    console->setBand(4);
    EXPECT_TRUE(startState().starts_with("4,")) << startState();
    console->setMode(1);
    EXPECT_TRUE(startState().starts_with("4,1,")) << startState();
    console->setFieldText(ConsoleField::Operator, "OPX");
    type("JA1ABC");
    key(press(Key::Enter));
    type("10H");
    console->setNumberValid(true);
    key(press(Key::Enter));
    ASSERT_FALSE(sink.sent.empty());
    // The operator typed in the field reaches the file with the committed QSO.
    EXPECT_TRUE(startState().ends_with(" OPX")) << startState();
}

} // namespace
} // namespace hanto::test
