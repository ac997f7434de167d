/*
 * Runs the link to one transceiver. start() resets the per-link state under mutex_ and, when a
 * port is named, spawns the I/O thread; run() opens the port through opener_ and queues the
 * protocol's startup commands. It then loops: it writes the commands that are due, reads with a
 * wait bounded by the next due time, the next poll or kSlice, and hands buffered bytes to the
 * protocol. GUI-thread operations turn band, mode, PTT, keyer and console requests into protocol
 * commands queued in outgoing_, with due times spaced by each command's pause. The parsers call
 * back through the RigContext methods with mutex_ held, and report() turns readings into VFO
 * texts, band memory and events posted to the sink.
 */
#include "rig/RigSession.h"

#include "log/QsoCodes.h"
#include "platform/TcpPort.h"
#include "rig/IcomProtocol.h"
#include "text/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>
#include <pthread.h>

namespace hanto {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The longest the I/O thread sleeps in one wait: bounds how late a queued
// command goes out and how long stopping takes.
constexpr auto kSlice = 20ms;
// Used only for the rigctld TCP connection; serial ports are opened without a timeout here.
constexpr auto kConnectTimeout = 2000ms;

// Either form means no port, so start() resets the state but spawns no thread.
bool noPort(const std::string& port) { return port.empty() || port == "COM0"; }

// Also true for empty text, because all_of holds on an empty range.
bool allHex(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Replaces only the first "%s". A format without one comes back unchanged.
std::string formatted(const char* format, const std::string& value)
{
    std::string out = format;
    auto at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, value);
    return out;
}

// The rigctld family connects by TCP to config.port with the default rigctld port. Every other
// model opens a serial port. `missing` is set only when the port maps to a device path that does
// not exist; an empty path leaves it false. The error_code form keeps exists() from throwing.
std::unique_ptr<SerialPort> openDefault(const RigConfig& config, std::string& error, bool& missing)
{
    missing = false;
    if (rigModel(config.model).family == RigFamily::Rigctld)
        return openTcpPort(config.port, RigSession::kDefaultRigctldPort, kConnectTimeout, error);
    std::string path = serialDevicePath(config.port);
    std::error_code ec;
    missing = !path.empty() && !std::filesystem::exists(path, ec);
    return openSerialPort(config.port, config.baud, error);
}

} // namespace

// The protocol for model 0 is made at once, so operations called before start() always find a
// protocol. Both VFO slots of each of the 16 bands start at the band's lower edge with mode 0.
RigSession::RigSession(EventSink& sink) : sink_(sink), opener_(openDefault), protocol_(makeRigProtocol(0))
{
    for (int band = 0; band < 16; ++band)
        for (auto& slot : bandMemory_[static_cast<std::size_t>(band)])
            slot = {bandLowerKhz(band), 0};
}

// Joins the I/O thread, so it never runs on after this object is gone.
RigSession::~RigSession() { stop(); }

void RigSession::setRigLogFile(std::filesystem::path file)
{
    std::lock_guard lock(mutex_);
    rigLogFile_ = std::move(file);
}

// This setter and the handler setters below take no lock, yet the I/O thread reads pollInterval_,
// opener_ and the handlers, so they belong before start().
void RigSession::setPollInterval(std::chrono::milliseconds interval) { pollInterval_ = interval; }
void RigSession::setPortOpener(PortOpener opener) { opener_ = std::move(opener); }
void RigSession::setMessageHandler(std::function<void(const std::string&)> handler)
{
    messageHandler_ = std::move(handler);
}
void RigSession::setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }
void RigSession::setReadingHandler(std::function<void(double, int, int)> handler)
{
    readingHandler_ = std::move(handler);
}

int RigSession::model() const
{
    std::lock_guard lock(mutex_);
    return config_.model;
}

void RigSession::start(const RigConfig& config)
{
    // Called before taking the lock: the join inside stop() would deadlock against a thread that
    // is waiting for mutex_.
    stop();
    std::lock_guard lock(mutex_);
    config_ = config;
    // The model is stored as the table's code for it and the baud as normalised, so the thread and
    // statusText() see those values, not the raw settings.
    config_.model = rigModel(config.model).code;
    config_.baud = normaliseBaud(config.baud);
    rigLog(std::string("Set rig ") + rigModel(config_.model).text + "\n");
    protocol_ = makeRigProtocol(config_.model);
    protocol_->reset();
    status_.clear();
    vfoState_ = 'A';
    currentHz_ = 0;
    currentMode_ = 0;
    lastPostedMode_ = 0;
    lastPostedBand_ = -1;
    outgoing_.clear();
    // A no-port config still clears status_ and the queue, and it leaves open_ false after the
    // stop() above.
    if (noPort(config_.port))
        return;
    stopping_ = false;
    // opening_ is raised before the thread exists, so waitUntilOpen() waits for the outcome. The
    // thread gets its own copy of config_.
    opening_ = true;
    thread_ = std::thread(&RigSession::run, this, config_);
}

