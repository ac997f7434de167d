#pragma once
// Sound out of the PC: the CW side tone and the voice memories. The real one is
// PortAudio with libsndfile; a machine without a sound device gets one that
// plays nothing, so keying, PTT and the repeat timing still work.
#include <filesystem>

namespace hanto {

class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual bool available() const = 0;

    // Side tone: a square wave at `hz` that sounds while the tone is on.
    // Called on the keyer's thread at every key edge, so it must be quick.
    virtual void setToneFrequency(int hz) = 0;
    virtual void setTone(bool on) = 0;

    // Starts playing a sound file and returns at once; false when it cannot be
    // played (unreadable, not a sound file, no device).
    virtual bool startPlayback(const std::filesystem::path& file) = 0;
    // True until the playback has ended or was stopped.
    virtual bool playing() const = 0;
    virtual void stopPlayback() = 0;
};

// Does nothing and says it cannot play.
class SilentAudio : public AudioOut {
public:
    bool available() const override { return false; }
    void setToneFrequency(int) override {}
    void setTone(bool) override {}
    bool startPlayback(const std::filesystem::path&) override { return false; }
    bool playing() const override { return false; }
    void stopPlayback() override {}
};

} // namespace hanto
