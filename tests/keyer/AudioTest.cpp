// Sound: the side tone follows the key, a machine without a sound device says
// so once and still times a voice memory by its length.
#include "FakeHid.h"
#include "ManualCwClock.h"
#include "RecordingSink.h"
#include "TempDir.h"
#include "keyer/KeyerStation.h"
#include "keyer/PortAudioOut.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace hanto::test {
namespace {

// Writes a mono 16-bit PCM WAV at 8000 Hz, so each millisecond is 8 samples (250 ms gives 2000
// samples) of constant value 1000. The ASSERT_NE only leaves this helper, so the calling test
// carries on after a failed open.
void writeWav(const std::filesystem::path& path, int milliseconds)
{
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<short> samples(static_cast<std::size_t>(8 * milliseconds), 1000);
    sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
}

// A real WAV reports its exact length, while a text file with a .wav name and a path that does not
// exist both give no length rather than zero.
TEST(PortAudioOut, LengthOfASoundFileAndFilesThatAreNone)
{
    TempDir dir;
    writeWav(dir / "a.wav", 250);
    EXPECT_EQ(PortAudioOut::duration(dir / "a.wav"), 250ms);
    std::ofstream(dir / "b.wav") << "not a sound";
    EXPECT_EQ(PortAudioOut::duration(dir / "b.wav"), std::nullopt);
    EXPECT_EQ(PortAudioOut::duration(dir / "missing.wav"), std::nullopt);
}

// The sound libraries' own complaints stay off the operator's terminal, and
// the program's stderr is whole again afterwards.
TEST(PortAudioOut, StartingLeavesTheTerminalQuietAndStderrWorking)
{
    TempDir dir;
    const auto captured = dir / "stderr.txt";
    // Flushing before the swap keeps text already buffered for the terminal out of the capture
    // file. The dup keeps the real stderr so it can be put back, and after dup2 the file's own
    // descriptor can be closed because descriptor 2 now holds it.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    {
        // The object is built and destroyed while stderr points at the file, so anything the sound
        // libraries print at start or shutdown would show up in the capture next to "after".
        PortAudioOut audio([](const std::string&) {});
        std::fputs("after\n", stderr);
        std::fflush(stderr);
    }
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The file must hold only "after\n". That proves the libraries printed nothing and that writes
    // to stderr still reached descriptor 2 while the object was alive.
    EXPECT_EQ(TempDir::read(captured), "after\n");
}

TEST(PortAudioOut, WithoutADeviceItSaysSoOnceAndKeepsTheTime)
{
    std::vector<std::string> log;
    PortAudioOut audio([&log](const std::string& text) { log.push_back(text); });
    TempDir dir;
    writeWav(dir / "a.wav", 300);
    // A missing file is refused whether or not a device exists. Afterwards the log tells which
    // case holds.
    EXPECT_FALSE(audio.startPlayback(dir / "missing.wav"));
    if (audio.available()) {
        EXPECT_TRUE(log.empty());
        GTEST_SKIP() << "this machine has a sound device";
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], PortAudioOut::kNoDeviceText);
    audio.setTone(true);   // harmless
    // With no device, playback still succeeds and playing() stays true for the file's 300 ms, then
    // turns false; eventually polls for that.
    ASSERT_TRUE(audio.startPlayback(dir / "a.wav"));
    EXPECT_TRUE(audio.playing());
    EXPECT_TRUE(eventually([&] { return !audio.playing(); }));
    ASSERT_TRUE(audio.startPlayback(dir / "a.wav"));
    // Stopping ends the timed playback at once instead of waiting out the 300 ms.
    audio.stopPlayback();
    EXPECT_FALSE(audio.playing());
    // Two more playbacks added nothing to the log, so the no-device message was given only once.
    EXPECT_EQ(log.size(), 1u);
}

// Records every setTone call in order and keeps the last frequency set.
class ToneRecorder : public SilentAudio {
public:
    std::vector<bool> tone;
    int hz = 0;
    void setTone(bool on) override { tone.push_back(on); }
    void setToneFrequency(int f) override { hz = f; }
};

TEST(SideTone, FollowsTheKeyOnlyWhenSwitchedOn)
{
    ManualCwClock clock;
    RecordingSink frame;
    ToneRecorder audio;
    KeyerStation station(frame, clock, std::make_unique<FakeHidBackend>(), &audio);
    clock.settle();
    station.sendText("E", false);
    clock.advanceBy(1s);
    // The side tone is off in the default settings, so keying E made no tone calls.
    EXPECT_TRUE(audio.tone.empty());
    CwParams p;
    p.sideTone = true;
    station.setParams(p);
    EXPECT_EQ(audio.hz, 880);
    audio.tone.clear();
    station.sendText("I", false);
    clock.advanceBy(1s);
    EXPECT_EQ(audio.tone, (std::vector<bool>{true, false, true, false}));
}

} // namespace
} // namespace hanto::test
