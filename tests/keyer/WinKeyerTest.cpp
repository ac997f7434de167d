// A WinKeyer on a pseudo-terminal, driven through the program's keyer
// station as the settings choose it: the opening sequence and the version,
// the settings it is given, text under its flow control with the echo as
// progress (the console's type-ahead keeps pace with it), stop, the knob, the
// paddle, host close, a device that vanishes or never answers, and bytes of
// any kind from the line. The reader's byte sorting is tested on its own.
#include "FakeHid.h"
#include "ManualCwClock.h"
#include "QueueSink.h"
#include "SimulatedWinKeyer.h"
#include "TempDir.h"
#include "keyer/KeyerStation.h"
#include "keyer/WinKeyer.h"
#include "keyer/WinKeyerReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace std::chrono_literals;

namespace hanto::test {
namespace {

constexpr auto kWait = 10s;   // only ever reached when something is wrong

sim::WinKeyerOptions fastChip()
{
    sim::WinKeyerOptions o;
    o.timeScale = 0.05;   // a character in a few milliseconds
    return o;
}

// The program's keyer station, with the main frame's queue run on this
// thread as the GUI thread would.
struct StationRig {
    ManualCwClock clock;
    QueueSink frame;
    std::unique_ptr<KeyerStation> station;
    std::vector<std::string> messages;
    std::vector<int> knobs;
    int relayTicks = 0;
    std::function<void()> onRelay;

    StationRig()
    {
        station = std::make_unique<KeyerStation>(frame, clock, std::make_unique<FakeHidBackend>());
        station->setWinKeyerTiming({.settle = 20ms, .answer = 1000ms, .poll = 2ms});
        station->onDeviceEvent = [this](KeyerStation::DeviceEvent e, int v, const std::string& text) {
            if (e == KeyerStation::DeviceEvent::Message)
                messages.push_back(text);
            if (e == KeyerStation::DeviceEvent::SpeedKnob)
                knobs.push_back(v);
        };
        clock.settle();
    }
    ~StationRig()
    {
        station.reset();
        pump();
    }
    // Runs what reached the main frame: tasks, and the keyer's ticks.
    void pump()
    {
        while (auto e = frame.queue.tryPop()) {
            if (auto* task = std::get_if<GuiTask>(&*e)) {
                task->run();
            } else if (std::holds_alternative<KeyerProgress>(*e)) {
                ++relayTicks;
                if (onRelay)
                    onRelay();
            }
        }
    }
    bool until(const std::function<bool()>& done, std::chrono::milliseconds timeout = kWait)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            pump();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(1ms);
        }
    }
    // Keeps pumping for a while, for what must not happen.
    void idleFor(std::chrono::milliseconds d)
    {
        until([] { return false; }, d);
    }
    bool open(const std::string& device)
    {
        station->choosePort(std::string(KeyerStation::kWinKeyerPrefix) + device);
        return until([this] {
            auto* wk = station->winKeyer();
            return wk && wk->state() == WinKeyer::State::Open;
        });
    }
};

std::string bytes(std::initializer_list<int> list)
{
    std::string out;
    for (int b : list)
        out.push_back(static_cast<char>(b));
    return out;
}

