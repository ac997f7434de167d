/*
 * Plays a keyer chip on the far end of a pseudo-terminal. A background thread reads host bytes and
 * feeds them one at a time to handle(), which either queues a text byte or gathers a command until
 * it has all its parameters, then passes it to command(). After each read, advance() drains the
 * queue: it keys one text character at a time for a span worked out from its Morse elements and
 * the speed, and it applies buffered PTT and speed commands as it reaches them. All chip state
 * sits under mutex_, which the chip thread, the getters and the test controls all take. changed_
 * wakes waitFor whenever bytes arrive or state moves.
 */
#include "SimulatedWinKeyer.h"

#include "keyer/MorseTable.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace hanto::sim {

SimulatedWinKeyer::SimulatedWinKeyer(WinKeyerOptions options)
    : options_(options), pty_(std::make_unique<PseudoTerminal>())
{
    // The thread starts in the body, after every member including thread_ (declared last) is set,
    // because run() reads pty_ at once.
    thread_ = std::thread([this] { run(); });
}

SimulatedWinKeyer::~SimulatedWinKeyer()
{
    // run() checks stop_ once per pass, and each pass reads with a 2 ms limit, so the join does
    // not wait long.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

// ---- what the chip holds ------------------------------------------------------------

#define HANTO_SIM_GETTER(type, name, field)       \
    type SimulatedWinKeyer::name() const          \
    {                                             \
        std::lock_guard lock(mutex_);             \
        return field;                             \
    }

// Each getter locks mutex_, so a test thread reads values the chip thread is not halfway through
// changing.
HANTO_SIM_GETTER(bool, hostOpen, open_)
HANTO_SIM_GETTER(int, hostOpens, opens_)
HANTO_SIM_GETTER(int, hostCloses, closes_)
HANTO_SIM_GETTER(int, speed, speed_)
HANTO_SIM_GETTER(int, weighting, weighting_)
HANTO_SIM_GETTER(int, ditDahRatio, ratio_)
HANTO_SIM_GETTER(int, pttLead, lead_)
HANTO_SIM_GETTER(int, pttTail, tail_)
HANTO_SIM_GETTER(int, sideTone, sideTone_)
HANTO_SIM_GETTER(int, pinConfig, pins_)
HANTO_SIM_GETTER(int, mode, mode_)
HANTO_SIM_GETTER(int, knobMin, knobMin_)
HANTO_SIM_GETTER(int, knobRange, knobRange_)
HANTO_SIM_GETTER(bool, ptt, ptt_)
HANTO_SIM_GETTER(int, clears, clears_)
HANTO_SIM_GETTER(std::size_t, buffered, buffer_.size())
HANTO_SIM_GETTER(std::size_t, mostBuffered, mostBuffered_)
HANTO_SIM_GETTER(std::string, sent, sent_)
HANTO_SIM_GETTER(int, textWhileXoff, textWhileXoff_)
HANTO_SIM_GETTER(std::string, received, received_)

#undef HANTO_SIM_GETTER

void SimulatedWinKeyer::clearReceived()
{
    std::lock_guard lock(mutex_);
    received_.clear();
}

// Between checks of done() it waits on changed_ for at most 5 ms, so a change that lands between
// the check and the wait costs one slice at most. It returns false once the deadline passes with
// done() still false.
bool SimulatedWinKeyer::waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) const
{
    // `done` reads through the getters, so it is called without the lock.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 5ms);
    }
    return true;
}

// ---- the operator, the line and the cable -----------------------------------------------

void SimulatedWinKeyer::turnKnob(int value)
{
    std::lock_guard lock(mutex_);
    // Clamped so that 0x80 | knob_ stays within 0x80..0xBF, the byte an open host is told.
    knob_ = std::clamp(value, 0, 63);
    if (open_)
        reply(std::string(1, static_cast<char>(0x80 | knob_)));
}

void SimulatedWinKeyer::holdXoff(bool on)
{
    std::lock_guard lock(mutex_);
    holdXoff_ = on;
    // statusByte ORs holdXoff_ into the XOFF bit, so an open host hears at once if that bit
    // flipped.
    sendStatusIfChanged();
}

void SimulatedWinKeyer::paddle(bool on)
{
    std::lock_guard lock(mutex_);
    // While breakIn_ is set, advance() takes nothing from the buffer; handle() still queues
    // incoming text.
    breakIn_ = on;
    if (on) {
        // The paddle takes over: what the host queued is dropped.
        buffer_.clear();
        sending_ = false;
        busy_ = true;
    } else {
        busy_ = false;
    }
    sendStatusIfChanged();
    // Wakes any waitFor so a test sees the break-in without waiting out its slice.
    changed_.notify_all();
}

