// Message memories: macro expansion, the cut numbers, sending by mode, the
// type-ahead, the CQ repeat, voice memories and the memory bar.
#include "ConsoleFixture.h"

#include "console/MemoryBar.h"
#include "console/MessageMemories.h"

#include <fstream>

namespace hanto::test {
namespace {

// Power is 3 and the cut table is "ANO", so every case can be traced. The sent number "100" cuts
// to "AOO" (1 to A, 0 to O) and "599" cuts to "5NN" (9 to N). $X expands the send template "$V$P"
// to "AOO" plus "H" for power 3, and $V and $Q both give the cut number.
TEST(MemoryExpansion, MacrosInOrderWithCutNumbers)
{
    MemoryFields f;
    f.myCallsign = "JA1ZZZ";
    f.callsign = "JA1ABC";
    f.sentRst = "599";
    f.sendTemplate = "$V$P";
    f.sentNumber = "100";
    f.power = 3;
    f.cutTable = "ANO";
    struct Case {
        const char* memory;
        bool answer;
        const char* text;
        bool typeAhead;
        bool focus;
    };
    // Each row gives the memory, whether it answers a call, the expected text, whether type-ahead
    // arms and whether focus goes to the number. When an answer starts with "$C", the callsign is
    // left out of the text (its space stays) for type-ahead to send. A "$C" later on, or an empty
    // memory, moves the focus instead.
    const Case cases[] = {
        {"$C $R $X", false, "JA1ABC 5NN AOOH", false, false},
        {"CQ $M TEST", false, "CQ JA1ZZZ TEST", false, false},
        {"$C 5NN $X", true, " 5NN AOOH", true, false},    // answer: type-ahead armed
        {"TU $C $X", true, "TU JA1ABC AOOH", false, true},  // answer without "$C" first
        {"$V $Q $P", false, "AOO AOO H", false, false},
        {"", true, "", false, true},
    };
    for (const Case& c : cases) {
        auto e = expandCwMemory(c.memory, f, c.answer);
        EXPECT_EQ(e.text, c.text) << c.memory;
        EXPECT_EQ(e.typeAhead, c.typeAhead) << c.memory;
        EXPECT_EQ(e.focusToNumber, c.focus) << c.memory;
    }
    f.cutTable = "AN";   // not three letters: no cutting
    // Both $R and $V then come out as plain digits.
    EXPECT_EQ(expandCwMemory("$R $V", f, false).text, "599 100");
    // The three letters stand in for 1, 9 and 0 in that order, digit by digit: "1909" becomes T,
    // N, O, N.
    EXPECT_EQ(applyCutNumbers("1909", "TNO"), "TNON");
}

TEST(MemoryBanks, LoadAndSaveAllFortyTexts)
{
    TempDir dir;
    // The file stores only bank B's "CQ2" key, which lands at index 9, and the cut table under key
    // "ANO". Every other memory falls back to its first-start text or to empty.
    dir.write("Hanto.ini", "[CwMsgMemoryB]\nCQ2=last\n[CwMsgMemory]\nANO=TNO\n");
    Settings settings(dir / "Hanto.ini");
    MessageMemories m;
    m.load(settings);
    EXPECT_EQ(m.text(MemoryBank::CwB, 9), "last");
    EXPECT_EQ(m.text(MemoryBank::CwA, 0), "CQ TEST $M $M TEST");   // never stored: the first-start text
    EXPECT_EQ(m.text(MemoryBank::CwA, 7), "");
    EXPECT_EQ(m.cutTable, "TNO");
    // banks[2] is saved under [VoiceMemoryA] and index 3 under "Fn04", as the reread shows. The
    // unchanged "CQ2" text is written back as well.
    m.banks[2][3] = "voice four";
    m.save(settings);
    Settings reread(dir / "Hanto.ini");
    EXPECT_EQ(reread.getString("VoiceMemoryA", "Fn04"), "voice four");
    EXPECT_EQ(reread.getString("CwMsgMemoryB", "CQ2"), "last");
}

// A first start has memories to send: CQ, the exchange, thanks, a repeat and
// our call, in the keys the console's Enter uses; phone has their captions.
// A memory the operator emptied stays empty.
TEST(MemoryBanks, AFirstStartOffersMessagesInTheKeysEnterUses)
{
    TempDir dir;
    // An explicit empty "Fn03" in bank B (index 2) must override that memory's first-start text.
    dir.write("Hanto.ini", "[CwMsgMemoryB]\nFn03=\n");
    Settings settings(dir / "Hanto.ini");
    MessageMemories m;
    m.load(settings);
    struct Case {
        MemoryBank bank;
        int index;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {MemoryBank::CwA, 0, "CQ TEST $M $M TEST"},
             {MemoryBank::CwA, 1, "$C 5NN $X"},
             {MemoryBank::CwA, 2, "TU $M TEST"},
             {MemoryBank::CwA, 3, "NR? NR?"},
             {MemoryBank::CwB, 0, "$M"},
             {MemoryBank::CwB, 1, "5NN $X"},
             {MemoryBank::CwB, 2, ""},   // emptied by the operator
             {MemoryBank::CwB, 8, ""},
         })
        EXPECT_EQ(m.text(c.bank, c.index), c.text) << static_cast<int>(c.bank) << " " << c.index;