void RigSession::stop()
{
    // stopping_ is atomic and set without the lock. The loop tests it once per pass, so the join
    // takes about one read wait plus any write in progress.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    open_ = running_ = opening_ = false;
    outgoing_.clear();
}

// When no thread was started, opening_ is already false, so this returns false at once.
bool RigSession::waitUntilOpen(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    openChanged_.wait_for(lock, timeout, [this] { return !opening_; });
    return open_;
}

// On failure the status is "<port>: ", then kCannotOpen when the device is missing, then the error
// in parentheses. For example, port COM3 with error "busy" gives "COM3: (busy)" when the device
// exists. Without an opener, only "COM3: " is left.
std::unique_ptr<SerialPort> RigSession::openPort(const RigConfig& config, std::string& status)
{
    std::string error;
    bool missing = false;
    auto port = opener_ ? opener_(config, error, missing) : nullptr;
    if (port)
        return port;
    status = config.port + ": ";
    if (missing)
        status += kCannotOpen;
    if (!error.empty())
        status += (missing ? " (" : "(") + error + ")";
    return nullptr;
}

void RigSession::run(RigConfig config)
{
    // Named so that the thread shows in top and in the idle-cost benchmark.
    ::pthread_setname_np(::pthread_self(), "hanto-rig-io");
    std::string failure;
    // Opened without the lock, so a slow open or connect does not block the GUI thread.
    auto port = openPort(config, failure);
    {
        std::lock_guard lock(mutex_);
        // Cleared on both outcomes and followed by a notify, so waitUntilOpen() wakes whether the
        // port opened or not.
        opening_ = false;
        if (!port) {
            status_ = failure;
            rigLog(failure + "\n");
            openChanged_.notify_all();
            return;
        }
        // open_ must be true before the startup commands are queued: enqueueLocked() drops
        // everything while the link is closed.
        open_ = running_ = true;
        status_ = statusText();
        enqueueLocked(protocol_->startup(*this));
    }
    openChanged_.notify_all();
    // Called without mutex_, so the handler may call view().
    if (changeHandler_)
        changeHandler_();

    std::string inbox;
    // Silence is counted from the moment the port opened.
    auto lastData = Clock::now();
    auto nextPoll = Clock::now() + pollInterval_;
    bool lost = false;
    while (!stopping_) {
        auto now = Clock::now();
        writeDue(*port, now);
        // Wakes at the earliest of the next poll, one slice, and the front command's due time.
        auto wake = std::min(nextPoll, now + kSlice);
        {
            std::lock_guard lock(mutex_);
            if (!outgoing_.empty())
                wake = std::min(wake, outgoing_.front().due);
        }
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now);
        // A due time already past gives a negative wait, clamped to a read that does not wait.
        inbox += port->read(std::max(wait, 0ms));
        if (port->failed()) {
            lost = true;
            break;
        }
        now = Clock::now();
        bool changed = false;
        {
            std::lock_guard lock(mutex_);
            const auto threshold = static_cast<std::size_t>(rigModel(config_.model).readThreshold);
            // Bytes pile up in inbox until the model's read threshold is reached, then go to the
            // parser in one batch. With a threshold of 0, any non-empty inbox is handed over.
            if (!inbox.empty() && inbox.size() >= threshold) {
                lastData = now;
                protocol_->received(inbox, *this);
                inbox.clear();
                changed = true;
            } else if (now - lastData > kSilentAfter && vfoState_ != ' ') {
                vfoState_ = ' ';
                changed = true;
            }
            if (now >= nextPoll) {
                // The toggle flips on every poll, so the protocol can alternate between two
                // queries. status_ is rewritten at each poll, replacing any earlier status.
                pollToggle_ = !pollToggle_;
                status_ = statusText();
                enqueueLocked(protocol_->poll(pollToggle_));
                nextPoll = now + pollInterval_;
            }
        }
        if (changed && changeHandler_)
            changeHandler_();
    }

    std::lock_guard lock(mutex_);
    if (lost) {
        // A lost port gets only the status and log entry. Otherwise the goodbye bytes are written
        // at once, with the lock held, bypassing the queue and its pauses.
        portLost(*port);
    } else {
        for (const auto& w : protocol_->goodbye())
            port->write(w.bytes);
    }
    port.reset();
    open_ = running_ = false;
    outgoing_.clear();
}

