// The keyer's timing in virtual time: the real keyer thread runs on a clock
// the test moves, and every key and PTT edge is read with its ideal time.
#include "ManualCwClock.h"
#include "RecordingSink.h"
#include "keyer/CwKeyer.h"
#include "keyer/ElementString.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace hanto::test {
namespace {

using Periods = std::vector<long long>;

struct KeyerRig {
    ManualCwClock clock;
    RecordingKeyLine line{clock};
    RecordingSink frame;
    std::unique_ptr<CwKeyer> keyer;

    explicit KeyerRig(CwParams params = {})
    {
        keyer = std::make_unique<CwKeyer>(clock, line, &frame);
        keyer->setParams(params);
        clock.settle();
    }
    Periods send(const std::string& text, std::chrono::milliseconds run = 20s)
    {
        keyer->sendText(text, false);
        clock.advanceBy(run);
        return line.keyPeriods();
    }
    int keyDowns() const
    {
        int n = 0;
        for (const auto& e : line.edgesOf('K'))
            n += e.on ? 1 : 0;
        return n;
    }
};

CwParams pttParams(int lead, int hold)
{
    CwParams p;
    p.pttEnabled = true;
    p.setPttLead(lead);
    p.setPttHold(hold);
    return p;
}

TEST(MorseTable, CodesAndElements)
{
    MorseTable t;
    EXPECT_EQ(t.code('A'), 0x60);
    EXPECT_EQ(t.code('a'), 0x60);
    EXPECT_EQ(t.code('0'), 0xFC);
    EXPECT_EQ(t.elements('?'), "..--..");
    EXPECT_EQ(t.elements('@'), ".--.-.");
    EXPECT_EQ(t.elements('\xB1'), "--.--");   // katakana a
    EXPECT_EQ(t.elements('\xDE'), "..");      // dakuten
    EXPECT_EQ(t.elements('\xA3'), ".-.-..");
    EXPECT_FALSE(t.has('#'));
    EXPECT_FALSE(t.has(' '));
}

TEST(MorseTable, FileReplacesAndAddsAndSkipsWhatItCannotUse)
{
    MorseTable t;
    const int set = t.loadText("; comment line\r\n"
                               "A -.-.-.-.-\r\n"      // only seven symbols count
                               "# .\xA5_\n"           // new; the half-width middle dot is a dot
                               "\xEF\xBD\xB1 ...\n"   // katakana a written in UTF-8
                               "B\n"                  // no pattern
                               "C xyz\n"              // no element
                               "\n");
    EXPECT_EQ(set, 3);
    EXPECT_EQ(t.elements('A'), "-.-.-.-");
    EXPECT_EQ(t.elements('a'), "-.-.-.-");
    EXPECT_EQ(t.elements('#'), "..-");
    EXPECT_EQ(t.elements('\xB1'), "...");
    EXPECT_EQ(t.elements('B'), "-...");
    EXPECT_EQ(t.elements('C'), "-.-.");
    EXPECT_EQ(MorseTable().loadFile("/nonexistent/UsbKeyer.tbl"), 0);
}

TEST(ElementString, SpacesJoinsAndUnknownCharacters)
{
    MorseTable t;
    const struct {
        const char* text;
        const char* elements;
    } cases[] = {
        {"CQ TEST", "-.-.,--.-_-,.,...,-,"},
        {"~SK", "...-.-"},
        {"~AR K", ".-.-._-.-,"},
        {"E#E", ".,.,"},
        {"#", ""},
        {"E  E", ".__.,"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buildElements(c.text, t), c.elements) << c.text;
    EXPECT_EQ(deviceCode(' ', t), 0x80);
    EXPECT_EQ(deviceCode('~', t), 0xFF);
    EXPECT_EQ(deviceCode('#', t), 0);
    EXPECT_EQ(deviceCode('A', t), 0x60);
}

TEST(CwTiming, TwentyFiveWpmTable)
{
    // dot 48, dash 144, element gap 48, letter space 144, word space 336.
    KeyerRig rig;
    EXPECT_EQ(rig.send("EA E"), (Periods{48, 144, 48, 48, 144, 336, 48}));
    EXPECT_EQ(rig.line.edgesOf('K').front().ms, 0);
    EXPECT_TRUE(rig.line.edgesOf('P').empty());   // PTT off in the settings
    EXPECT_FALSE(rig.keyer->isSending());
}

TEST(CwTiming, SpeedsAndRefusedSpeeds)
{
    KeyerRig rig;
    rig.keyer->setSpeed(50);
    EXPECT_EQ(rig.send("T"), (Periods{72}));
    rig.keyer->setSpeed(51);
    rig.keyer->setSpeed(4);
    EXPECT_EQ(rig.keyer->speed(), 50);
    rig.keyer->setSpeed(5);
    rig.line.clear();
    EXPECT_EQ(rig.send("E"), (Periods{240}));
}

TEST(CwTiming, WeightsLengthenElementsNotGaps)
{
    CwParams p;
    ASSERT_TRUE(p.setWeightDot(1.5));
    ASSERT_TRUE(p.setWeightDash(4.0));
    EXPECT_FALSE(p.setWeightDash(5.1));
    KeyerRig rig(p);
    EXPECT_EQ(rig.send("A"), (Periods{72, 48, 192}));
}

TEST(CwTiming, JoinRunsCharactersTogetherAndUnknownOnesVanish)
{
    KeyerRig rig;
    EXPECT_EQ(rig.send("~SK"), (Periods{48, 48, 48, 48, 48, 48, 144, 48, 48, 48, 144}));
    rig.line.clear();
    EXPECT_EQ(rig.send("E#E"), (Periods{48, 144, 48}));
}

TEST(CwTiming, TextAddedWhileSendingFollowsWithoutAGap)
{
    KeyerRig rig;
    rig.keyer->sendText("E", false);
    rig.clock.advanceBy(100ms);   // inside E's letter space
    rig.keyer->sendCharacter('E');
    rig.clock.advanceBy(2s);
    EXPECT_EQ(rig.line.keyPeriods(), (Periods{48, 144, 48}));
}

TEST(CwPtt, LeadBeforeFirstElementHoldAfterLast)
{
    KeyerRig rig(pttParams(25, 200));
    rig.keyer->sendText("EE", false);
    rig.clock.advanceBy(5s);
    auto ptt = rig.line.edgesOf('P');
    auto key = rig.line.edgesOf('K');
    ASSERT_EQ(ptt.size(), 2u);
    ASSERT_EQ(key.size(), 4u);
    EXPECT_EQ(ptt[0].ms, 0);
    EXPECT_TRUE(ptt[0].on);
    EXPECT_EQ(key[0].ms, 25);
    EXPECT_EQ(key[3].ms, 25 + 48 + 144 + 48);
    EXPECT_FALSE(ptt[1].on);
    EXPECT_EQ(ptt[1].ms, key[3].ms + 200);
    // The rig's PTT follows: on first, re-asserted for the second element, off last.
    auto posted = rig.frame.postedOf<PttChanged>();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_TRUE(posted[0].on);
    EXPECT_EQ(posted[0].origin, Origin::Keyer);
    EXPECT_TRUE(posted[1].on);
    EXPECT_FALSE(posted[2].on);
}

TEST(CwPtt, ZeroHoldDropsAtTheKeyUp)
{
    KeyerRig rig(pttParams(0, 0));
    rig.send("E");
    auto ptt = rig.line.edgesOf('P');
    ASSERT_EQ(ptt.size(), 2u);
    EXPECT_EQ(ptt[0].ms, 0);
    EXPECT_EQ(ptt[1].ms, 48);
}

TEST(CwPtt, ManualPttIsNotReleasedByTheHold)
{
    KeyerRig rig(pttParams(25, 200));
    rig.keyer->setPtt(true);
    rig.keyer->sendText("E", false);
    rig.clock.advanceBy(5s);
    auto ptt = rig.line.edgesOf('P');
    ASSERT_EQ(ptt.size(), 1u);
    EXPECT_TRUE(ptt[0].on);
    EXPECT_EQ(rig.line.edgesOf('K').front().ms, 0);   // PTT already on: no lead
    EXPECT_TRUE(rig.keyer->pttOn());
    rig.keyer->setPtt(false);
    EXPECT_FALSE(rig.line.edgesOf('P').back().on);
    // The hold never posted an "off" for the rig while the hand held PTT.
    for (const auto& m : rig.frame.postedOf<PttChanged>())
        EXPECT_TRUE(m.on);
}

TEST(CwPtt, StopReleasesEverythingAtOnce)
{
    KeyerRig rig(pttParams(25, 200));
    rig.keyer->sendText("TEST TEST", false);
    rig.clock.advanceBy(60ms);   // inside the first dash
    ASSERT_TRUE(rig.line.edgesOf('K').back().on);
    rig.keyer->stop();
    auto key = rig.line.edgesOf('K');
    auto ptt = rig.line.edgesOf('P');
    EXPECT_FALSE(key.back().on);
    EXPECT_EQ(key.back().ms, 60);
    EXPECT_FALSE(ptt.back().on);
    EXPECT_EQ(ptt.back().ms, 60);
    EXPECT_FALSE(rig.keyer->isSending());
    const auto edges = rig.line.edges().size();
    rig.clock.advanceBy(10s);
    EXPECT_EQ(rig.line.edges().size(), edges);
}

TEST(CwBeacon, RepeatsAtMostTwentyTimesThreeSecondsApart)
{
    KeyerRig rig;
    rig.keyer->sendText("E", true);
    EXPECT_EQ(rig.keyer->beaconRemaining(), 20);
    rig.clock.advanceBy(200ms);
    EXPECT_TRUE(rig.keyer->isSending());   // waiting counts as sending
    rig.clock.advanceBy(200s);
    EXPECT_EQ(rig.keyDowns(), 21);
    EXPECT_EQ(rig.keyer->beaconRemaining(), 0);
    auto key = rig.line.edgesOf('K');
    // E ends its letter space at 192 ms; the repeat starts 3 s later.
    EXPECT_EQ(key[2].ms, 192 + 3000);
    // Each repeat tells the main frame, for the rig's own keyer.
    EXPECT_EQ(rig.frame.postedOf<BeaconRepeated>().size(), 20u);
    EXPECT_FALSE(rig.keyer->isSending());
}

TEST(CwBeacon, EndingAndRestarting)
{
    KeyerRig rig;
    rig.keyer->sendText("E", true);
    rig.clock.advanceBy(4s);
    EXPECT_EQ(rig.keyDowns(), 2);
    rig.keyer->endBeacon();
    rig.clock.advanceBy(20s);
    EXPECT_EQ(rig.keyDowns(), 2);
    rig.keyer->restartBeacon();
    EXPECT_EQ(rig.keyer->beaconRemaining(), 20);
    rig.clock.advanceBy(1s);
    EXPECT_EQ(rig.keyDowns(), 3);
    rig.keyer->stop();
    EXPECT_EQ(rig.keyer->beaconRemaining(), 0);
    EXPECT_EQ(rig.keyer->beaconText(), "E");
}

TEST(CwKeyerText, EmptyAndOverlongTextsAreRefused)
{
    KeyerRig rig;
    EXPECT_FALSE(rig.keyer->queueText("", false));
    EXPECT_FALSE(rig.keyer->queueText(std::string(257, 'E'), false));
    EXPECT_TRUE(rig.keyer->queueText(std::string(256, 'E'), false));
}

TEST(CwKeyerText, BackspaceTakesBackACharacterNotYetStarted)
{
    KeyerRig rig;
    rig.keyer->sendCharacter('T');
    rig.keyer->sendCharacter('E');
    rig.keyer->sendCharacter('S');
    EXPECT_TRUE(rig.keyer->removeLast());
    EXPECT_TRUE(rig.keyer->removeLast());
    EXPECT_FALSE(rig.keyer->removeLast());   // T is sounding
    rig.clock.advanceBy(5s);
    EXPECT_EQ(rig.line.keyPeriods(), (Periods{144}));
}

TEST(CwProgress, TicksForEachElementAndAfterTheText)
{
    KeyerRig rig;
    rig.keyer->sendText("A", false);
    rig.clock.advanceBy(10s);
    // Two elements, then the ticks that keep a waiting type-ahead moving.
    EXPECT_EQ(rig.frame.postedOf<KeyerProgress>().size(), 2u + CwEngine::kTailTicks);
}

TEST(CwPaddles, SingleContactsAndSqueeze)
{
    KeyerRig rig;
    rig.keyer->setPaddles(true, false);   // dot
    rig.clock.advanceBy(10ms);
    rig.keyer->setPaddles(false, false);
    rig.clock.advanceBy(1s);
    EXPECT_EQ(rig.line.keyPeriods(), (Periods{48}));

    rig.line.clear();
    rig.keyer->setPaddles(true, true);    // squeeze: dot, dash, dot, ...
    rig.clock.advanceBy(std::chrono::milliseconds(48 + 48 + 144 + 48 + 48));
    rig.keyer->setPaddles(false, false);
    rig.clock.advanceBy(1s);
    EXPECT_EQ(rig.line.keyPeriods(), (Periods{48, 48, 144, 48, 48}));
}

TEST(CwPaddles, ElementMemoryAndReverse)
{
    KeyerRig rig;
    rig.keyer->setPaddles(false, true);   // dash
    rig.clock.advanceBy(20ms);
    rig.keyer->setPaddles(true, true);    // dot touched during the dash ...
    rig.clock.advanceBy(10ms);
    rig.keyer->setPaddles(false, false);  // ... and let go before it ends
    rig.clock.advanceBy(1s);
    EXPECT_EQ(rig.line.keyPeriods(), (Periods{144, 48, 48}));

    rig.line.clear();
    rig.keyer->setPaddleReverse(true);
    rig.keyer->setPaddles(true, false);   // bit 0 is now the dash
    rig.clock.advanceBy(10ms);
    rig.keyer->setPaddles(false, false);
    rig.clock.advanceBy(1s);
    EXPECT_EQ(rig.line.keyPeriods(), (Periods{144}));
}

TEST(CwPaddles, TouchStopsTheText)
{
    KeyerRig rig;
    rig.keyer->sendText("TTTT", true);
    rig.clock.advanceBy(10ms);
    rig.keyer->setPaddles(true, false);
    rig.clock.advanceBy(10ms);
    rig.keyer->setPaddles(false, false);
    rig.clock.advanceBy(30s);
    // The sounding T ends, one dot follows, the rest of the text and the beacon are gone.
    EXPECT_EQ(rig.line.keyPeriods(), (Periods{144, 48, 48}));
    EXPECT_EQ(rig.keyer->beaconRemaining(), 0);
}

// A version 2.0 keyer forms the elements itself.
struct FakeCwDevice : CwDevice {
    std::vector<std::string> calls;
    void sendCode(std::uint8_t code) override { calls.push_back("code " + std::to_string(code)); }
    void clearBuffer() override { calls.push_back("clear"); }
    void setDevicePtt(bool on) override { calls.push_back(on ? "ptt on" : "ptt off"); }
};

TEST(CwDeviceTiming, CharactersGoOneAtATimeAsTheBufferEmpties)
{
    FakeCwDevice device;
    KeyerRig rig;
    rig.keyer->setDevice(&device);
    device.calls.clear();
    rig.keyer->sendText("A B", false);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"code 96"}));
    rig.keyer->deviceState(5);                 // busy
    rig.keyer->deviceState(1);                 // nearly empty: the blank goes
    rig.keyer->deviceState(15);                // empty: B goes
    EXPECT_EQ(device.calls, (std::vector<std::string>{"code 96", "code 128", "code 136"}));
    EXPECT_TRUE(rig.keyer->isSending());
    for (int i = 0; i < CwEngine::kReportsPerCharacter; ++i)
        rig.keyer->deviceState(15);
    EXPECT_FALSE(rig.keyer->isSending());
    EXPECT_EQ(rig.frame.postedOf<KeyerProgress>().size(), 1u);
    // The next text clears the device's buffer first.
    device.calls.clear();
    rig.keyer->sendText("E", false);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"clear", "code 64"}));
    rig.keyer->stop();
    EXPECT_EQ(device.calls.back(), "ptt off");
    EXPECT_EQ(device.calls[device.calls.size() - 2], "clear");
    EXPECT_TRUE(rig.line.edges().empty());     // the host lines stay untouched
}

TEST(CwDeviceTiming, BusyCountsRelayAndKeepCounting)
{
    FakeCwDevice device;
    KeyerRig rig;
    rig.keyer->setDevice(&device);
    rig.keyer->sendText("~AR", false);
    for (int i = 0; i < 6; ++i)
        rig.keyer->deviceState(8);             // busy all along: nothing more goes
    EXPECT_EQ(device.calls.back(), "code 255");   // the join code was handed over first
    EXPECT_EQ(rig.frame.postedOf<KeyerProgress>().size(), 2u);
    EXPECT_TRUE(rig.frame.postedOf<KeyerProgress>()[0].busy);
    EXPECT_TRUE(rig.keyer->removeLast());      // R taken back
    rig.keyer->deviceState(0);
    EXPECT_EQ(device.calls.back(), "code 96");
}

} // namespace
} // namespace hanto::test
