// Keying through the main frame with the real keyer on a clock the test moves:
// the console's type-ahead runs on the keyer's own progress ticks, memories go
// out with their macros expanded, and the keying board shows and drives it.
#include "ManualCwClock.h"
#include "Station.h"

#include "keyer/CwKeyer.h"
#include "keyer/ElementString.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace hanto::test {
namespace {

const char* kIni =
    "[Profile]\r\nCallsign=JA1ZZZ\r\nProv=10\r\nCity=10001\r\n"
    "[CwMsgMemoryA]\r\nFn01=CQ TEST $M\r\nFn02=$C 5NN$X\r\nFn03=TU $M\r\n";

// The key-down and key-up lengths an element string gives at 25 WPM.
std::vector<long long> periodsOf(const std::string& elements)
{
    std::vector<long long> out;
    for (char s : elements) {
        if (s == '.' || s == '-') {
            out.push_back(s == '.' ? 48 : 144);
            out.push_back(48);
        } else if (!out.empty()) {
            out.back() += s == ',' ? 96 : 288;
        }
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

int elementCount(const std::string& elements)
{
    int n = 0;
    for (char s : elements)
        n += s == '.' || s == '-';
    return n;
}

class Keying : public ::testing::Test {
protected:
    Keying() : station(kIni)
    {
        station.start();
        keyer = std::make_unique<CwKeyer>(clock, line, station.frame);
        station.frame->attachKeyer(keyer.get());
        clock.settle();
    }
    ~Keying() override
    {
        station.frame->attachKeyer(nullptr);
        keyer.reset();
    }
    // Time passes as it would: the keyer keys, the GUI thread handles what it posted.
    void run(std::chrono::milliseconds span)
    {
        for (auto t = 0ms; t < span; t += 10ms) {
            clock.advanceBy(10ms);
            station.process();
        }
    }
    int keyDowns() const
    {
        int n = 0;
        for (const auto& e : line.edgesOf('K'))
            n += e.on;
        return n;
    }

    Station station;
    ManualCwClock clock;
    RecordingKeyLine line{clock};
    std::unique_ptr<CwKeyer> keyer;
    MorseTable table;
};

TEST_F(Keying, TypeAheadCompletesFromTheKeyersProgress)
{
    ConsoleWindow& console = station.console();
    station.type("JA1");
    station.press(key(Key::Enter));
    EXPECT_TRUE(console.typeAheadArmed());
    run(300ms);
    station.type("ABC");   // the rest of the callsign, typed while it goes out
    run(10s);
    EXPECT_FALSE(console.typeAheadArmed());
    EXPECT_EQ(console.focus(), ConsoleField::ReceivedNumber);
    EXPECT_EQ(station.frame->keyingBoard().text(), "JA1ABC 5NNAOM ");
    EXPECT_EQ(keyDowns(), elementCount(buildElements("JA1ABC 5NNAOM", table)));
    EXPECT_FALSE(keyer->isSending());
}

TEST_F(Keying, FunctionKeySendsTheExpandedMemoryWithExactTiming)
{
    station.press(key(Key::F1));
    run(15s);
    EXPECT_EQ(line.keyPeriods(), periodsOf(buildElements("CQ TEST JA1ZZZ", table)));
    EXPECT_EQ(station.frame->keyingBoard().text(), "CQ TEST JA1ZZZ ");
}

TEST_F(Keying, EscapeInTheConsoleStopsTheKeyerAtOnce)
{
    station.press(key(Key::F1));
    run(500ms);
    ASSERT_TRUE(keyer->isSending());
    station.press(key(Key::Escape));
    EXPECT_FALSE(keyer->isSending());
    const auto edges = line.edges().size();
    EXPECT_FALSE(line.edgesOf('K').back().on);
    run(5s);
    EXPECT_EQ(line.edges().size(), edges);
}

TEST_F(Keying, ConsoleSpeedKeysReachTheKeyerAndTheBoard)
{
    station.press(letter('Q', false, true));
    station.process();
    EXPECT_EQ(keyer->speed(), 26);
    station.press(letter('S', false, true));
    station.press(letter('S', false, true));
    station.process();
    EXPECT_EQ(keyer->speed(), 24);
    EXPECT_EQ(station.frame->keyingBoard().status(), "WPM=24, Rvs=0, Beacon=0, KORIN=0.0");
}

TEST_F(Keying, RepeatingCqIsTheKeyersBeacon)
{
    station.press(letter('Z', false, true));
    run(100ms);
    EXPECT_EQ(keyer->beaconRemaining(), 20);
    run(20s);
    EXPECT_LT(keyer->beaconRemaining(), 20);
    // Each repeat is offered to a radio's own keyer as well.
    EXPECT_GE(station.rig.keyerTextsSent, 1);
    station.press(key(Key::Escape));
    EXPECT_EQ(keyer->beaconRemaining(), 0);
    EXPECT_FALSE(keyer->isSending());
}

// ---- the keying board ----------------------------------------------------------------

TEST_F(Keying, BoardSendsWhatIsTypedAndTakesBackWhatHasNotStarted)
{
    KeyingBoard& board = station.frame->keyingBoard();
    board.typed('T');
    board.typed('E');
    board.typed('S');
    board.backspace();
    EXPECT_EQ(board.text(), "TE");
    run(3s);
    EXPECT_EQ(line.keyPeriods(), periodsOf(buildElements("TE", table)));
    EXPECT_EQ(board.text(), "TE");
}

TEST_F(Keying, BoardKeys)
{
    KeyingBoard& board = station.frame->keyingBoard();
    EXPECT_TRUE(board.keyPress(letter('Q', false, true)));
    station.process();
    EXPECT_EQ(keyer->speed(), 26);
    // The rig's own keyer follows the board's speed.
    EXPECT_TRUE(board.keyPress(letter('S', false, true)));
    station.process();
    ASSERT_FALSE(station.rig.keyerSpeeds.empty());
    EXPECT_EQ(station.rig.keyerSpeeds.back(), 25);

    board.typed('E');
    EXPECT_TRUE(board.keyPress(letter('W', false, true)));
    EXPECT_EQ(board.text(), "");

    // F-keys are the message memories.
    EXPECT_TRUE(board.keyPress(key(Key::F1)));
    station.process();
    EXPECT_EQ(board.text(), "CQ TEST JA1ZZZ ");

    // Ctrl+Alt+K goes to the console's callsign.
    EXPECT_TRUE(board.keyPress(letter('K', false, true, true)));
    station.process();
    EXPECT_EQ(station.frame->activeWindow(), 0);
    EXPECT_FALSE(board.keyPress(key(Key::Enter)));   // the keys every window shares
    EXPECT_TRUE(station.frame->assistantKey(KeyingBoard::kWindowNumber, letter('7', false, true)));
    EXPECT_FALSE(station.frame->window(7).visible);
}

TEST_F(Keying, BoardBeaconStopsOnTypingAndRestartsWithCtrlZ)
{
    KeyingBoard& board = station.frame->keyingBoard();
    board.send("VVV", true);
    EXPECT_EQ(board.status(), "WPM=25, Rvs=0, Beacon=20, KORIN=0.0");
    board.typed('E');
    station.process();
    EXPECT_EQ(keyer->beaconRemaining(), 0);
    EXPECT_GE(station.rig.keyerTextClears, 1);   // the rig's keyer gets an empty text
    EXPECT_TRUE(board.keyPress(letter('Z', false, true)));
    EXPECT_EQ(keyer->beaconRemaining(), 20);
}

TEST_F(Keying, BoardFieldIsClearedOnceItGrowsPastItsLimit)
{
    KeyingBoard& board = station.frame->keyingBoard();
    const std::string chunk(100, 'E');
    board.send(chunk, false);
    board.send(chunk, false);
    board.send(chunk, false);
    EXPECT_EQ(board.text().size(), 303u);
    board.send("K", false);
    EXPECT_EQ(board.text(), "K ");
    keyer->stop();
}

TEST_F(Keying, BoardWritesTheSpeedBackAtClose)
{
    keyer->setSpeed(33);
    station.frame->destroy();
    EXPECT_EQ(station.settings.getInt("CwParam", "WPM", 0), 33);
}

} // namespace
} // namespace hanto::test