void RigSession::portLost(const SerialPort& port)
{
    status_ = config_.port + ": " + kPortLost;
    if (!port.errorText().empty())
        status_ += " (" + port.errorText() + ")";
    rigLog(status_ + "\n");
    vfoState_ = ' ';
    // The status also goes to the sink as an event, since the thread is about to end.
    sink_.post(StatusText{status_});
}

void RigSession::writeDue(SerialPort& port, Clock::time_point now)
{
    // One write at a time is taken out under the lock and written without it:
    // a slow line must not hold up the GUI thread, which takes the lock to
    // queue commands and to draw.
    for (;;) {
        RigWrite w;
        {
            std::lock_guard lock(mutex_);
            // Stops at the first entry not yet due, so entries always go out in queue order.
            if (outgoing_.empty() || outgoing_.front().due > now)
                return;
            w = std::move(outgoing_.front().write);
            outgoing_.pop_front();
        }
        // An entry with no bytes writes nothing and serves only to carry a pause.
        if (!w.bytes.empty())
            port.write(w.bytes);
        std::lock_guard lock(mutex_);
        // Only text writes are remembered, for resendLastText().
        if (w.text)
            lastText_ = w.bytes;
        if (w.pauseAfterMs > 0) {
            // The pause counts from the moment the bytes went out, however late
            // this pass came round.
            const auto next = Clock::now() + std::chrono::milliseconds(w.pauseAfterMs);
            // Every queued entry due earlier is held back to `next`. For example, with a 100 ms
            // pause, entries due at now and now+50 ms both become due at now+100 ms. The pass then
            // ends, and the following loop pass writes them.
            for (auto& p : outgoing_)
                p.due = std::max(p.due, next);
            return;
        }
    }
}

// Closed links drop commands. The first new command is due at the later of now and the last queued
// command's due time plus its pause, and each following one comes after the previous command's
// pause. For example, an empty queue and pauses 30, 0, 0 give due times now, now+30 ms and now+30
// ms.
void RigSession::enqueueLocked(const RigCommands& commands)
{
    if (!open_ || commands.empty())
        return;
    auto at = Clock::now();
    if (!outgoing_.empty()) {
        const auto& last = outgoing_.back();
        at = std::max(at, last.due + std::chrono::milliseconds(last.write.pauseAfterMs));
    }
    for (const auto& w : commands) {
        outgoing_.push_back({w, at});
        at += std::chrono::milliseconds(w.pauseAfterMs);
    }
}

void RigSession::enqueue(const RigCommands& commands)
{
    std::lock_guard lock(mutex_);
    enqueueLocked(commands);
}

// For example, "COM3 4800baud", or "localhost:4532 rigctld" for the rigctld family.
std::string RigSession::statusText() const
{
    if (rigModel(config_.model).family == RigFamily::Rigctld)
        return config_.port + " rigctld";
    return config_.port + " " + std::to_string(config_.baud) + "baud";
}

// ---- operations ------------------------------------------------------------

void RigSession::setBand(int band)
{
    if (band < 0 || band >= 16)
        return;
    std::lock_guard lock(mutex_);
    // VFO B uses slot 1. Both 'A' and the silent ' ' use slot 0.
    const int slot = vfoState_ == 'B' ? 1 : 0;
    const BandSlot memory = bandMemory_[static_cast<std::size_t>(band)][static_cast<std::size_t>(slot)];
    // With no open port, only the VFO text is redrawn from the band memory, so the window still
    // follows the log.
    if (!open_) {
        simulateDisplay(slot, memory.khz, memory.mode);
        return;
    }
    enqueueLocked(protocol_->tune(memory.khz * 1000.0, memory.mode, vfoState_));
}