    MemoryBar bar;
    // Mode 1 with run mode true reads the phone captions. A button with nothing stored shows its
    // key name.
    bar.readCaptions(settings, 1, true);
    EXPECT_EQ(bar.captions[0], "CQ");
    EXPECT_EQ(bar.captions[2], "TU");
    EXPECT_EQ(bar.captions[7], "Fn08");
    // Run mode false switches to the other bank's captions.
    bar.readCaptions(settings, 1, false);
    EXPECT_EQ(bar.captions[0], "自局コール");
}

TEST(MemoryBar, CaptionsFollowModeAndRunMode)
{
    TempDir dir;
    // Captions are the memory texts of the section picked by mode and run mode. Mode 0 reads
    // CwMsgMemoryA in run mode and CwMsgMemoryB otherwise, mode 4 reads CwMsgMemoryX and mode 1
    // reads VoiceMemoryA. An empty or absent text shows the key name, as "Fn02" does.
    dir.write("Hanto.ini",
              "[CwMsgMemoryA]\nFn01=CQ\nFn02=\n[CwMsgMemoryB]\nFn01=MY\n[CwMsgMemoryX]\nFn01=RTTY\n"
              "[VoiceMemoryA]\nFn01=VCQ\n");
    Settings settings(dir / "Hanto.ini");
    MemoryBar bar;
    bar.readCaptions(settings, 0, true);
    EXPECT_EQ(bar.captions[0], "CQ");
    EXPECT_EQ(bar.captions[1], "Fn02");
    bar.readCaptions(settings, 0, false);
    EXPECT_EQ(bar.captions[0], "MY");
    bar.readCaptions(settings, 4, true);
    EXPECT_EQ(bar.captions[0], "RTTY");
    bar.readCaptions(settings, 1, true);
    EXPECT_EQ(bar.captions[0], "VCQ");
    bar.readCaptions(settings, 2, false);
    EXPECT_EQ(bar.captions[7], "Fn08");

    // Button i sits at x = 5 + i × step with width step − 2, and from the fifth button on x gains
    // 4 more. So button 3 is at 5 + 219 = 224 and button 4 at 5 + 292 + 4 = 301.
    bar.layout(640);   // clamped to 600: steps of 73
    EXPECT_EQ(bar.width, 600);
    EXPECT_EQ(bar.buttons[0], (ButtonRect{5, 2, 71, 18}));
    EXPECT_EQ(bar.buttons[3], (ButtonRect{224, 2, 71, 18}));
    EXPECT_EQ(bar.buttons[4], (ButtonRect{301, 2, 71, 18}));
    bar.layout(100);   // clamped to 300: steps of 36
    // The same rule at width 300 gives 5 + 7 × 36 + 4 = 261, with width 36 − 2 = 34.
    EXPECT_EQ(bar.buttons[7], (ButtonRect{7 * 36 + 9, 2, 34, 18}));
}

class Sending : public ConsoleTest {
protected:
    // Bank A holds CQ, the answer and TU, and bank B holds own call and the exchange. cw() returns
    // every UM_SEND_CW post the sink has recorded.
    Sending()
        : ConsoleTest("[CwMsgMemoryA]\nFn01=CQ $M\nFn02=$C 5NN$X\nFn03=TU\n"
                      "[CwMsgMemoryB]\nFn01=$M\nFn02=5NN$X\n")
    {
    }
    std::vector<Message> cw() const { return sink.postedOf(UM_SEND_CW); }
};

TEST_F(Sending, FunctionKeysSendTheActiveBank)
{
    // In CQ mode F1 takes bank A's first memory, and lParam 0 marks an ordinary send. The text
    // also waits as pending text, which takePendingText returns once and then clears.
    key(press(Key::F1));
    ASSERT_EQ(cw().size(), 1u);
    EXPECT_EQ(cw()[0].text, "CQ JA1ZZZ");
    EXPECT_EQ(cw()[0].lParam, 0);
    EXPECT_EQ(console->pendingText(), "CQ JA1ZZZ");
    EXPECT_EQ(console->takePendingText(), "CQ JA1ZZZ");
    EXPECT_EQ(console->pendingText(), "");

    // Shift+F switches to S&P, after which the same key reads bank B.
    key(letterKey('F', true));
    sink.clear();
    key(press(Key::F1));
    EXPECT_EQ(cw().back().text, "JA1ZZZ");
    key(press(Key::F1, true));   // with a modifier: nothing
    EXPECT_EQ(cw().size(), 1u);
}

// Ctrl+Z from S&P first returns to CQ mode, then sends memory one with lParam 2 and starts the
// repeat.
TEST_F(Sending, RepeatSendsMemoryOneWithTheRepeatFlag)
{
    key(letterKey('F', true));   // S&P: Ctrl+Z goes back to CQ first
    sink.clear();
    key(letterKey('Z', false, true));
    EXPECT_TRUE(console->runModeCq());
    ASSERT_FALSE(cw().empty());
    EXPECT_EQ(cw().back().text, "CQ JA1ZZZ");
    EXPECT_EQ(cw().back().lParam, 2);
    EXPECT_TRUE(console->repeating());
    // F2 during the repeat only stops it.
    sink.clear();
    // The stop shows as one post with empty text, not as memory two being sent.
    key(press(Key::F2));
    ASSERT_EQ(cw().size(), 1u);
    EXPECT_EQ(cw()[0].text, "");
    EXPECT_FALSE(console->repeating());
}

TEST_F(Sending, QuestionMarkAsksForARepeat)
{
    // '?' is not typed into the callsign. It posts memory 6 once, even though that memory is
    // empty.
    key(typed('?'));
    EXPECT_EQ(cw().size(), 1u);   // memory 6, empty here
    EXPECT_EQ(console->callsign(), "");
}

TEST_F(Sending, TypeAheadStopsWhenTheCallsignShrinks)
{
    // Enter on a callsign in CQ mode sends the answer memory "$C 5NN$X". Its leading "$C" arms
    // type-ahead, so the callsign goes out on relay ticks, each character carried in wParam.
    type("JA1ABC");
    key(press(Key::Enter));
    EXPECT_TRUE(console->typeAheadArmed());
    for (int i = 0; i < 9; ++i)
        console->relayTick();
    EXPECT_EQ(cw().back().wParam, 'A');
    // The operator corrects the call to something shorter than what went out.
    console->setFieldText(ConsoleField::Callsign, "JA");
    // On the next tick the shorter field ends type-ahead. The rest of the message goes out as one
    // text and focus moves to the number.
    console->relayTick();
    EXPECT_FALSE(console->typeAheadArmed());
    EXPECT_EQ(cw().back().text, " 5NNAOM");
    EXPECT_EQ(console->focus(), ConsoleField::ReceivedNumber);
}

// With nothing to key CW, one Enter on a callsign in CQ mode hands the keyboard
// to the number field at once: no progress will come to wait for. The message
// still goes to the keyer whole, and the status bar says why once.
TEST_F(Sending, WithoutAKeyerOneEnterMovesToTheNumberAndSaysSoOnce)
{
    // Two rounds check that each Enter moves on at once, while the notice is posted only in the
    // first round.
    console->setKeyerPresent(false);
    for (int round = 0; round < 2; ++round) {
        console->setFieldText(ConsoleField::Callsign, "");
        console->setFieldText(ConsoleField::ReceivedNumber, "");
        console->setFocus(ConsoleField::Callsign);
        sink.clear();
        type("JA4A");
        key(press(Key::Enter));
        EXPECT_EQ(console->focus(), ConsoleField::ReceivedNumber);
        EXPECT_FALSE(console->typeAheadArmed());
        ASSERT_FALSE(cw().empty());
        EXPECT_EQ(cw().back().text, "JA4A 5NNAOM");
        // Typed text now lands in the number field, and the callsign stays as it was sent.
        type("31L");
        EXPECT_EQ(console->receivedNumber(), "31L");
        EXPECT_EQ(console->callsign(), "JA4A");
        const auto notices = sink.postedOf(UM_STATUS_TEXT);
        EXPECT_EQ(notices.size(), round == 0 ? 1u : 0u);
        if (!notices.empty())
            EXPECT_EQ(notices[0].text, ConsoleWindow::kNoKeyerNotice);
    }
}

TEST_F(Sending, TypeAheadEndsWithAnEmptyCallsign)
{
    type("JA1ABC");
    key(press(Key::Enter));
    // Emptying the field ends type-ahead on the next tick without posting anything more.
    console->setFieldText(ConsoleField::Callsign, "");
    std::size_t before = cw().size();
    console->relayTick();
    EXPECT_FALSE(console->typeAheadArmed());
    EXPECT_EQ(cw().size(), before);
}

TEST_F(Sending, RttyAndOtherModesSendNothing)
{
    // Mode 4 has neither a CW send nor a voice file.
    console->setMode(4);
    key(press(Key::F1));
    EXPECT_TRUE(cw().empty());
    EXPECT_TRUE(voice.played.empty());
}

TEST_F(Sending, VoiceMemoriesPlayTheOperatorsFile)
{
    // In mode 1 each memory key plays a file in dir/wav named from the operator field and the key,
    // such as OP1_f3cq.wav. A missing file is reported in the status bar instead.
    console->setMode(1);
    console->setFieldText(ConsoleField::Operator, "OP1");
    key(press(Key::F3));
    auto status = sink.postedOf(UM_STATUS_TEXT);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].text, (dir / "wav" / "OP1_f3cq.wav").string() + " が見つかりません。");
    EXPECT_TRUE(voice.played.empty());

    std::filesystem::create_directories(dir / "wav");
    dir.write("wav/OP1_f1cq.wav", "RIFF");
    dir.write("wav/OP1_f3cq.wav", "RIFF");
    key(press(Key::F3));
    ASSERT_EQ(voice.played.size(), 1u);
    EXPECT_EQ(voice.played[0], "OP1_f3cq.wav");
    EXPECT_TRUE(console->voicePlaying());
    // One playback at a time.
    key(press(Key::F1));
    EXPECT_EQ(voice.played.size(), 1u);
    // The end of playback reaches the console as a task queued on the sink, and voicePlaying
    // clears only when that task runs.
    voice.finish();
    ASSERT_EQ(sink.tasks.size(), 1u);
    sink.tasks[0]();
    EXPECT_FALSE(console->voicePlaying());
    // No repeat running: no repeat timer.
    EXPECT_FALSE(host.timers.count({ConsoleWindow::kRepeatTimer, console.get()}));
}