TEST(WinKeyer, OpensWithNullsEchoTestAndHostOpenAndTakesTheSettings)
{
    sim::SimulatedWinKeyer chip(fastChip());
    StationRig rig;
    CwParams p;
    ASSERT_TRUE(p.setWpm(32));
    ASSERT_TRUE(p.setWeightDot(1.2));
    ASSERT_TRUE(p.setWeightDash(4.0));
    p.pttEnabled = true;
    ASSERT_TRUE(p.setPttLead(30));
    ASSERT_TRUE(p.setPttHold(200));
    p.sideTone = true;
    ASSERT_TRUE(p.setSideToneHz(800));
    rig.station->setParams(p);
    ASSERT_TRUE(rig.open(chip.devicePath()));

    EXPECT_EQ(chip.received().substr(0, 8), bytes({0x13, 0x13, 0x13, 0x00, 0x04, 0x55, 0x00, 0x02}));
    EXPECT_TRUE(chip.hostOpen());
    EXPECT_EQ(rig.station->winKeyer()->version(), 31);
    ASSERT_TRUE(chip.waitFor([&] { return chip.speed() == 32; }, kWait));
    EXPECT_EQ(chip.weighting(), 60);
    EXPECT_EQ(chip.ditDahRatio(), 56);   // 4.0 / 1.2 against 3
    EXPECT_EQ(chip.pttLead(), 3);
    EXPECT_EQ(chip.pttTail(), 20);
    EXPECT_EQ(chip.sideTone(), 5);       // 4000 / 5 = 800 Hz
    EXPECT_EQ(chip.pinConfig(), 0x07);   // key on output 1, PTT, side tone
    EXPECT_EQ(chip.mode() & 0x04, 0x04); // serial echo
    EXPECT_EQ(chip.knobMin(), WinKeyer::kKnobMinWpm);
    EXPECT_EQ(chip.knobRange(), WinKeyer::kKnobRange);
    rig.pump();
    EXPECT_EQ(rig.station->keyerStatus(), "キーヤー: WinKeyer v31 接続中");
    EXPECT_TRUE(rig.messages.empty());

    // A speed from the program, and settings applied later, go at once.
    rig.station->setSpeed(40);
    EXPECT_TRUE(chip.waitFor([&] { return chip.speed() == 40; }, kWait));
    p.setWpm(22);
    p.pttEnabled = false;
    rig.station->setParams(p);
    EXPECT_TRUE(chip.waitFor([&] { return chip.speed() == 22 && chip.pinConfig() == 0x06; }, kWait));
    EXPECT_EQ(chip.pttLead(), 0);
}

TEST(WinKeyer, TextGoesOutAheadOfTheEchoAndTheEchoTicks)
{
    sim::SimulatedWinKeyer chip(fastChip());
    StationRig rig;
    ASSERT_TRUE(rig.open(chip.devicePath()));
    rig.station->sendText("CQ TEST DE JA1ZZZ", false);
    ASSERT_TRUE(rig.until([&] { return chip.sent() == "CQ TEST DE JA1ZZZ" && !rig.station->isSending(); }));
    // Never more than the few characters the program hands ahead.
    EXPECT_LE(chip.mostBuffered(), static_cast<std::size_t>(WinKeyer::kAhead));
    // Three ticks for every character on the air.
    EXPECT_EQ(rig.relayTicks, CwEngine::kTicksPerEcho * 17);
    // Lower case goes as upper case; kana and the join are not sent.
    rig.station->sendText("tu~sk\xB1", false);
    ASSERT_TRUE(rig.until([&] { return chip.sent() == "CQ TEST DE JA1ZZZTUSK" && !rig.station->isSending(); }));
}

TEST(WinKeyer, TheEchoDrivesTheTypeAhead)
{
    // The console's type-ahead hands over one character of the callsign at
    // every third tick; the echo keeps it going until the callsign is out.
    sim::SimulatedWinKeyer chip(fastChip());
    StationRig rig;
    ASSERT_TRUE(rig.open(chip.devicePath()));
    const std::string call = "JA1ZZZ";
    std::size_t next = 0;
    rig.onRelay = [&] {
        if (rig.relayTicks % 3 == 0 && next < call.size())
            rig.station->sendCharacter(call[next++]);
    };
    rig.station->sendText("5NN ", false);
    ASSERT_TRUE(rig.until([&] { return chip.sent() == "5NN JA1ZZZ"; }));
    EXPECT_EQ(next, call.size());
}

