#include "keyer/WinKeyer.h"

#include <algorithm>
#include <cmath>

namespace hanto {
namespace {

std::uint8_t byteIn(long v, long lo, long hi) { return static_cast<std::uint8_t>(std::clamp(v, lo, hi)); }

} // namespace

WinKeyer::WinKeyer(Listener& listener, PortOpener opener, Timing timing)
    : listener_(listener), opener_(std::move(opener)), timing_(timing)
{
    if (!opener_)
        opener_ = [](const std::string& port, int baud, std::string& error) {
            return openSerialPort(port, baud, error);
        };
}

WinKeyer::~WinKeyer() { close(); }

void WinKeyer::open(const std::string& port)
{
    close();
    {
        std::lock_guard lock(mutex_);
        port_ = port;
        outbox_.clear();
        status_ = {};
        caughtUp_ = true;
        markerOut_ = false;
        textSinceMarker_ = false;
    }
    reader_ = {};
    version_ = 0;
    echoAnswered_ = false;
    versionAnswered_ = false;
    stop_ = false;
    state_ = State::Opening;
    thread_ = std::thread(&WinKeyer::run, this, port);
}

void WinKeyer::close()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    const State s = state_;
    if (s == State::Opening || s == State::Open)
        state_ = State::Closed;
}

std::string WinKeyer::port() const
{
    std::lock_guard lock(mutex_);
    return port_;
}

WinKeyerStatus WinKeyer::status() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

std::string WinKeyer::parameterBytes(const CwParams& p)
{
    std::string b;
    auto put = [&b](std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t x : bytes)
            b.push_back(static_cast<char>(x));
    };
    // Mode: serial echo on, iambic B, the paddles swapped when reversed.
    put({0x0E, static_cast<std::uint8_t>(0x04 | (p.paddleReverse ? 0x08 : 0x00))});
    // Pins: key on output 1, PTT and side tone as the settings say.
    put({0x09, static_cast<std::uint8_t>(0x04 | (p.pttEnabled ? 0x01 : 0x00) | (p.sideTone ? 0x02 : 0x00))});
    // Side tone: the chip's steps are 4000 Hz divided by 1..10.
    put({0x01, byteIn(std::lround(4000.0 / std::max(1, p.sideToneHz)), 1, 10)});
    put({0x02, byteIn(p.wpm, 5, 99)});
    // Weighting 50 is a dot of one unit; the dit/dah ratio 50 is 1:3.
    put({0x03, byteIn(std::lround(50.0 * p.weightDot), 10, 90)});
    const double ratio = p.weightDot > 0 ? p.weightDash / p.weightDot : 3.0;
    put({0x17, byteIn(std::lround(50.0 * ratio / 3.0), 33, 66)});
    // PTT lead-in and tail in 10 ms steps.
    put({0x04, byteIn(p.pttEnabled ? p.pttLeadMs / 10 : 0, 0, 250),
         byteIn(p.pttEnabled ? p.pttHoldMs / 10 : 0, 0, 250)});
    put({0x05, kKnobMinWpm, kKnobRange, 0x00});
    return b;
}

void WinKeyer::setParameters(const CwParams& params)
{
    std::lock_guard lock(mutex_);
    params_ = params;
    if (state_ == State::Open && outbox_.size() < kOutboxLimit)
        outbox_ += parameterBytes(params);
}

bool WinKeyer::queue(std::string_view bytes)
{
    std::lock_guard lock(mutex_);
    if (state_ != State::Open || outbox_.size() + bytes.size() > kOutboxLimit)
        return false;
    outbox_ += bytes;
    return true;
}

void WinKeyer::clearBuffer()
{
    std::lock_guard lock(mutex_);
    if (state_ != State::Open)
        return;
    // A stop goes before any text still queued here (and any marker: the
    // next idle status asks again).
    outbox_.clear();
    outbox_.push_back(0x0A);
    markerOut_ = false;
}

void WinKeyer::setDevicePtt(bool on) { queue(std::string{0x18, static_cast<char>(on ? 1 : 0)}); }

int WinKeyer::sendCharacter(char c)
{
    if (state_ != State::Open)
        return -1;
    const auto u = static_cast<unsigned char>(c);
    // The chip knows ASCII only: kana and the program's '~' join are skipped.
    if (u < 0x20 || u >= 0x7F || c == '~')
        return 0;
    const char sent = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    std::lock_guard lock(mutex_);
    if (state_ != State::Open || outbox_.size() >= kOutboxLimit)
        return -1;
    outbox_.push_back(sent);
    caughtUp_ = false;
    textSinceMarker_ = true;
    return 1;
}