TEST_F(Sending, VoiceRepeatPlaysAgainAfterItsPause)
{
    console->setMode(1);
    console->setFieldText(ConsoleField::Operator, "OP1");
    std::filesystem::create_directories(dir / "wav");
    dir.write("wav/OP1_f1cq.wav", "RIFF");
    // Ctrl+Z in voice mode plays memory one and turns the repeat on.
    key(letterKey('Z', false, true));
    ASSERT_EQ(voice.played.size(), 1u);
    EXPECT_EQ(voice.played[0], "OP1_f1cq.wav");
    voice.finish();
    // Only after the end-of-play task runs does the console set the repeat timer, with 2500 as its
    // period.
    sink.tasks.back()();
    ASSERT_TRUE(host.timers.count({ConsoleWindow::kRepeatTimer, console.get()}));
    EXPECT_EQ((host.timers[{ConsoleWindow::kRepeatTimer, console.get()}]), 2500);
    // Firing the timer plays the file again, and the repeat stays on.
    host.fireTimer(ConsoleWindow::kRepeatTimer);
    EXPECT_EQ(voice.played.size(), 2u);
    EXPECT_TRUE(console->repeating());
    // Any memory key stops the playback and the repeat.
    key(press(Key::F2));
    EXPECT_FALSE(console->repeating());
    EXPECT_FALSE(voice.playing);
    EXPECT_FALSE(console->voicePlaying());
    EXPECT_EQ(voice.played.size(), 2u);
}