TEST(WinKeyer, NoTextGoesWhileTheKeyerSaysXoff)
{
    sim::SimulatedWinKeyer chip(fastChip());
    StationRig rig;
    ASSERT_TRUE(rig.open(chip.devicePath()));
    chip.holdXoff(true);
    ASSERT_TRUE(rig.until([&] { return rig.station->winKeyer()->status().xoff; }));
    chip.clearReceived();
    rig.station->sendText("PARIS", false);
    rig.idleFor(300ms);
    EXPECT_EQ(chip.received().find('P'), std::string::npos);
    EXPECT_TRUE(chip.sent().empty());
    EXPECT_TRUE(rig.station->isSending());
    chip.holdXoff(false);
    ASSERT_TRUE(rig.until([&] { return chip.sent() == "PARIS" && !rig.station->isSending(); }));
    EXPECT_EQ(chip.textWhileXoff(), 0);
}

TEST(WinKeyer, StopClearsTheKeyersBuffer)
{
    sim::WinKeyerOptions o;
    o.timeScale = 0.5;
    sim::SimulatedWinKeyer chip(o);
    StationRig rig;
    ASSERT_TRUE(rig.open(chip.devicePath()));
    rig.station->setSpeed(50);
    rig.station->sendText("CQ CQ CQ TEST DE JA1ZZZ JA1ZZZ TEST", false);
    ASSERT_TRUE(rig.until([&] { return chip.sent().size() >= 2; }));
    rig.station->stop();
    EXPECT_FALSE(rig.station->isSending());
    ASSERT_TRUE(chip.waitFor([&] { return chip.clears() >= 1; }, kWait));
    const std::size_t sent = chip.sent().size();
    rig.idleFor(300ms);
    EXPECT_EQ(chip.sent().size(), sent);
    EXPECT_LT(sent, 10u);
    EXPECT_EQ(chip.buffered(), 0u);
}

TEST(WinKeyer, TheKnobSetsTheSpeedOnceHoweverFastItTurns)
{
    sim::SimulatedWinKeyer chip(fastChip());
    StationRig rig;
    ASSERT_TRUE(rig.open(chip.devicePath()));
    chip.turnKnob(22);
    ASSERT_TRUE(rig.until([&] { return !rig.knobs.empty(); }));
    EXPECT_EQ(rig.knobs.back(), WinKeyer::kKnobMinWpm + 22);
    // A knob turned fast leaves at most one report waiting for the GUI,
    // carrying the last position.
    for (int i = 0; i < 200; ++i)
        chip.turnKnob(i % 40);
    chip.turnKnob(30);
    ASSERT_TRUE(rig.until([&] { return rig.knobs.back() == WinKeyer::kKnobMinWpm + 30; }));
    EXPECT_LT(rig.knobs.size(), 100u);
}

TEST(WinKeyer, ThePaddleEndsTheTextAndShows)
{
    sim::WinKeyerOptions o;
    o.timeScale = 0.5;
    sim::SimulatedWinKeyer chip(o);
    StationRig rig;
    ASSERT_TRUE(rig.open(chip.devicePath()));
    rig.station->setSpeed(50);
    rig.station->sendText("CQ CQ CQ TEST", true);
    ASSERT_TRUE(rig.until([&] { return !chip.sent().empty(); }));
    chip.paddle(true);
    ASSERT_TRUE(rig.until([&] { return !rig.station->isSending(); }));
    EXPECT_EQ(rig.station->beaconRemaining(), 0);
    ASSERT_TRUE(rig.until([&] { return rig.station->keyerStatus() == "キーヤー: WinKeyer v31 接続中 (パドル操作中)"; }));
    chip.paddle(false);
    ASSERT_TRUE(rig.until([&] { return rig.station->keyerStatus() == "キーヤー: WinKeyer v31 接続中"; }));
    // And the next text goes as usual.
    rig.station->sendText("TU", false);
    ASSERT_TRUE(rig.until([&] {
        const std::string s = chip.sent();
        return s.size() > 2 && s.substr(s.size() - 2) == "TU" && !rig.station->isSending();
    }));
}

