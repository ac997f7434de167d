#pragma once
// The bytes a WinKeyer sends, sorted one by one: status bytes (110xxxxx),
// speed knob bytes (10xxxxxx) and, below 0x80, the answers to the echo test
// and to host open while one is awaited, else echoed characters (and below
// 0x20 the answers to echo tests used as markers). It keeps
// nothing but the last status and knob value (knob bytes are passed on only
// when the value changes), so any stream of bytes
// (garbage, an endless flood) costs constant memory, and each byte is handled
// as it comes. Not thread-safe: the WinKeyer's reading thread owns it.
#include <cstdint>
#include <string_view>

namespace hanto {

struct WinKeyerStatus {
    bool xoff = false;      // buffer more than two thirds full: send no text
    bool breakIn = false;   // the operator is on the paddle
    bool busy = false;      // sending
    bool operator==(const WinKeyerStatus&) const = default;
};

class WinKeyerReader {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        // Each status byte: the chip sends one whenever a bit changes, and
        // one when asked.
        virtual void status(const WinKeyerStatus& /*status*/) {}
        // The knob moved: its raw six bits (the speed is the knob's lowest
        // WPM plus this).
        virtual void knob(int /*value*/) {}
        // A character the keyer sent on the air (serial echo).
        virtual void echoed(char /*c*/) {}
        // A byte below 0x20 when nothing is awaited: the answer to an echo
        // test used as a marker (text is never echoed as such a byte).
        virtual void marker(std::uint8_t /*value*/) {}
        // The awaited echo-test byte, or the firmware version after host open.
        virtual void echoTest() {}
        virtual void version(int /*version*/) {}
    };

    // Lowest and highest firmware versions taken as an answer to host open
    // (WinKeyer 1 answers 10, WinKeyer 2 20..23, WinKeyer 3 30..31).
    static constexpr int kMinVersion = 10;
    static constexpr int kMaxVersion = 99;

    // What the next answer byte is awaited for; others below 0x80 are echoes.
    void awaitEcho(std::uint8_t value);
    void awaitVersion();
    void awaitNothing();
    bool awaiting() const { return await_ != Await::Nothing; }

    void feed(std::string_view bytes, Sink& sink);

    const WinKeyerStatus& status() const { return status_; }
    int knob() const { return knob_; }
    // Bytes taken so far, and those that meant nothing (echoes while the line
    // was still being set up, unexpected answers).
    std::uint64_t bytes() const { return bytes_; }
    std::uint64_t ignored() const { return ignored_; }

private:
    enum class Await { Nothing, Echo, Version };
    void take(std::uint8_t b, Sink& sink);

    Await await_ = Await::Nothing;
    std::uint8_t echoValue_ = 0;
    WinKeyerStatus status_;
    int knob_ = -1;
    std::uint64_t bytes_ = 0;
    std::uint64_t ignored_ = 0;
};

} // namespace hanto
