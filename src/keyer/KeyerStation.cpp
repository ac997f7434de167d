/*
 * Presents the CwKeyer engine as the frame's single Keyer. The engine's key and PTT edges go
 * through OutputLine to whichever output choosePort set, and the key edges also drive the side
 * tone. The output is the USB keyer or a serial KeyLine; for a WinKeyer it is null, and the engine
 * drives the WinKeyer as a CwDevice instead. outputMutex_ guards the output pointer and side-tone
 * flag, which both the engine's thread and the GUI thread touch. Reports from device threads
 * become tasks posted on the frame.
 */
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
    // The output is set before start so the first line release reaches the USB keyer.
    output_ = &usb_;
    // Every line released: this also looks for the device the first time.
    usb_.start();
}

KeyerStation::~KeyerStation()
{
    // Stopping and detaching the engine first means nothing is handed to the WinKeyer while it
    // closes.
    keyer_.stop();
    keyer_.setDevice(nullptr);
    // Host close, while the keyer its thread reports to is still here.
    winKeyer_.reset();
}

KeyerStation::Output KeyerStation::outputOf(const std::string& port)
{
    // Examples: "" or "USB" gives Usb, "WinKeyer:ttyS0" gives WinKeyer, and a bare "WinKeyer:"
    // with no port name falls through to Serial.
    if (port.empty() || port == kUsbPort)
        return Output::Usb;
    if (port.size() > kWinKeyerPrefix.size() && port.compare(0, kWinKeyerPrefix.size(), kWinKeyerPrefix) == 0)
        return Output::WinKeyer;
    return Output::Serial;
}

void KeyerStation::setSettings(const Settings* settings)
{
    settings_ = settings;
    keyer_.setSettings(settings);
}

void KeyerStation::reloadSettings()
{
    // Without settings there is nothing to read, and the output stays as it is.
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
        // Taken because OutputLine::setKey reads sideTone_ on the engine's thread.
        std::lock_guard lock(outputMutex_);
        sideTone_ = params.sideTone;
        if (audio_)
            audio_->setToneFrequency(params.sideToneHz);
        // Turning the side tone off while the key is down would otherwise leave the tone sounding.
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

void KeyerStation::pushParameters()
{
    // The engine's params already hold any speed or paddle change, so both devices get the same
    // values.
    const CwParams p = keyer_.params();
    usb_.sendParameters(p);
    if (winKeyer_)
        winKeyer_->setParameters(p);
}

void KeyerStation::choosePort(const std::string& port)
{
    const Output output = outputOf(port);
    const bool usb = output == Output::Usb;
    const bool wk = output == Output::WinKeyer;
    // The same port again returns early for USB always, for serial only while its line is open,
    // and for a WinKeyer only while it is opening or open. Otherwise the output is reopened. `usb
    // && port_ == kUsbPort` makes "" count as the same port as "USB".
    if (port == port_ || (usb && port_ == kUsbPort)) {
        if (usb || (output == Output::Serial && serial_))
            return;
        if (wk && winKeyer_) {
            const auto state = winKeyer_->state();
            if (state == WinKeyer::State::Opening || state == WinKeyer::State::Open)
                return;
        }
    }
    keyer_.stop();
    // The engine lets go of a WinKeyer before it is closed.
    keyer_.setDevice(nullptr);
    winKeyer_.reset();
    std::unique_ptr<KeyLine> serial;
    std::string error;
    if (output == Output::Serial) {
        if (openSerial_)
            serial = openSerial_(port, error);
        else
            error = port + ": serial keying is not available";
    }
    {
        std::lock_guard lock(outputMutex_);
        // The old output releases key and PTT before it is replaced, so the switch cannot leave a
        // radio keyed.
        if (output_) {
            output_->setKey(false);
            output_->setPtt(false);
        }
        serial_ = std::move(serial);
        // For a WinKeyer, serial_ is null here, so the engine's lines go nowhere and only the side
        // tone follows the key.
        output_ = usb ? static_cast<KeyLine*>(&usb_) : serial_.get();
        port_ = usb ? kUsbPort : port;
        outputError_ = error;
    }
    if (wk) {
        breakIn_ = false;
        WinKeyer::Listener& listener = *this;
        winKeyer_ = std::make_unique<WinKeyer>(listener, WinKeyer::PortOpener{}, winKeyerTiming_);
        winKeyer_->setParameters(keyer_.params());
        winKeyer_->open(port.substr(kWinKeyerPrefix.size()));
    }
    // A serial line is keyed by the host, a WinKeyer by itself; the USB
    // keyer's version decides.
    keyer_.setDevice(wk ? static_cast<CwDevice*>(winKeyer_.get()) : usb && usb_.deviceTiming() ? &usb_ : nullptr);
    if (!error.empty())
        toGui(DeviceEvent::Message, 0, error);
    changedLater();
}

std::string KeyerStation::keyerStatus() const
{
    switch (outputOf(port_)) {
    case Output::Usb: {
        if (!usb_.isOpen())
            return "キーヤー: USBキーヤー 未接続";
        const int v = usb_.version();
        // Example: version 31 shows as "v3.1".
        return "キーヤー: USBキーヤー v" + std::to_string(v / 10) + "." + std::to_string(v % 10) + " 接続中";
    }
    case Output::Serial:
        return "キーヤー: " + port_ + " (DTR/RTS) " + (serial_ ? "接続中" : "開けません");
    case Output::WinKeyer:
        break;
    }
    if (!winKeyer_)
        return "キーヤー: WinKeyer 未接続";
    switch (winKeyer_->state()) {
    case WinKeyer::State::Open:
        return "キーヤー: WinKeyer v" + std::to_string(winKeyer_->version()) + " 接続中" +
               (breakIn_ ? " (パドル操作中)" : "");
    case WinKeyer::State::Opening: return "キーヤー: WinKeyer 接続待ち";
    case WinKeyer::State::NoAnswer: return "キーヤー: WinKeyer 応答なし";
    case WinKeyer::State::Lost: return "キーヤー: WinKeyer 切断";
    case WinKeyer::State::CannotOpen: return "キーヤー: WinKeyer ポートを開けません";
    case WinKeyer::State::Closed: break;
    }
    return "キーヤー: WinKeyer 未接続";
}

// ---- the engine's lines ------------------------------------------------------------

void KeyerStation::OutputLine::setKey(bool down)
{
    std::lock_guard lock(station_.outputMutex_);
    // Runs on the engine's thread; keyDown_ and pttOn_ record the last edge under the same lock as
    // the output.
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
        // The output is checked again because the port may have changed between the report and
        // this task.
        if (usb)
            keyer_.setDevice(version >= UsbKeyer::kDeviceTimingVersion ? &usb_ : nullptr);
        if (onChanged)
            onChanged();
    }});
    // A second task, so the freshly opened device receives the current speed and settings.
    frame_.post(GuiTask{[this] { pushParameters(); }});
}