void SimulatedWinKeyer::sendRaw(std::string_view bytes)
{
    std::lock_guard lock(mutex_);
    // Raw bytes skip silent_ and the protocol; the lock keeps them from interleaving with the
    // chip's replies.
    pty_->write(bytes);
}

void SimulatedWinKeyer::hangUp()
{
    // The chip thread is joined before the line drops so run() never reads a hung-up terminal; the
    // destructor's later join finds it no longer joinable.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    pty_->hangUp();
}

// ---- the chip ------------------------------------------------------------------------------

void SimulatedWinKeyer::run()
{
    while (!stop_) {
        // advance() runs on every pass, input or not, so a character finishes on time on a quiet
        // line.
        std::string bytes = pty_->read(2ms);
        // The lock is taken only after the read so the read's wait does not block the getters.
        std::lock_guard lock(mutex_);
        for (char c : bytes)
            handle(static_cast<std::uint8_t>(c));
        advance(std::chrono::steady_clock::now());
        if (!bytes.empty())
            changed_.notify_all();
    }
}

void SimulatedWinKeyer::reply(std::string_view bytes)
{
    // Silence drops only what the chip says; its state keeps changing as before.
    if (!silent_)
        pty_->write(bytes);
}

std::uint8_t SimulatedWinKeyer::statusByte() const
{
    // XOFF when held or when the buffer passes two thirds of bufferSize: with 128, 86 items gives
    // 258 > 256 and sets it, while 85 gives 255 and does not.
    const bool xoff = holdXoff_ || buffer_.size() * 3 > options_.bufferSize * 2;
    // Busy as soon as there is something to send.
    const bool busy = busy_ || (!buffer_.empty() && !breakIn_);
    return static_cast<std::uint8_t>(0xC0 | (xoff ? 0x01 : 0) | (breakIn_ ? 0x02 : 0) | (busy ? 0x04 : 0));
}

void SimulatedWinKeyer::sendStatusIfChanged()
{
    const int status = statusByte();
    // lastStatus_ updates even while the host is closed, so such a change is not sent later; host
    // open resets it to -1 so the next check sends.
    if (status == lastStatus_)
        return;
    lastStatus_ = status;
    if (open_)
        reply(std::string(1, static_cast<char>(status)));
}

// Counts the bytes expected after the opcode, given the command gathered so far. For 0x00 the
// count depends on the second byte, so with the opcode alone it returns 1 to wait for that byte.
// Unknown opcodes below 0x20 take one parameter.
int SimulatedWinKeyer::parameterCount(const std::string& c)
{
    const auto first = static_cast<std::uint8_t>(c[0]);
    if (first == 0x00) {
        if (c.size() < 2)
            return 1;
        return static_cast<std::uint8_t>(c[1]) == 0x04 ? 2 : 1;   // only the echo test takes a byte
    }
    switch (first) {
    case 0x04: case 0x1B: return 2;
    case 0x05: return 3;
    case 0x0F: return 15;
    case 0x07: case 0x08: case 0x0A: case 0x13: case 0x15: case 0x1E: case 0x1F: return 0;
    default: return first < 0x20 ? 1 : 0;
    }
}

void SimulatedWinKeyer::handle(std::uint8_t b)
{
    received_.push_back(static_cast<char>(b));
    // Bytes from 0x20 up that arrive outside a command are text. Those from 0x80 up, and any text
    // while the host is closed, are dropped but still recorded in received_.
    if (command_.empty() && b >= 0x20) {
        if (b >= 0x80 || !open_)
            return;
        // Checked before the byte is queued, so it counts only text that came after XOFF was
        // already in force.
        if (statusByte() & 0x01)
            ++textWhileXoff_;
        buffer_.push_back({std::string(1, static_cast<char>(b))});
        mostBuffered_ = std::max(mostBuffered_, buffer_.size());
        sendStatusIfChanged();
        return;
    }
    command_.push_back(static_cast<char>(b));
    // The command is complete when its bytes after the opcode reach the count: 0x04 takes 2, so it
    // runs on its third byte. command_ is emptied first so the next byte starts a new command.
    if (static_cast<int>(command_.size()) - 1 < parameterCount(command_))
        return;
    std::string c;
    c.swap(command_);
    command(c);
}