TEST(WinKeyer, HostCloseAtTheEndAndWhenThePortChanges)
{
    sim::SimulatedWinKeyer chip(fastChip());
    {
        StationRig rig;
        ASSERT_TRUE(rig.open(chip.devicePath()));
        rig.station->choosePort(KeyerStation::kUsbPort);
        EXPECT_FALSE(rig.station->winKeyer());
        EXPECT_TRUE(chip.waitFor([&] { return chip.hostCloses() == 1; }, kWait));
        EXPECT_FALSE(chip.hostOpen());
        ASSERT_TRUE(rig.open(chip.devicePath()));
        EXPECT_EQ(chip.hostOpens(), 2);
    }
    EXPECT_TRUE(chip.waitFor([&] { return chip.hostCloses() == 2; }, kWait));
    EXPECT_FALSE(chip.hostOpen());
    EXPECT_EQ(chip.received().substr(chip.received().size() - 2), bytes({0x00, 0x03}));
}

TEST(WinKeyer, AVanishedKeyerIsToldOnceAndOpensAgainWhenChosenAgain)
{
    TempDir dir;
    const std::string link = (dir.path() / "ttyWK").string();
    auto chip = std::make_unique<sim::SimulatedWinKeyer>(fastChip());
    std::filesystem::create_symlink(chip->devicePath(), link);
    StationRig rig;
    ASSERT_TRUE(rig.open(link));
    rig.station->sendText("CQ CQ CQ CQ CQ CQ CQ CQ", false);
    ASSERT_TRUE(rig.until([&] { return !chip->sent().empty(); }));
    chip->hangUp();
    ASSERT_TRUE(rig.until([&] { return !rig.messages.empty() && !rig.station->isSending(); }));
    rig.idleFor(200ms);
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(rig.messages[0], "WinKeyer: " + link + " との接続が切れました");
    EXPECT_EQ(rig.station->keyerStatus(), "キーヤー: WinKeyer 切断");
    // Text for a keyer that is gone is dropped, not left waiting.
    rig.station->sendText("TEST", false);
    EXPECT_FALSE(rig.station->isSending());

    // The cable back in (the same name), and the port chosen again.
    chip = std::make_unique<sim::SimulatedWinKeyer>(fastChip());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(chip->devicePath(), link);
    ASSERT_TRUE(rig.open(link));
    rig.station->sendText("TEST", false);
    ASSERT_TRUE(rig.until([&] { return chip->sent() == "TEST"; }));
    EXPECT_EQ(rig.messages.size(), 1u);
}

