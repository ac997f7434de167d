#pragma once
// The program's keyer for the Qt shell: the monotonic clock, the sound output
// and the keyer station, put behind the main frame for the program's run.
#include <memory>

namespace hanto {
class AudioOut;
class CMainFrame;
class Host;
class KeyerStation;
class MonotonicClock;
class Settings;
class VoicePlayback;
}

namespace hanto::ui {

class KeyerSetup {
public:
    KeyerSetup(CMainFrame& frame, Host& host, const Settings& settings);
    ~KeyerSetup();
    KeyerSetup(const KeyerSetup&) = delete;
    KeyerSetup& operator=(const KeyerSetup&) = delete;

    KeyerStation& station() { return *station_; }
    AudioOut& audio() { return *audio_; }

private:
    CMainFrame& frame_;
    std::unique_ptr<MonotonicClock> clock_;
    std::unique_ptr<AudioOut> audio_;
    std::unique_ptr<KeyerStation> station_;
    std::unique_ptr<MonotonicClock> voiceClock_;
    std::unique_ptr<VoicePlayback> voice_;
};

} // namespace hanto::ui