void SimulatedWinKeyer::command(const std::string& c)
{
    // Past the end at() yields 0, so a short command reads zeros instead of going out of range.
    const auto at = [&c](std::size_t i) { return i < c.size() ? static_cast<std::uint8_t>(c[i]) : 0; };
    const std::uint8_t op = at(0);
    if (op == 0x00) {
        switch (at(1)) {
        case 0x02:
            open_ = true;
            ++opens_;
            // Forces the next status check to send a byte to the newly opened host.
            lastStatus_ = -1;
            reply(std::string(1, static_cast<char>(options_.version)));
            break;
        case 0x03:
            if (open_)
                ++closes_;
            open_ = false;
            buffer_.clear();
            sending_ = false;
            busy_ = false;
            break;
        case 0x04: reply(std::string(1, static_cast<char>(at(2)))); break;
        // Unlike 0x03, this leaves sending_ and busy_ as they are and does not count a close.
        case 0x01:
            open_ = false;
            buffer_.clear();
            break;
        default: break;   // not known here: ignored
        }
        return;
    }
    // Every other command still had its parameters consumed, so it is dropped whole while the host
    // is closed.
    if (!open_)
        return;
    switch (op) {
    case 0x01: sideTone_ = at(1); break;
    // A zero byte means "follow the knob": with knobMin_ 5 and knob_ 10 the speed is 15. Any other
    // byte is clamped to 5..99.
    case 0x02: speed_ = at(1) == 0 ? knobMin_ + knob_ : std::clamp<int>(at(1), 5, 99); break;
    case 0x03: weighting_ = at(1); break;
    case 0x04:
        lead_ = at(1);
        tail_ = at(2);
        break;
    case 0x05:
        knobMin_ = at(1);
        knobRange_ = at(2);
        break;
    case 0x07: reply(std::string(1, static_cast<char>(0x80 | knob_))); break;
    case 0x08:
        // Takes back the last queued item, whether text or a buffered command; an empty buffer is
        // left alone.
        if (!buffer_.empty())
            buffer_.pop_back();
        break;
    case 0x09: pins_ = at(1); break;
    case 0x0A:
        ++clears_;
        buffer_.clear();
        sending_ = false;
        busy_ = false;
        sendStatusIfChanged();
        break;
    case 0x0E: mode_ = at(1); break;
    case 0x15: reply(std::string(1, static_cast<char>(statusByte()))); break;
    case 0x17: ratio_ = at(1); break;
    case 0x18: case 0x19: case 0x1A: case 0x1B: case 0x1C: case 0x1E: case 0x1F:
        // Buffered commands are queued whole, opcode and parameters, and advance() runs them in
        // order with the text.
        buffer_.push_back({c});
        sendStatusIfChanged();
        break;
    default: break;
    }
}

// Each element counts its length plus a one-unit gap, then 2 more for the letter space. Elements
// ".-" give 2 + 4 + 2 = 8 units; at 20 WPM a dot is 60000 µs, so 480000 µs at timeScale 1. A blank
// takes 4 units, or 240000 µs.
std::chrono::microseconds SimulatedWinKeyer::characterTime(char c) const
{
    static const MorseTable table;
    int units = 4;   // a blank: a word space is 7 units, 3 of them the letter space before it
    if (c != ' ') {
        const std::string elements = table.elements(c);
        units = 0;
        for (char e : elements)
            units += (e == '-' ? 3 : 1) + 1;
        units += 2;   // the letter space: 3 units, one of them the gap above
    }
    // The floor of 5 keeps the divisor positive.
    const double dotUs = 1200000.0 / std::max(5, speed_);
    return std::chrono::microseconds(static_cast<long long>(units * dotUs * options_.timeScale));
}

void SimulatedWinKeyer::advance(std::chrono::steady_clock::time_point now)
{
    if (sending_ && now >= characterEnd_)
        sending_ = false;
    // Buffered commands run at once until a text character is reached; that character starts
    // keying and ends the loop, so commands between characters take no time.
    while (!sending_ && !buffer_.empty() && !breakIn_) {
        const Item item = buffer_.front();
        buffer_.pop_front();
        const auto op = static_cast<std::uint8_t>(item.bytes[0]);
        if (op >= 0x20) {
            busy_ = true;
            sent_ += item.bytes;
            sendStatusIfChanged();
            // Mode bit 0x04 echoes each character to the host as it starts.
            if (mode_ & 0x04)
                reply(item.bytes);
            sending_ = true;
            characterEnd_ = now + characterTime(item.bytes[0]);
            changed_.notify_all();
            break;
        }
        // Only 0x18 and 0x1C act here; the other buffered opcodes are taken off the queue with no
        // effect.
        if (op == 0x18)
            ptt_ = item.bytes.size() > 1 && item.bytes[1] != 0;
        else if (op == 0x1C && item.bytes.size() > 1)
            speed_ = std::clamp<int>(static_cast<std::uint8_t>(item.bytes[1]), 5, 99);
    }
    // BUSY clears only when nothing is keying, nothing is queued and the paddle is not held.
    if (!sending_ && buffer_.empty() && !breakIn_)
        busy_ = false;
    sendStatusIfChanged();
}

} // namespace hanto::sim
