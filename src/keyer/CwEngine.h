#pragma once
// The keying state machine: host timing of the element string (elements, gaps,
// letter and word spaces), PTT lead and hold, manual PTT, iambic paddles with
// element memory, the beacon repeat, and the device-timing flow that hands a
// version 2.0 keyer one character at a time. It keeps no thread and reads no
// clock: every call says what time it is, and nextDeadline() tells when it
// next has to run. Whatever falls due is handled at the time advance() is
// actually called, and what follows is counted from there: a late wake-up
// lengthens the mark or space that was sounding and slides the rest of the
// text later. It never shortens an element or runs elements together to make
// up the lost time, which would turn one letter into another.
// Not thread-safe: CwKeyer serialises every call.
#include "keyer/CwClock.h"
#include "keyer/CwParams.h"
#include "keyer/KeyLine.h"
#include "keyer/MorseTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

// A keyer that forms the elements itself (device timing).
class CwDevice {
public:
    virtual ~CwDevice() = default;
    virtual void sendCode(std::uint8_t code) = 0;
    virtual void clearBuffer() = 0;
    virtual void setDevicePtt(bool on) = 0;
    // A device that takes characters ahead and echoes each as it goes on the
    // air (a WinKeyer): how many may be handed over and not yet echoed. 0 for
    // one that takes one code at a time and reports its state (the USB keyer).
    virtual int aheadLimit() const { return 0; }
    // Such a device takes the character itself: the echoes to expect for it
    // (0 for one it skips), -1 when it cannot take it now.
    virtual int sendCharacter(char /*c*/) { return -1; }
};

class CwEngine {
public:
    // Called from inside the engine's calls, so on the keyer's thread.
    class Events {
    public:
        virtual ~Events() = default;
        virtual void pttChanged(bool /*on*/) {}     // the automatic PTT went on or off
        virtual void pttAsserted() {}               // a key-down while PTT keys around CW
        virtual void progress(int /*state*/, bool /*busy*/) {}   // type-ahead tick
        virtual void finished() {}
        virtual void beaconRepeat(const std::string& /*text*/) {}
    };

    // Ticks that keep coming after the text ran out, so a type-ahead waiting
    // for the operator's next character is not left without a tick.
    static constexpr int kTailTicks = 10;
    static constexpr double kTailTickUnits = 3.0;
    // Device timing: state reports counted after each character handed over.
    static constexpr int kReportsPerCharacter = 3;

    // With a clock, each edge is stamped again once the line has changed, and
    // what follows is counted from that stamp: a thread preempted between
    // reading the time and changing the line does not shorten the element.
    CwEngine(const MorseTable& table, KeyLine& line, Events& events, const CwClock* clock = nullptr);

    CwParams params;
    // Device timing when set; host timing otherwise. Change only while idle.
    void setDevice(CwDevice* device)
    {
        device_ = device;
        deviceXoff_ = false;
        deviceBusy_ = false;
    }
    bool deviceTiming() const { return device_ != nullptr; }
    CwDevice* device() const { return device_; }

    // ---- commands (each at time `now`) --------------------------------------
    void sendText(std::string_view text, bool beacon, CwTime now);
    void stop(CwTime now);
    // Removes the last character handed over if it has not started.
    bool removeLast();
    void setManualPtt(bool on, CwTime now);
    // The two paddle contacts as the device reports them (bit 0 and bit 2,
    // closed = true); "PdlRvs" decides which one is the dot.
    void setPaddles(bool contact0, bool contact2, CwTime now);
    void endBeacon();
    // Stops and sends the last beacon text again as a beacon.
    void restartBeacon(CwTime now);
    // Device timing: the upper half of a state report.
    void deviceState(int state, CwTime now);
    // Device timing through a device that echoes: a character went out; the
    // device's flow control, and whether it is still busy (not busy only
    // once it has taken and sent everything handed over); the operator took
    // the paddle (the device dropped what it held).
    void deviceEcho(CwTime now);
    void deviceStatus(bool xoff, bool busy, CwTime now);
    void deviceBreakIn(CwTime now);
    // Progress ticks for each character echoed: the console's type-ahead
    // hands over one character of the callsign every third tick, so it keeps
    // pace with what goes on the air.
    static constexpr int kTicksPerEcho = 3;

    // ---- running -------------------------------------------------------------
    std::optional<CwTime> nextDeadline() const;
    // Handles everything due at or before `now`, as happening at `now`.
    void advance(CwTime now);

    // ---- state -----------------------------------------------------------------
    bool sending() const;
    bool keyDown() const { return keyDown_; }
    bool pttOn() const { return autoPtt_ || manualPtt_; }
    bool manualPtt() const { return manualPtt_; }
    int beaconRemaining() const { return beaconRemaining_; }
    const std::string& beaconText() const { return beaconText_; }
    // Host timing: what is left of the element string.
    std::string pendingElements() const { return elements_.substr(pos_); }
    // Device timing: characters not yet handed over.
    const std::string& pendingText() const { return pending_; }

private:
    enum class Phase { Idle, Lead, Down, Up };
    struct Due;

    void append(std::string_view text);
    void nextElement(CwTime t);
    bool paddleElement(char& symbol);
    void beginElement(char symbol, CwTime t, bool fromPaddle);
    void keyDownNow(CwTime t, CwTime length);
    void keyUpNow(CwTime t);
    void setAutoPtt(bool on);
    void applyPttLine(bool wasOn);
    void finish(CwTime t);
    void startTail(CwTime t);
    void beaconDue(CwTime t);
    void handOver();
    bool aheadDevice() const { return device_ && device_->aheadLimit() > 0; }
    void handOverAhead(CwTime now);
    void deviceFinished(CwTime t);
    bool textPending() const { return pos_ < elements_.size(); }
    // When an edge made at `t` really took place.
    CwTime edgeTime(CwTime t) const;

    const MorseTable& table_;
    KeyLine& line_;
    Events& events_;
    const CwClock* clock_;
    CwDevice* device_ = nullptr;

    // Host timing.
    std::string elements_;
    std::size_t pos_ = 0;
    std::vector<std::size_t> segments_;   // where each text handed over begins
    Phase phase_ = Phase::Idle;
    CwTime phaseEnd_{};
    CwTime leadDown_{};                   // key-down length waiting for the PTT lead
    char symbol_ = 0;
    bool fromPaddle_ = false;
    bool keyDown_ = false;

    // PTT.
    bool autoPtt_ = false;
    bool manualPtt_ = false;
    std::optional<CwTime> holdAt_;

    // Paddles.
    bool dotClosed_ = false;
    bool dashClosed_ = false;
    bool paddleMode_ = false;
    char memory_ = 0;
    char lastPaddle_ = 0;

    // Beacon and ticks.
    std::string beaconText_;
    int beaconRemaining_ = 0;
    std::optional<CwTime> beaconAt_;
    std::optional<CwTime> tickAt_;
    int tailLeft_ = 0;

    // Device timing.
    std::string pending_;
    int reportsLeft_ = 0;
    bool deviceActive_ = false;
    bool needClear_ = false;
    int inFlight_ = 0;       // handed to an echoing device, not yet echoed
    bool deviceXoff_ = false;
    bool deviceBusy_ = false;
};

} // namespace hanto
