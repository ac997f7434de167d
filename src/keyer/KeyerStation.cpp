#include "keyer/KeyerStation.h"

#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

namespace hanto {

KeyerStation::KeyerStation(EventSink& frame, CwClock& clock, std::unique_ptr<HidBackend> hid,
                           AudioOut* audio, MorseTable table)
    : frame_(frame), audio_(audio), hid_(std::move(hid)), usb_(*hid_, *this),
      keyer_(clock, line_, &frame, std::move(table))
{
    keyer_.onFinished = [this] { changedLater(); };
    output_ = &usb_;
    // Every line released: this also looks for the device the first time.
    usb_.start();
}

KeyerStation::~KeyerStation()
{
    keyer_.stop();
    keyer_.setDevice(nullptr);
}

void KeyerStation::setSettings(const Settings* settings)
{
    settings_ = settings;
    keyer_.setSettings(settings);
}

void KeyerStation::reloadSettings()
{
    if (!settings_)
        return;
    const CwParams p = readCwParams(*settings_);
    setParams(p);
    keyer_.setPriority(p.priority);
    choosePort(readText(*settings_, keys::CwKeyPort));
}

void KeyerStation::setParams(const CwParams& params)
{
    keyer_.setParams(params);
    {
        std::lock_guard lock(outputMutex_);
        sideTone_ = params.sideTone;
        if (audio_)
            audio_->setToneFrequency(params.sideToneHz);
        if (!sideTone_ && audio_)
            audio_->setTone(false);
    }
    pushParameters();
}

void KeyerStation::setSpeed(int wpm)
{
    keyer_.setSpeed(wpm);
    pushParameters();
}

void KeyerStation::setPaddleReverse(bool reverse)
{
    keyer_.setPaddleReverse(reverse);
    pushParameters();
}

void KeyerStation::pushParameters() { usb_.sendParameters(keyer_.params()); }

void KeyerStation::choosePort(const std::string& port)
{
    const bool usb = port.empty() || port == kUsbPort;
    if (port == port_ && (usb || serial_))
        return;
    keyer_.stop();
    std::unique_ptr<KeyLine> serial;
    std::string error;
    if (!usb) {
        if (openSerial_)
            serial = openSerial_(port, error);
        else
            error = port + ": serial keying is not available";
    }
    {
        std::lock_guard lock(outputMutex_);
        if (output_) {
            output_->setKey(false);
            output_->setPtt(false);
        }
        serial_ = std::move(serial);
        output_ = usb ? static_cast<KeyLine*>(&usb_) : serial_.get();
        port_ = usb ? kUsbPort : port;
        outputError_ = error;
    }
    // A serial line is keyed by the host; the USB keyer's version decides.
    keyer_.setDevice(usb && usb_.deviceTiming() ? &usb_ : nullptr);
    if (!error.empty())
        toGui(DeviceEvent::Message, 0, error);
    changedLater();
}

// ---- the engine's lines ------------------------------------------------------------

void KeyerStation::OutputLine::setKey(bool down)
{
    std::lock_guard lock(station_.outputMutex_);
    station_.keyDown_ = down;
    if (station_.output_)
        station_.output_->setKey(down);
    if (station_.audio_ && station_.sideTone_)
        station_.audio_->setTone(down);
}

void KeyerStation::OutputLine::setPtt(bool on)
{
    std::lock_guard lock(station_.outputMutex_);
    station_.pttOn_ = on;
    if (station_.output_)
        station_.output_->setPtt(on);
}

// ---- the USB keyer's reports -----------------------------------------------------------

void KeyerStation::opened(int version)
{
    // Called with the device's locks held: the switch is made on the GUI thread.
    frame_.post(GuiTask{[this, version] {
        bool usb;
        {
            std::lock_guard lock(outputMutex_);
            usb = output_ == &usb_;
        }
        if (usb)
            keyer_.setDevice(version >= UsbKeyer::kDeviceTimingVersion ? &usb_ : nullptr);
        if (onChanged)
            onChanged();
    }});
    frame_.post(GuiTask{[this] { pushParameters(); }});
}

void KeyerStation::paddles(bool contact0, bool contact2)
{
    if (!usb_.deviceTiming())
        keyer_.setPaddles(contact0, contact2);
}

void KeyerStation::deviceState(int upperHalf) { keyer_.deviceState(upperHalf); }

void KeyerStation::speedKnob(int wpm) { toGui(DeviceEvent::SpeedKnob, wpm); }
void KeyerStation::speedStep(int delta) { toGui(DeviceEvent::SpeedStep, delta); }
void KeyerStation::speedTwenty() { toGui(DeviceEvent::SpeedTwenty, 20); }
void KeyerStation::stopRequest() { toGui(DeviceEvent::StopRequest, 0); }
void KeyerStation::message(const std::string& text) { toGui(DeviceEvent::Message, 0, text); }

void KeyerStation::toGui(DeviceEvent event, int value, std::string text)
{
    frame_.post(GuiTask{[this, event, value, text = std::move(text)] {
        if (onDeviceEvent)
            onDeviceEvent(event, value, text);
    }});
}

void KeyerStation::changedLater()
{
    frame_.post(GuiTask{[this] {
        if (onChanged)
            onChanged();
    }});
}

} // namespace hanto
