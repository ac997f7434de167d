#pragma once
// Voice memories: each playback runs on a worker of its own that switches PTT
// on (PttChanged from the voice), plays the file, looks every 50 ms whether it was
// stopped or has ended, stops the sound, switches PTT off and says it ended.
// The console decides about the file and the CQ repeat.
#include "keyer/AudioOut.h"
#include "keyer/CwClock.h"
#include "keyer/VoicePlayer.h"
#include "platform/Events.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace hanto {

class VoicePlayback : public VoicePlayer {
public:
    static constexpr std::chrono::milliseconds kCheckPeriod{50};

    VoicePlayback(AudioOut& audio, EventSink& frame, CwClock& clock);
    ~VoicePlayback() override;
    VoicePlayback(const VoicePlayback&) = delete;
    VoicePlayback& operator=(const VoicePlayback&) = delete;

    void play(const std::filesystem::path& file, std::function<void()> ended) override;
    void stop() override;
    bool isPlaying() const override { return playing_; }

private:
    void run(std::filesystem::path file, std::function<void()> ended);
    void join();

    AudioOut& audio_;
    EventSink& frame_;
    CwClock& clock_;
    std::atomic<bool> playing_{false};
    std::mutex mutex_;
    std::thread worker_;
};

} // namespace hanto
