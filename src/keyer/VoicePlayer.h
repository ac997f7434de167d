#pragma once
// Plays one recorded voice memory without blocking the GUI thread. The real
// player keys PTT around the sound (posting PttChanged) on a worker of its own; it
// calls `ended` from that worker once the sound is over or was stopped.
#include <filesystem>
#include <functional>

namespace hanto {

class VoicePlayer {
public:
    virtual ~VoicePlayer() = default;
    virtual void play(const std::filesystem::path& file, std::function<void()> ended) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

} // namespace hanto