void RigSession::setMode(int band, int logMode)
{
    std::lock_guard lock(mutex_);
    // With no port, the band's memory takes the new mode and the display is redrawn. With a port
    // open, `band` is ignored and the log mode is translated using the current frequency; for
    // example, SSB at 14 MHz becomes USB.
    if (!open_) {
        if (band < 0 || band >= 16)
            return;
        const int slot = vfoState_ == 'B' ? 1 : 0;
        auto& memory = bandMemory_[static_cast<std::size_t>(band)][static_cast<std::size_t>(slot)];
        memory.mode = logMode;
        simulateDisplay(slot, memory.khz, logMode);
        return;
    }
    enqueueLocked(protocol_->setMode(rigModeOfLogMode(logMode, currentHz_), vfoState_));
}

// Takes a log mode, unlike report(), which takes a rig mode.
void RigSession::simulateDisplay(int vfoIndex, double khz, int logMode)
{
    vfoText_[vfoIndex] = rigDisplayText(khz * 1000.0, modeText(logMode));
}

void RigSession::tuneTo(double hz, int rigMode)
{
    std::lock_guard lock(mutex_);
    enqueueLocked(protocol_->tune(hz, rigMode, vfoState_));
}

void RigSession::selectVfo(bool b)
{
    std::lock_guard lock(mutex_);
    enqueueLocked(protocol_->selectVfo(b, *this));
}

void RigSession::setPtt(bool on)
{
    std::lock_guard lock(mutex_);
    // The state is recorded every time; a command is queued only when the config lets the rig
    // switch PTT.
    pttOn_ = on;
    if (config_.rigPtt)
        enqueueLocked(protocol_->ptt(on));
}

void RigSession::sendKeyerText(std::string_view text)
{
    std::lock_guard lock(mutex_);
    enqueueLocked(protocol_->keyerText(text));
}

void RigSession::setKeyerSpeed(int wpm)
{
    std::lock_guard lock(mutex_);
    enqueueLocked(protocol_->keyerSpeed(wpm));
}

void RigSession::sendDirectCommand(const std::string& text)
{
    if (text.empty())
        return;
    {
        std::lock_guard lock(mutex_);
        rigLog(text + "\n");
    }
    switch (text.front()) {
    case 'I': case 'i': case 'Y': case 'y': sendCommandText(text); return;
    case 'K': case 'k': sendCommandText(text + ";"); return;
    default: break;
    }
    const std::string word = text::upperAscii(text);
    if (word == "VA")
        selectVfoA();
    else if (word == "VB")
        selectVfoB();
}

void RigSession::sendCommandText(const std::string& text)
{
    const std::string rest = text.substr(1);
    std::optional<std::string> bytes;
    bool hex = false;
    // 'Y' with exactly 10 more characters is read as 5 hex bytes; for example, "Y0102030405" gives
    // the bytes 01 02 03 04 05. Any other length falls through to the text path below.
    if (text.size() == 11 && text.front() == 'Y') {
        hex = true;
        std::string digits = text::upperAscii(rest);
        if (allHex(digits)) {
            bytes.emplace();
            for (std::size_t i = 0; i < digits.size(); i += 2)
                bytes->push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
        }
    } else if (text.front() == 'I' && rest.size() % 2 == 0) {
        hex = true;
        // Called before the lock is taken, because model() takes it itself. The model's CI-V
        // address is used.
        bytes = icom::frame(rigModel(model()).civAddress, text::upperAscii(rest));
    }
    if (hex && !bytes) {
        // Bad hex is reported through the message handler on the calling thread and nothing is
        // queued.
        if (messageHandler_)
            messageHandler_(formatted(kBadCommand, text::upperAscii(rest)));
        return;
    }
    std::lock_guard lock(mutex_);
    if (hex) {
        // Marked as not text, so raw byte commands are never replayed by resendLastText().
        enqueueLocked({{*bytes, 0, false}});
        return;
    }
    std::string command = rest;
    if (rigModel(config_.model).family == RigFamily::Rigctld) {
        // rigctld reads lines; the ';' the console needs to send a command is
        // not part of it.
        while (!command.empty() && command.back() == ';')
            command.pop_back();
        command += "\n";
    }
    // In every case the first character has been dropped: for a 'K' command, only the rest and the
    // appended ';' remain.
    enqueueLocked({{command, 0, true}});
}

RigView RigSession::view() const
{
    std::lock_guard lock(mutex_);
    RigView v;
    v.model = config_.model;
    v.port = config_.port;
    v.baud = config_.baud;
    v.vfoState = vfoState_;
    v.vfoA = vfoText_[0];
    v.vfoB = vfoText_[1];
    // The current text is empty while the VFO state is the silent ' '.
    v.current = vfoState_ == 'A' ? vfoText_[0] : vfoState_ == 'B' ? vfoText_[1] : std::string();
    v.currentHz = currentHz_;
    v.currentMode = currentMode_;
    v.status = status_;
    v.open = open_;
    v.running = running_;
    return v;
}

