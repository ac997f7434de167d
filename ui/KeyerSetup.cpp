/*
 * Builds the keyer side in dependency order. The clock and sound output come first, then the
 * station that uses both, then voice playback on the same output with a clock of its own. The
 * destructor detaches each part from the frame before destroying it, voice before station.
 */
#include "KeyerSetup.h"

#include "app/KeyerWiring.h"
#include "app/MainFrame.h"
#include "keyer/AudioOut.h"
#include "keyer/CwClock.h"
#include "keyer/KeyerStation.h"
#include "keyer/PortAudioOut.h"
#include "keyer/SerialKeyLine.h"
#include "keyer/VoicePlayback.h"
#include "platform/Host.h"

namespace hanto::ui {

KeyerSetup::KeyerSetup(CMainFrame& frame, Host& host, const Settings& settings)
    : frame_(frame), clock_(std::make_unique<MonotonicClock>())
{
    // Said once, in the system log, when there is no sound device.
    audio_ = std::make_unique<PortAudioOut>([&frame, &host](const std::string& text) {
        // host.now() is converted to time_t to timestamp the system log line.
        frame.systemLog().write(text, static_cast<std::time_t>(host.now()));
    });
    MorseTable table;
    table.loadFile(MorseTable::kFileName);   // the current folder, beside Hanto.ini
    station_ = std::make_unique<KeyerStation>(frame, *clock_, makeHidapiBackend(), audio_.get(),
                                              std::move(table));
    station_->setSerialOpener(&SerialKeyLine::open);
    wireKeyerStation(frame, *station_, host, settings);
    voiceClock_ = std::make_unique<MonotonicClock>();
    voice_ = std::make_unique<VoicePlayback>(*audio_, frame, *voiceClock_);
    frame.attachVoice(voice_.get());
}

KeyerSetup::~KeyerSetup()
{
    // The frame's pointer is cleared before each object is destroyed, so the frame never holds a
    // freed voice or keyer in between.
    frame_.attachVoice(nullptr);
    voice_.reset();
    frame_.attachKeyer(nullptr);
    station_.reset();
}

} // namespace hanto::ui
