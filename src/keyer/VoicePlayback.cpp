#include "keyer/VoicePlayback.h"

namespace hanto {

VoicePlayback::VoicePlayback(AudioOut& audio, EventSink& frame, CwClock& clock)
    : audio_(audio), frame_(frame), clock_(clock)
{
}

VoicePlayback::~VoicePlayback()
{
    stop();
    join();
}

void VoicePlayback::join()
{
    std::lock_guard lock(mutex_);
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
        worker_.join();
}

void VoicePlayback::play(const std::filesystem::path& file, std::function<void()> ended)
{
    if (playing_)
        return;   // one playback at a time
    join();
    std::lock_guard lock(mutex_);
    playing_ = true;
    worker_ = std::thread(&VoicePlayback::run, this, file, std::move(ended));
}

void VoicePlayback::stop()
{
    // The worker sees it at its next look and ends the sound itself.
    playing_ = false;
    clock_.interrupt();
}

void VoicePlayback::run(std::filesystem::path file, std::function<void()> ended)
{
    frame_.post(PttChanged{true, Origin::Voice});
    // A file that cannot be played ends at once, PTT released all the same.
    bool sounding = audio_.startPlayback(file);
    while (sounding && playing_) {
        clock_.sleepUntil(clock_.now() + kCheckPeriod);
        sounding = audio_.playing();
    }
    audio_.stopPlayback();
    frame_.post(PttChanged{false, Origin::Voice});
    playing_ = false;
    if (ended)
        ended();
}

} // namespace hanto
