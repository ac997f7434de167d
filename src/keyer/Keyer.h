#pragma once
// The CW keying engine as the main frame sees it. The engine keeps its own
// timing thread; it reports progress by posting KeyerProgress ticks, which drive the
// console's type-ahead.
#include <string>

namespace hanto {

class Keyer {
public:
    virtual ~Keyer() = default;

    // `repeat` keeps sending the text until stopped (the CQ repeat).
    virtual void sendText(const std::string& text, bool repeat) = 0;
    virtual void sendCharacter(char c) = 0;
    virtual void stop() = 0;
    virtual bool isSending() const = 0;
    // Whether anything keys the radio now (a keyer device found, a serial line
    // open). Without it the console does not wait for the keyer's progress.
    virtual bool canKey() const { return true; }

    // The keyer's PTT line, and whether the keyer keys PTT around CW itself.
    virtual void setPtt(bool on) = 0;
    virtual bool drivesPtt() const = 0;

    virtual int speed() const = 0;   // WPM
    virtual void setSpeed(int wpm) = 0;
    virtual void setPaddleReverse(bool reverse) = 0;
    // 0 normal, 1 above normal, 2 highest, 3 time-critical.
    virtual void setPriority(int priority) = 0;
    virtual void reloadSettings() = 0;

    // What the keying board shows and offers besides; a keyer without a
    // beacon or a device answers with nothing.
    virtual bool removeLast() { return false; }   // the last character not yet started
    virtual void endBeacon() {}
    virtual void restartBeacon() {}               // stop, then the last beacon text again
    virtual int beaconRemaining() const { return 0; }
    virtual bool paddleReverse() const { return false; }
    virtual int deviceVersion() const { return 0; }   // the USB keyer's, 0 when none
    // Which keyer is in use and whether it is connected, for the operator
    // (UTF-8, e.g. "キーヤー: WinKeyer v31 接続中").
    virtual std::string keyerStatus() const { return {}; }
};

} // namespace hanto