double RigSession::currentFrequency() const
{
    return currentHz_;   // parsers only, with the lock held; others use view()
}

int RigSession::currentMode() const { return currentMode_; }

RigSession::BandSlot RigSession::bandMemory(int band, int vfoIndex) const
{
    std::lock_guard lock(mutex_);
    // Out-of-range requests get a zero slot instead of failing.
    if (band < 0 || band >= 16 || vfoIndex < 0 || vfoIndex > 1)
        return {};
    return bandMemory_[static_cast<std::size_t>(band)][static_cast<std::size_t>(vfoIndex)];
}

// ---- the reading sink and the rest of the parser's context ----------------------

void RigSession::report(double hz, int rigMode, int vfoIndex)
{
    // The negated comparison also rejects NaN frequencies.
    if (!(hz >= 0) || rigMode < 0 || vfoIndex < 0)
        return;
    // The handler gets every accepted reading, even ones outside all bands and from a VFO index
    // beyond 1.
    if (readingHandler_)
        readingHandler_(hz, rigMode, vfoIndex);
    if (vfoIndex < 2)
        vfoText_[vfoIndex] = rigDisplayText(hz, rigModeName(rigMode));
    auto band = bandOfKhz(hz / 1000.0);
    if (!band)
        return;
    if (vfoIndex < 2) {
        auto& slot = bandMemory_[static_cast<std::size_t>(*band)][static_cast<std::size_t>(vfoIndex)];
        slot.khz = hz / 1000.0;
        // Some protocols store the mode last posted to the log instead of the mode read from the
        // radio.
        slot.mode = protocol_->storesPostedMode() ? lastPostedMode_ : rigMode;
    }
    // Only the active VFO's reading moves the log. For example, 7,012,340 Hz on VFO A while 'A' is
    // active sets band 2.
    const bool active = (vfoState_ == 'A' && vfoIndex == 0) || (vfoState_ == 'B' && vfoIndex == 1);
    if (!active)
        return;
    currentHz_ = hz;
    currentMode_ = rigMode;
    // Mode and band are posted only when they change; the frequency is posted on every active
    // reading. The band is reset to -1 at start, so the first active reading always posts it, but
    // the mode is reset to 0, so a first CW reading posts no mode.
    if (rigMode != lastPostedMode_) {
        sink_.post(ModeFromRig{logModeOfRigMode(rigMode)});
        lastPostedMode_ = rigMode;
    }
    if (*band != lastPostedBand_) {
        sink_.post(BandFromRig{*band, static_cast<std::int64_t>(hz)});
        lastPostedBand_ = *band;
    }
    sink_.post(FrequencyFromRig{static_cast<std::int64_t>(hz)});
}

int RigSession::storedMode(int vfoIndex) const
{
    // Any index other than 1 reads slot 0.
    return vfoIndex == 1 ? storedMode_[1] : storedMode_[0];
}

void RigSession::setStoredMode(int vfoIndex, int rigMode)
{
    if (vfoIndex == 0 || vfoIndex == 1)
        storedMode_[static_cast<std::size_t>(vfoIndex)] = rigMode;
}

void RigSession::rigLog(std::string_view text)
{
    // Writes only when rig logging is on and a file has been set. Carriage returns are dropped,
    // tabs become spaces, and each entry gets an "HH:MM " prefix. The file is opened in append
    // mode on every call, and callers supply the newline.
    if (!config_.rigLog || rigLogFile_.empty())
        return;
    std::string line;
    for (char c : text) {
        if (c == '\r')
            continue;
        line.push_back(c == '\t' ? ' ' : c);
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M ", &local);
    std::ofstream out(rigLogFile_, std::ios::binary | std::ios::app);
    out << stamp << line;
}

// Called by parsers with the lock held, hence enqueueLocked().
void RigSession::resendLastText()
{
    if (!lastText_.empty())
        enqueueLocked({{lastText_, 0, true}});
}

// Changes only config_.model; protocol_ stays the one made at start().
void RigSession::switchModel(int code) { config_.model = rigModel(code).code; }

// Reached from the parsers on the I/O thread, with mutex_ held.
void RigSession::radioError(std::string_view text)
{
    if (messageHandler_)
        messageHandler_(std::string(text));
}

} // namespace hanto