bool WinKeyer::pause(std::chrono::milliseconds d)
{
    const auto end = std::chrono::steady_clock::now() + d;
    while (!stop_ && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(5), end - std::chrono::steady_clock::now()));
    return !stop_;
}

bool WinKeyer::awaitAnswer(SerialPort& port, const std::atomic<bool>& answered)
{
    const auto end = std::chrono::steady_clock::now() + timing_.answer;
    while (!answered && !stop_ && !port.failed() && std::chrono::steady_clock::now() < end)
        reader_.feed(port.read(timing_.poll), *this);
    return answered;
}

void WinKeyer::flush(SerialPort& port)
{
    std::string out;
    {
        std::lock_guard lock(mutex_);
        out.swap(outbox_);
    }
    if (!out.empty())
        port.write(out);
}

void WinKeyer::fail(State state, const std::string& message)
{
    state_ = state;
    listener_.winKeyerFailed(message);
}

void WinKeyer::run(std::string path)
{
    std::string error;
    std::unique_ptr<SerialPort> port = opener_(path, kBaud, error);
    if (!port) {
        fail(State::CannotOpen, "WinKeyer: " + path + " を開けません (" + error + ")");
        return;
    }
    if (!pause(timing_.settle))
        return;
    // Nulls first: a command the parser was left in the middle of ends.
    port->write(std::string(3, '\x13'));
    reader_.awaitEcho(kEchoTestValue);
    port->write(std::string{'\x00', '\x04', static_cast<char>(kEchoTestValue)});
    bool answered = awaitAnswer(*port, echoAnswered_);
    if (answered) {
        reader_.awaitVersion();
        port->write(std::string{'\x00', '\x02'});
        answered = awaitAnswer(*port, versionAnswered_);
    }
    reader_.awaitNothing();
    if (stop_)
        return;
    if (!answered) {
        if (port->failed())
            fail(State::Lost, "WinKeyer: " + path + " との接続が切れました");
        else
            fail(State::NoAnswer, "WinKeyer: " + path + " から応答がありません");
        return;
    }
    {
        std::lock_guard lock(mutex_);
        outbox_ = parameterBytes(params_);
        state_ = State::Open;
    }
    listener_.winKeyerOpened(version_);
    while (!stop_) {
        const std::string bytes = port->read(timing_.poll);
        if (!bytes.empty())
            reader_.feed(bytes, *this);
        flush(*port);
        if (port->failed()) {
            fail(State::Lost, "WinKeyer: " + path + " との接続が切れました");
            return;
        }
    }
    // Back to standalone: whatever is still queued goes first.
    flush(*port);
    port->write(std::string{'\x00', '\x03'});
}

// ---- bytes from the chip, on the thread --------------------------------------------

void WinKeyer::status(const WinKeyerStatus& s)
{
    // An idle status may have left the chip before it read the last
    // characters queued; then it says nothing about them. A marker (an echo
    // test, answered in order with everything else) and a status request
    // after it tell for sure: the status that follows the marker's answer
    // counts.
    WinKeyerStatus reported = s;
    {
        std::lock_guard lock(mutex_);
        status_ = s;
        if (!s.busy && !caughtUp_) {
            reported.busy = true;
            if (!markerOut_ && state_ == State::Open && outbox_.size() < kOutboxLimit) {
                markerValue_ = static_cast<std::uint8_t>(markerValue_ % 31 + 1);
                outbox_ += std::string{'\x00', '\x04', static_cast<char>(markerValue_), '\x15'};
                markerOut_ = true;
                textSinceMarker_ = false;
            }
        }
    }
    if (state_ == State::Open)
        listener_.winKeyerStatus(reported);
}

void WinKeyer::marker(std::uint8_t value)
{
    std::lock_guard lock(mutex_);
    if (!markerOut_ || value != markerValue_)
        return;
    markerOut_ = false;
    if (!textSinceMarker_)
        caughtUp_ = true;
}

void WinKeyer::knob(int value)
{
    if (state_ == State::Open)
        listener_.winKeyerKnob(std::clamp(kKnobMinWpm + value, CwParams::kMinWpm, CwParams::kMaxWpm));
}

void WinKeyer::echoed(char)
{
    if (state_ == State::Open)
        listener_.winKeyerEchoed();
}

void WinKeyer::version(int v)
{
    version_ = v;
    versionAnswered_ = true;
}

} // namespace hanto
