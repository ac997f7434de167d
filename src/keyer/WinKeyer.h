#pragma once
// A K1EL WinKeyer (2 or 3) on a serial port. The chip times the elements
// itself, so a busy computer cannot spoil the keying; the program hands it
// the text a few characters ahead and learns from the serial echo how far it
// has gone on the air.
//
// Everything that touches the port runs on one thread of this class's own:
// opening (a few null bytes, the echo test, host open and the version byte),
// reading (status, knob and echo bytes through WinKeyerReader), writing what
// the other threads queued, and host close at the end. Callers never wait for
// the line: commands are queued (a bounded queue) and the thread writes them
// within one poll interval. When the device does not answer or goes away
// (the cable pulled), the listener is told once and the port is let go; it is
// opened again when open() is called again.
#include "keyer/CwEngine.h"
#include "keyer/CwParams.h"
#include "keyer/PiMutex.h"
#include "keyer/WinKeyerReader.h"
#include "platform/SerialPort.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace hanto {

struct WinKeyerTiming {
    std::chrono::milliseconds settle{400};    // after opening, before the chip answers
    std::chrono::milliseconds answer{2000};   // for the echo test and the version
    std::chrono::milliseconds poll{10};       // reading, and the longest a queued command waits
};

class WinKeyer : public CwDevice, private WinKeyerReader::Sink {
public:
    static constexpr int kBaud = 1200;
    static constexpr std::uint8_t kEchoTestValue = 0x55;
    // Characters handed over and not yet echoed: the one the chip is about to
    // send and the next, so it never runs dry while the rest stays with the
    // program (and can still be taken back).
    static constexpr int kAhead = 2;
    // The knob covers the keyer's whole range.
    static constexpr int kKnobMinWpm = 10;
    static constexpr int kKnobRange = 40;
    static constexpr std::size_t kOutboxLimit = 1024;

    enum class State { Closed, Opening, Open, NoAnswer, Lost, CannotOpen };

    using Timing = WinKeyerTiming;

    // Called on the WinKeyer's thread.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void winKeyerOpened(int /*version*/) {}
        // Could not open, no answer, or the device went away: once each time.
        virtual void winKeyerFailed(const std::string& /*message*/) {}
        virtual void winKeyerEchoed() {}
        virtual void winKeyerStatus(const WinKeyerStatus& /*status*/) {}
        virtual void winKeyerKnob(int /*wpm*/) {}
    };

    using PortOpener = std::function<std::unique_ptr<SerialPort>(const std::string& port, int baud, std::string& error)>;

    explicit WinKeyer(Listener& listener, PortOpener opener = {}, Timing timing = {});
    ~WinKeyer() override;
    WinKeyer(const WinKeyer&) = delete;
    WinKeyer& operator=(const WinKeyer&) = delete;

    // Starts opening `port` and returns at once (a port already open is
    // closed first).
    void open(const std::string& port);
    // Sends host close when the keyer is open and lets go of the port.
    void close();

    State state() const { return state_; }
    int version() const { return version_; }
    std::string port() const;
    WinKeyerStatus status() const;
    // Stored, sent at once when open and again at every opening.
    void setParameters(const CwParams& params);

    // CwDevice: the engine's device timing.
    void sendCode(std::uint8_t) override {}
    void clearBuffer() override;
    void setDevicePtt(bool on) override;
    int aheadLimit() const override { return kAhead; }
    int sendCharacter(char c) override;


    // The bytes of the parameters and mode the program sets, in the order sent.
    static std::string parameterBytes(const CwParams& params);

private:
    void run(std::string path);
    bool pause(std::chrono::milliseconds d);
    bool awaitAnswer(SerialPort& port, const std::atomic<bool>& answered);
    bool queue(std::string_view bytes);
    void flush(SerialPort& port);
    void fail(State state, const std::string& message);

    // WinKeyerReader::Sink (the thread's own).
    void status(const WinKeyerStatus& status) override;
    void knob(int value) override;
    void echoed(char c) override;
    void echoTest() override { echoAnswered_ = true; }
    void marker(std::uint8_t value) override;
    void version(int v) override;

    Listener& listener_;
    PortOpener opener_;
    Timing timing_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<State> state_{State::Closed};
    std::atomic<int> version_{0};
    std::atomic<bool> echoAnswered_{false};
    std::atomic<bool> versionAnswered_{false};
    WinKeyerReader reader_;

    mutable PiMutex mutex_;   // what follows
    std::string port_;
    std::string outbox_;
    CwParams params_;
    WinKeyerStatus status_;
    // Whether the chip has certainly read everything queued so far: an idle
    // status from it means that all of it has been sent only then. Cleared by
    // each character queued; set when the answer to a marker queued after the
    // last character comes back.
    bool caughtUp_ = true;
    bool markerOut_ = false;           // a marker queued, its answer not yet back
    std::uint8_t markerValue_ = 1;     // 1..31, a new one each time
    bool textSinceMarker_ = false;     // a character queued after that marker
};

} // namespace hanto
