// Voice memories in virtual time: PTT around the playback, the 50 ms stop
// check, the CQ repeat 2,500 ms after a playback ends, the missing file.
#include "FakeHid.h"
#include "ManualCwClock.h"
#include "Station.h"

#include "keyer/VoicePlayback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

using namespace std::chrono_literals;

namespace hanto::test {
namespace {

// Plays for `length` of the test's clock; files must exist.
class FakeAudio : public AudioOut {
public:
    explicit FakeAudio(const CwClock& clock) : clock_(clock) {}
    bool available() const override { return true; }
    void setToneFrequency(int) override {}
    void setTone(bool) override {}
    bool startPlayback(const std::filesystem::path& file) override
    {
        if (!std::filesystem::exists(file))
            return false;
        until_ = (clock_.now() + length).count();
        ++starts;
        return true;
    }
    bool playing() const override { return clock_.now().count() < until_; }
    void stopPlayback() override { until_ = 0; }

    std::chrono::milliseconds length = 3000ms;
    std::atomic<int> starts{0};

private:
    const CwClock& clock_;
    std::atomic<long long> until_{0};
};

class Voice : public ::testing::Test {
protected:
    Voice() : station("[Console]\r\ndefault=1,1,3\r\nop=OP1\r\n")
    {
        station.start();
        station.frame->attachVoice(&voice);
        std::filesystem::create_directories(station.dir / "wav");
    }
    ~Voice() override
    {
        voice.stop();
        clock.advanceBy(100ms, [this] { return !voice.isPlaying(); });
        station.frame->attachVoice(nullptr);
    }
    void record(const char* name) { std::ofstream(station.dir / "wav" / name) << "RIFF"; }
    auto stopped() { return [this] { return !voice.isPlaying(); }; }
    // Lets the worker's posts arrive and handles them.
    void handle(std::size_t expectedPtt)
    {
        eventually([&] {
            station.process();
            return station.rig.pttChanges.size() >= expectedPtt;
        });
    }

    Station station;
    ManualCwClock clock;
    FakeAudio audio{clock};
    VoicePlayback voice{audio, *station.frame, clock};
};

TEST_F(Voice, PttAroundThePlaybackAndTheCqRepeat)
{
    record("OP1_f1cq.wav");
    station.press(letter('Z', false, true));   // CQ repeat in SSB
    ASSERT_TRUE(station.console().repeating());
    clock.settle();
    handle(1);
    EXPECT_EQ(station.rig.pttChanges, std::vector<bool>{true});
    EXPECT_EQ(station.keyer.pttChanges, std::vector<bool>{true});
    clock.advanceBy(2950ms);
    station.process();
    EXPECT_TRUE(voice.isPlaying());
    clock.advanceBy(50ms, stopped());
    handle(2);
    EXPECT_EQ(station.rig.pttChanges, (std::vector<bool>{true, false}));
    // The console's repeat timer: 2,500 ms, then the same message again.
    ASSERT_TRUE(eventually([&] {
        station.process();
        return station.host.timers.count({ConsoleWindow::kRepeatTimer, &station.console()}) == 1;
    }));
    EXPECT_EQ(station.host.timers.at({ConsoleWindow::kRepeatTimer, &station.console()}), 2500);
    station.host.fireTimer(ConsoleWindow::kRepeatTimer);
    clock.settle();
    handle(3);
    EXPECT_EQ(audio.starts, 2);
    EXPECT_EQ(station.rig.pttChanges.back(), true);
}

TEST_F(Voice, AMemoryKeyStopsTheRepeatWithinFiftyMilliseconds)
{
    record("OP1_f1cq.wav");
    station.press(letter('Z', false, true));
    clock.settle();
    handle(1);
    clock.advanceBy(1000ms);
    station.press(key(Key::F2));   // any memory key ends the repeat
    EXPECT_FALSE(station.console().repeating());
    clock.advanceBy(50ms, stopped());
    // The stop releases the rig's PTT at once; the worker's own "off" follows.
    handle(3);
    EXPECT_EQ(station.keyer.pttChanges, (std::vector<bool>{true, false}));
    EXPECT_FALSE(station.rig.pttChanges.back());
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(station.host.timers.count({ConsoleWindow::kRepeatTimer, &station.console()}), 0u);
}

TEST_F(Voice, MissingFileIsNamedAndNothingIsKeyed)
{
    station.press(key(Key::F3));
    station.process();
    const std::string expected = (station.dir / "wav" / "OP1_f3cq.wav").string() + " が見つかりません。";
    EXPECT_EQ(station.frame->statusBar().pane0, expected);
    EXPECT_TRUE(station.rig.pttChanges.empty());
    EXPECT_EQ(audio.starts, 0);
}

} // namespace
} // namespace hanto::test