TEST(WinKeyer, ASilentOrMissingDeviceIsToldOnce)
{
    const struct {
        const char* name;
        bool silent;
        const char* status;
        const char* message;
    } cases[] = {
        {"silent", true, "キーヤー: WinKeyer 応答なし", " から応答がありません"},
        {"missing", false, "キーヤー: WinKeyer ポートを開けません", " を開けません ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimulatedWinKeyer chip(fastChip());
        chip.setSilent(c.silent);
        const std::string device = c.silent ? chip.devicePath() : "/nonexistent/ttyWK";
        StationRig rig;
        rig.station->choosePort(std::string(KeyerStation::kWinKeyerPrefix) + device);
        ASSERT_TRUE(rig.until([&] { return !rig.messages.empty(); }));
        rig.idleFor(100ms);
        ASSERT_EQ(rig.messages.size(), 1u);
        EXPECT_EQ(rig.messages[0].rfind("WinKeyer: " + device + c.message, 0), 0u) << rig.messages[0];
        EXPECT_EQ(rig.station->keyerStatus(), c.status);
        rig.station->sendText("TEST", false);
        EXPECT_FALSE(rig.station->isSending());
    }
}

TEST(WinKeyer, GarbageAndFloodsFromTheLineAreSurvived)
{
    sim::SimulatedWinKeyer chip(fastChip());
    // Garbage before the echo test is answered does not stop the opening.
    chip.sendRaw(bytes({0x41, 0xFF, 0xE3, 0x07, 0x00, 0x55 - 1, 0x7F}));
    StationRig rig;
    ASSERT_TRUE(rig.open(chip.devicePath()));
    // A flood of every kind of byte while open: knob bytes, status bytes,
    // echoes of nothing, bytes no WinKeyer sends.
    std::mt19937 random(7);
    std::string flood;
    for (int i = 0; i < 60000; ++i)
        flood.push_back(static_cast<char>(random() & 0xFF));
    flood.push_back(static_cast<char>(0xC0));   // and then a plain idle status
    chip.sendRaw(flood);
    rig.idleFor(300ms);
    // What waits for the GUI stays small whatever came.
    EXPECT_LT(rig.frame.queue.size(), 8u);
    rig.station->stop();
    rig.station->sendText("TU", false);
    ASSERT_TRUE(rig.until([&] {
        const std::string s = chip.sent();
        return s.size() >= 2 && s.substr(s.size() - 2) == "TU" && !rig.station->isSending();
    }));
}

// ---- the WinKeyer on a scripted line ----------------------------------------------------------

// A serial line whose far end the test plays: it answers the echo test and
// host open, records what is written and hands out what the test queues.
class ScriptedPort : public SerialPort {
public:
    bool write(std::string_view b) override
    {
        std::lock_guard lock(mutex_);
        written_.append(b);
        if (b.size() >= 3 && b[0] == 0 && b[1] == 4 && b[2] == 0x55)
            incoming_.push_back(0x55);
        if (b.size() >= 2 && b[0] == 0 && b[1] == 2)
            incoming_.push_back(31);
        return true;
    }
    std::string read(std::chrono::milliseconds wait) override
    {
        std::this_thread::sleep_for(std::min(wait, std::chrono::milliseconds(1)));
        std::lock_guard lock(mutex_);
        std::string out;
        out.swap(incoming_);
        return out;
    }
    int bytesWaiting() override { return 0; }
    bool setDtr(bool) override { return true; }
    bool setRts(bool) override { return true; }
    bool failed() const override { return false; }
    std::string errorText() const override { return {}; }

    void push(std::string_view b)
    {
        std::lock_guard lock(mutex_);
        incoming_.append(b);
    }
    std::string written() const
    {
        std::lock_guard lock(mutex_);
        return written_;
    }

private:
    mutable std::mutex mutex_;
    std::string written_;
    std::string incoming_;
};

struct StatusLog : WinKeyer::Listener {
    std::mutex mutex;
    std::vector<bool> busy;
    std::atomic<bool> open{false};
    void winKeyerOpened(int) override { open = true; }
    void winKeyerStatus(const WinKeyerStatus& s) override
    {
        std::lock_guard lock(mutex);
        busy.push_back(s.busy);
    }
    std::vector<bool> seen()
    {
        std::lock_guard lock(mutex);
        return busy;
    }
};

TEST(WinKeyerIdle, AnIdleStatusOlderThanTheLastCharacterDoesNotEndTheText)
{
    auto owned = std::make_unique<ScriptedPort>();
    ScriptedPort* port = owned.get();
    StatusLog log;
    WinKeyer wk(
        log,
        [&owned](const std::string&, int, std::string&) -> std::unique_ptr<SerialPort> { return std::move(owned); },
        {.settle = 0ms, .answer = 1000ms, .poll = 1ms});
    wk.open("scripted");
    ASSERT_TRUE(eventually([&] { return log.open.load(); }));
    ASSERT_EQ(wk.sendCharacter('E'), 1);
    ASSERT_TRUE(eventually([&] { return port->written().back() == 'E'; }));
    // The chip went idle before it read the E: the status says nothing about it.
    port->push(bytes({0xC0}));
    ASSERT_TRUE(eventually([&] { return log.seen().size() == 1; }));
    EXPECT_TRUE(log.seen()[0]);
    // The WinKeyer asks: a marker and a status request after the E.
    std::string w;
    ASSERT_TRUE(eventually([&] {
        w = port->written();
        return w.size() >= 4 && w.substr(w.size() - 4, 2) == bytes({0x00, 0x04}) && w.back() == 0x15;
    }));
    const char marker = w[w.size() - 2];
    EXPECT_GT(marker, 0);
    EXPECT_LT(marker, 0x20);
    // The chip reads the E and goes busy, answers the marker and the request
    // (busy), sends the E, goes idle: now that counts.
    port->push(bytes({0xC4}) + marker + bytes({0xC4}) + "E" + bytes({0xC0}));
    ASSERT_TRUE(eventually([&] { return log.seen().size() == 4; }));
    EXPECT_EQ(log.seen(), (std::vector<bool>{true, true, true, false}));
    wk.close();
}

// ---- the reader on its own ----------------------------------------------------------------

struct ReaderEvents : WinKeyerReader::Sink {
    std::string log;
    void status(const WinKeyerStatus& s) override
    {
        log += "S";
        log += s.xoff ? 'x' : '-';
        log += s.breakIn ? 'b' : '-';
        log += s.busy ? 'B' : '-';
        log += ' ';
    }
    void knob(int v) override { log += "K" + std::to_string(v) + " "; }
    void echoed(char c) override { log += std::string("E") + c + " "; }
    void echoTest() override { log += "T "; }
    void marker(std::uint8_t v) override { log += "M" + std::to_string(v) + " "; }
    void version(int v) override { log += "V" + std::to_string(v) + " "; }
};

TEST(WinKeyerReader, SortsEveryByte)
{
    const struct {
        const char* name;
        int await;   // 0 nothing, 1 the echo test (0x55), 2 the version
        std::string input;
        const char* events;
    } cases[] = {
        {"echoes", 0, "CQ", "EC EQ "},
        {"every status", 0, bytes({0xC4, 0xC4, 0xC5, 0xC0, 0xC2}), "S--B S--B Sx-B S--- S-b- "},
        {"knob changes only", 0, bytes({0x80 | 12, 0x80 | 12, 0x80 | 13}), "K12 K13 "},
        {"no such bytes", 0, bytes({0xE0, 0xFF, 0xF7}), ""},
        {"echo test among garbage", 1, bytes({0x41, 0xC4, 0x55, 0x55}), "S--B T EU "},
        {"version after garbage", 2, bytes({0x00, 0x05, 0x17, 0x41}), "V23 EA "},
        {"version besides a status", 2, bytes({0xC0, 0x1F}), "S--- V31 "},
        {"markers below 0x20", 0, bytes({0x01, 0x41, 0x1F, 0x00}), "M1 EA M31 M0 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WinKeyerReader reader;
        ReaderEvents events;
        if (c.await == 1)
            reader.awaitEcho(0x55);
        else if (c.await == 2)
            reader.awaitVersion();
        // Whole, and a byte at a time, alike.
        reader.feed(c.input, events);
        EXPECT_EQ(events.log, c.events);
        WinKeyerReader single;
        ReaderEvents one;
        if (c.await == 1)
            single.awaitEcho(0x55);
        else if (c.await == 2)
            single.awaitVersion();
        for (char b : c.input)
            single.feed(std::string_view(&b, 1), one);
        EXPECT_EQ(one.log, c.events);
    }
}

TEST(WinKeyerParameters, TheSettingsAsTheChipTakesThem)
{
    CwParams p;
    const std::string d = WinKeyer::parameterBytes(p);
    // Defaults: 25 WPM, no PTT, no side tone.
    EXPECT_EQ(d, bytes({0x0E, 0x04, 0x09, 0x04, 0x01, 5, 0x02, 25, 0x03, 50, 0x17, 50, 0x04, 0, 0, 0x05,
                        WinKeyer::kKnobMinWpm, WinKeyer::kKnobRange, 0}));
    p.paddleReverse = true;
    p.pttEnabled = true;
    ASSERT_TRUE(p.setPttHold(500));   // hand-edited: beyond the chip's byte it is cut
    ASSERT_TRUE(p.setSideToneHz(100));
    const std::string r = WinKeyer::parameterBytes(p);
    EXPECT_EQ(r[1], 0x0C);                 // paddles swapped
    EXPECT_EQ(r[3], 0x05);                 // PTT on
    EXPECT_EQ(r[5], 10);                   // the lowest side tone step
    EXPECT_EQ(static_cast<unsigned char>(r[14]), 50);   // 500 ms tail
}

} // namespace
} // namespace hanto::test