TEST_F(Sending, PhoneAnswerMovesTheFocusAtOnce)
{
    // In phone mode no type-ahead waits, so focus moves straight after Enter.
    console->setMode(1);
    type("JA1ABC");
    key(press(Key::Enter));
    EXPECT_EQ(console->focus(), ConsoleField::ReceivedNumber);
}

TEST_F(Sending, MemoriesAreReadAgainWhenTheyChange)
{
    // A changed setting is not seen until reloadMemories reads the banks again, so the first F1
    // still sends the fixture's text.
    settings.setString("CwMsgMemoryA", "Fn01", "NEW");
    key(press(Key::F1));
    EXPECT_EQ(cw().back().text, "CQ JA1ZZZ");
    console->reloadMemories();
    key(press(Key::F1));
    EXPECT_EQ(cw().back().text, "NEW");
}

TEST_F(Sending, WithoutAKeyerTheFocusMovesOnAtOnce)
{
    // Nothing keys the callsign out, so nothing will report it sent.
    console->setKeyerPresent(false);
    type("JA1ABC");
    key(press(Key::Enter));
    EXPECT_FALSE(console->typeAheadArmed());
    EXPECT_EQ(console->focus(), ConsoleField::ReceivedNumber);
}

} // namespace
} // namespace hanto::test
