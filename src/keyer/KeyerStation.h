#pragma once
// Everything that keys CW, as one Keyer for the main frame and the keying
// board: the keyer thread, the USB keyer (found whenever it is plugged in; its
// version chooses host or device timing), a serial port's DTR and RTS lines
// or a WinKeyer on a serial port when the settings choose one, and the side
// tone on every key edge.
//
// Device events that need the keying board (speed knob and buttons, stop
// requests, messages) and every change the board shows are handed to the GUI
// thread through the main frame's queue.
#include "keyer/AudioOut.h"
#include "keyer/CwKeyer.h"
#include "keyer/PiMutex.h"
#include "keyer/UsbKeyer.h"
#include "keyer/WinKeyer.h"
#include "platform/Events.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace hanto {

class Settings;

class KeyerStation : public Keyer, private UsbKeyer::Listener, private WinKeyer::Listener {
public:
    // "CwParam"/"KeyPort": "USB" for the USB keyer, "WinKeyer:" followed by a
    // serial port name for a WinKeyer there, else a serial port name whose DTR
    // line keys and RTS line switches PTT.
    static constexpr const char* kUsbPort = "USB";
    static constexpr std::string_view kWinKeyerPrefix = "WinKeyer:";
    enum class Output { Usb, Serial, WinKeyer };
    static Output outputOf(const std::string& port);

    enum class DeviceEvent { SpeedKnob, SpeedStep, SpeedTwenty, StopRequest, Message };
    // Opens a serial port's key (DTR) and PTT (RTS) lines; null with `error` set
    // when it cannot.
    using SerialOpener = std::function<std::unique_ptr<KeyLine>(const std::string& port, std::string& error)>;

    KeyerStation(EventSink& frame, CwClock& clock, std::unique_ptr<HidBackend> hid,
                 AudioOut* audio = nullptr, MorseTable table = {});
    ~KeyerStation() override;
    KeyerStation(const KeyerStation&) = delete;
    KeyerStation& operator=(const KeyerStation&) = delete;

    void setSettings(const Settings* settings);
    void setSerialOpener(SerialOpener opener) { openSerial_ = std::move(opener); }
    // How long a WinKeyer is waited for when opened (tests shorten it).
    void setWinKeyerTiming(WinKeyer::Timing timing) { winKeyerTiming_ = timing; }

    // GUI thread.
    std::function<void(DeviceEvent event, int value, const std::string& text)> onDeviceEvent;
    std::function<void()> onChanged;

    // ---- Keyer ----------------------------------------------------------------------
    void sendText(const std::string& text, bool repeat) override { keyer_.sendText(text, repeat); }
    void sendCharacter(char c) override { keyer_.sendCharacter(c); }
    void stop() override { keyer_.stop(); }
    bool isSending() const override { return keyer_.isSending(); }
    bool canKey() const override { return port_ == kUsbPort ? usb_.isOpen() : serial_ != nullptr; }
    void setPtt(bool on) override { keyer_.setPtt(on); }
    bool drivesPtt() const override { return keyer_.drivesPtt(); }
    int speed() const override { return keyer_.speed(); }
    void setSpeed(int wpm) override;
    void setPaddleReverse(bool reverse) override;
    void setPriority(int priority) override { keyer_.setPriority(priority); }
    void reloadSettings() override;
    bool removeLast() override { return keyer_.removeLast(); }
    void endBeacon() override { keyer_.endBeacon(); }
    void restartBeacon() override { keyer_.restartBeacon(); }
    int beaconRemaining() const override { return keyer_.beaconRemaining(); }
    bool paddleReverse() const override { return keyer_.paddleReverse(); }
    int deviceVersion() const override { return usb_.isOpen() ? usb_.version() : 0; }
    std::string keyerStatus() const override;

    CwKeyer& keyer() { return keyer_; }
    UsbKeyer& usb() { return usb_; }
    // The WinKeyer when the port chosen is one, else null.
    WinKeyer* winKeyer() { return winKeyer_.get(); }
    const std::string& port() const { return port_; }
    // The last reason the chosen output could not be opened, or empty.
    const std::string& outputError() const { return outputError_; }
    void setParams(const CwParams& params);
    // Chooses the output: kUsbPort, a WinKeyer's port or a serial port name.
    // Choosing the same again opens a WinKeyer or a serial port that failed
    // or went away.
    void choosePort(const std::string& port);

private:
    // The engine's lines: to the chosen output, and the key to the side tone.
    class OutputLine : public KeyLine {
    public:
        explicit OutputLine(KeyerStation& station) : station_(station) {}
        void setKey(bool down) override;
        void setPtt(bool on) override;

    private:
        KeyerStation& station_;
    };

    // UsbKeyer::Listener, on the device's reader thread (or a writer's).
    void opened(int version) override;
    void paddles(bool contact0, bool contact2) override;
    void deviceState(int upperHalf) override;
    void speedKnob(int wpm) override;
    void speedStep(int delta) override;
    void speedTwenty() override;
    void stopRequest() override;
    void message(const std::string& text) override;

    // WinKeyer::Listener, on the WinKeyer's thread.
    void winKeyerOpened(int version) override;
    void winKeyerFailed(const std::string& message) override;
    void winKeyerEchoed() override;
    void winKeyerStatus(const WinKeyerStatus& status) override;
    void winKeyerKnob(int wpm) override;

    void toGui(DeviceEvent event, int value, std::string text = {});
    void changedLater();
    // At most one such task waits in the main frame's queue, however fast
    // the device reports (a knob turned, a paddle, a flood of bytes).
    void changedOnce();
    void knobOnce(int wpm);
    void pushParameters();

    EventSink& frame_;
    const Settings* settings_ = nullptr;
    AudioOut* audio_;
    std::unique_ptr<HidBackend> hid_;
    UsbKeyer usb_;
    SerialOpener openSerial_;

    PiMutex outputMutex_;
    KeyLine* output_ = nullptr;
    std::unique_ptr<KeyLine> serial_;
    bool sideTone_ = false;
    std::string port_ = kUsbPort;
    std::string outputError_;
    bool keyDown_ = false;
    bool pttOn_ = false;
    OutputLine line_{*this};

    std::unique_ptr<WinKeyer> winKeyer_;   // GUI thread
    WinKeyer::Timing winKeyerTiming_;
    std::atomic<bool> breakIn_{false};
    std::atomic<bool> changePosted_{false};
    std::atomic<bool> knobPosted_{false};
    std::atomic<int> knobWpm_{0};

    CwKeyer keyer_;   // last: its thread stops first
};

} // namespace hanto