void KeyerStation::paddles(bool contact0, bool contact2)
{
    // Under device timing the paddle contacts are not passed to the engine.
    if (!usb_.deviceTiming())
        keyer_.setPaddles(contact0, contact2);
}

void KeyerStation::deviceState(int upperHalf) { keyer_.deviceState(upperHalf); }

void KeyerStation::speedKnob(int wpm) { toGui(DeviceEvent::SpeedKnob, wpm); }
void KeyerStation::speedStep(int delta) { toGui(DeviceEvent::SpeedStep, delta); }
void KeyerStation::speedTwenty() { toGui(DeviceEvent::SpeedTwenty, 20); }
void KeyerStation::stopRequest() { toGui(DeviceEvent::StopRequest, 0); }
void KeyerStation::message(const std::string& text) { toGui(DeviceEvent::Message, 0, text); }

// ---- the WinKeyer's reports ------------------------------------------------------------

void KeyerStation::winKeyerOpened(int)
{
    // A newly opened WinKeyer starts with no XOFF and not busy.
    keyer_.deviceStatus(false, false);
    changedOnce();
}

void KeyerStation::winKeyerFailed(const std::string& message)
{
    // What was handed over will not be echoed: the text ends here.
    keyer_.deviceStatus(false, false);
    toGui(DeviceEvent::Message, 0, message);
    changedOnce();
}

void KeyerStation::winKeyerEchoed() { keyer_.deviceEcho(); }

void KeyerStation::winKeyerStatus(const WinKeyerStatus& status)
{
    // deviceBreakIn fires only on the rising edge, when break-in was not already set.
    if (status.breakIn && !breakIn_)
        keyer_.deviceBreakIn();
    keyer_.deviceStatus(status.xoff, status.busy);
    // The board is told only when the break-in flag actually flips.
    if (breakIn_.exchange(status.breakIn) != status.breakIn)
        changedOnce();
}

void KeyerStation::winKeyerKnob(int wpm) { knobOnce(wpm); }

void KeyerStation::changedOnce()
{
    // A true from exchange means a task is already queued. The task clears the flag before
    // onChanged, so a report during onChanged queues a new one.
    if (changePosted_.exchange(true))
        return;
    frame_.post(GuiTask{[this] {
        changePosted_ = false;
        if (onChanged)
            onChanged();
    }});
}

void KeyerStation::knobOnce(int wpm)
{
    // Stored before the check, so the queued task reads the latest value. Example: 20, 22, 25
    // arriving before it runs deliver one event with 25.
    knobWpm_ = wpm;
    if (knobPosted_.exchange(true))
        return;
    frame_.post(GuiTask{[this] {
        knobPosted_ = false;
        if (onDeviceEvent)
            onDeviceEvent(DeviceEvent::SpeedKnob, knobWpm_, {});
    }});
}

void KeyerStation::toGui(DeviceEvent event, int value, std::string text)
{
    // Each event gets its own task, with no coalescing, and the text is moved into it.
    frame_.post(GuiTask{[this, event, value, text = std::move(text)] {
        if (onDeviceEvent)
            onDeviceEvent(event, value, text);
    }});
}

void KeyerStation::changedLater()
{
    // Unlike changedOnce, every call posts its own task.
    frame_.post(GuiTask{[this] {
        if (onChanged)
            onChanged();
    }});
}

} // namespace hanto
