/*
 * Drives the HID keyer through two handles to one device. writer_ is used by every writer under
 * writeMutex_, and a reader handle is owned by a thread running readerLoop. writeReport opens the
 * device when needed: discoverLocked opens both handles, starts the reader and tells the listener.
 * A failed write or read closes it so the next write looks again. Below version 20 the host keys
 * the lines: setLine keeps one active-low bit per line in lineState_, and the reader polls with
 * command 4 and resends the state when it differs from lineSent_. From 20 on, setLine does
 * nothing; sendCode and sendParameters hand the work to the device. joinMutex_ is always taken
 * before writeMutex_.
 */
#include "keyer/UsbKeyer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace hanto {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Clamps before narrowing: 300 gives 255, -5 gives 0.
std::uint8_t byteOf(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Twice the weight, rounded half away from zero: 1.5 gives 3, 3.25 gives 7.
std::uint8_t twiceWeight(double w) { return byteOf(static_cast<int>(std::lround(w * 2.0))); }

} // namespace

int keyerVersion(const std::string& product, const std::string& manufacturer)
{
    // The size test makes index 13 valid. A '2' at index 11 and a '0' at 13 give 20.
    if (product.size() > 13 && isDigit(product[11]) && isDigit(product[13]))
        return 10 * (product[11] - '0') + (product[13] - '0');
    return !manufacturer.empty() && manufacturer[0] == 'J' ? 10 : 99;
}

UsbKeyer::UsbKeyer(HidBackend& backend, Listener& listener) : backend_(backend), listener_(listener) {}

UsbKeyer::~UsbKeyer() { close(); }

void UsbKeyer::start() { writeReport(1, {kLinesReleased}); }

void UsbKeyer::stopAndJoinReader()
{
    // Cleared after the join so the next reader is not told to stop at once.
    stopReader_ = true;
    if (reader_.joinable())
        reader_.join();
    stopReader_ = false;
}

void UsbKeyer::close()
{
    std::lock_guard join(joinMutex_);
    // The reader is joined before writeMutex_ is taken, because readerLoop takes writeMutex_ on
    // each pass.
    stopAndJoinReader();
    std::lock_guard lock(writeMutex_);
    if (!writer_)
        return;
    // Below 20 the lines are released. From 20 the same reports go out as clearBuffer and
    // setDevicePtt(false).
    if (version_ < kDeviceTimingVersion) {
        writeLocked(1, {kLinesReleased});
        writeLocked(2, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F});
    } else {
        writeLocked(0x34, {});
        writeLocked(0x35, {0, 0});
    }
    closeLocked();
}

void UsbKeyer::closeLocked()
{
    writer_.reset();
    open_ = false;
    // The reader closes its own handle at its next look (within a read timeout).
    stopReader_ = true;
}

bool UsbKeyer::writeReport(std::uint8_t command, std::initializer_list<std::uint8_t> params)
{
    if (!open_) {
        // A reader that lost the device has ended or ends within one read
        // timeout; it is joined before a new one starts.
        std::lock_guard join(joinMutex_);
        // Checked again under joinMutex_, so only one caller discovers and the others write to
        // what it found. When nothing is found, writer_ is null and writeLocked returns false.
        if (!open_) {
            stopAndJoinReader();
            std::lock_guard lock(writeMutex_);
            discoverLocked();
            return writeLocked(command, params);
        }
    }
    std::lock_guard lock(writeMutex_);
    return writeLocked(command, params);
}

bool UsbKeyer::writeLocked(std::uint8_t command, std::initializer_list<std::uint8_t> params)
{
    if (!writer_)
        return false;
    // At least 8 zeroed bytes. Byte 0 stays 0, the command goes in byte 1 and the parameters from
    // byte 2; those that do not fit are dropped. With outputLength_ 9, command 0x22 {lead, hold}
    // fills bytes 1 to 3.
    HidReport report(std::max<std::size_t>(outputLength_, 8), 0);
    report[1] = command;
    std::size_t i = 2;
    for (std::uint8_t p : params) {
        if (i >= report.size())
            break;
        report[i++] = p;
    }
    if (writer_->write(report))
        return true;
    // Unplugged, most likely: the next write looks for the device again.
    closeLocked();
    return false;
}

void UsbKeyer::discoverLocked()
{
    // Counts every attempt, whether a device is found or not.
    ++enumerations_;
    for (const HidDeviceInfo& info : backend_.enumerate(kVendorId, kProductId)) {
        if (info.vendorId != kVendorId || info.productId != kProductId)
            continue;
        auto writer = backend_.open(info);
        if (!writer)
            continue;
        // A second handle for the thread. If it fails, the writer just opened is dropped at
        // continue.
        auto reader = backend_.open(info);
        if (!reader)
            continue;
        const int version = keyerVersion(info.product, info.manufacturer);
        version_ = version;
        outputLength_ = info.outputLength;
        writer_ = std::move(writer);
        lineSent_ = kLinesReleased;
        stopReader_ = false;
        open_ = true;
        // The version is passed by value, so the reader keeps the one it started with.
        reader_ = std::thread(&UsbKeyer::readerLoop, this, std::move(reader), version);
        listener_.opened(version);
        return;
    }
}

void UsbKeyer::readerLoop(std::unique_ptr<HidDevice> reader, int version)
{
    HidReport report;
    while (!stopReader_) {
        const int got = reader->read(report, kReadTimeoutMs);
        // Checked again because read can block for up to kReadTimeoutMs.
        if (stopReader_)
            break;
        // The thread drops the writer and clears open_, then ends without joining itself; the next
        // writeReport joins it before discovering again.
        if (got < 0) {
            listener_.message(kReadErrorText);
            {
                std::lock_guard lock(writeMutex_);
                writer_.reset();
                open_ = false;
            }
            listener_.message(kLostText);
            break;
        }
        if (got > 0)
            dispatch(report, version);
        // After every read, report or timeout, it sends either the changed line state or the query
        // whose answer dispatch takes as kind 4 with byte 3 equal to 3.
        if (version < kDeviceTimingVersion) {
            // Below 2.0 the device answers each query with its paddle contacts.
            std::lock_guard lock(writeMutex_);
            const std::uint8_t state = lineState_;
            if (state != lineSent_) {
                if (writeLocked(1, {state}))
                    lineSent_ = state;
            } else {
                writeLocked(4, {0x0F, 3});
            }
        } else if (got > 0) {
            for (int waited = 0; waited < 100 && !stopReader_; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

void UsbKeyer::dispatch(const HidReport& r, int version)
{
    // Bytes past the end read as 0, so a short report cannot index out of range.
    auto at = [&r](std::size_t i) -> std::uint8_t { return i < r.size() ? r[i] : 0; };
    const std::uint8_t kind = at(1);
    if (kind == '!') {
        const int v = at(2);
        if (v != 0 && v != halfDot_) {
            // v=24 gives 25 wpm. Nothing is reported when v equals the halfDot_ last sent or the
            // speed falls outside CwParams' range.
            const int wpm = 600 / v;
            if (wpm >= CwParams::kMinWpm && wpm <= CwParams::kMaxWpm)
                listener_.speedKnob(wpm);
        }
    } else if (kind == '1') {
        std::lock_guard lock(writeMutex_);
        // Under writeMutex_ because sendParameters changes config_ on another thread.
        config_[0] = at(2);
        config_[1] = at(3);
        config_[2] = at(4);
    } else if (kind == '3') {
        status_ = at(2);
    } else if (kind == 4 && at(3) == 3 && version < kDeviceTimingVersion) {
        // Active low: a closed contact reads 0.
        listener_.paddles(!(at(2) & 0x01), !(at(2) & 0x04));
    }
    if (version < kDeviceTimingVersion || r.size() <= 8)
        return;
    // Upper nibble to deviceState; lower nibble 3, 6 or 2 steps the speed or asks for twenty.
    // State 0x53 gives deviceState(5), speedStep(-1), stopRequest (0x03 & 0x05 is 1) and
    // button(0x53).
    const std::uint8_t state = r[8];
    listener_.deviceState(state >> 4);
    const int low = state & 0x0F;
    if (low == 3)
        listener_.speedStep(-1);
    else if (low == 6)
        listener_.speedStep(+1);
    else if (low == 2)
        listener_.speedTwenty();
    if ((low & 0x05) != 0x05)
        listener_.stopRequest();
    if (low != 0x0F)
        listener_.button(state);
}

void UsbKeyer::setLine(std::uint8_t bit, bool active)
{
    if (open_ && version_ >= kDeviceTimingVersion)
        return;   // a 2.0 keyer keys its own lines
    std::uint8_t state = lineState_;
    // Active clears the bit. From 0x0F, key down gives 0x0E, and PTT on with it gives 0x0C.
    state = active ? static_cast<std::uint8_t>(state & ~bit) : static_cast<std::uint8_t>(state | bit);
    lineState_ = state;
    // Written at once rather than at the reader's next turn: the edge is on time.
    if (writeReport(1, {state})) {
        std::lock_guard lock(writeMutex_);
        lineSent_ = state;
    }
}

void UsbKeyer::setKey(bool down) { setLine(0x01, down); }
void UsbKeyer::setPtt(bool on) { setLine(0x02, on); }

void UsbKeyer::sendCode(std::uint8_t code) { writeReport(5, {code}); }
void UsbKeyer::clearBuffer() { writeReport(0x34, {}); }
void UsbKeyer::setDevicePtt(bool on) { writeReport(0x35, {0, static_cast<std::uint8_t>(on ? 1 : 0)}); }

void UsbKeyer::sendParameters(const CwParams& p)
{
    // Stored even when the device does not time, because dispatch compares the knob's value with
    // it.
    halfDot_ = p.dotMs() / 2;
    if (!deviceTiming())
        return;
    const std::uint8_t half = byteOf(p.dotMs() / 2);
    const std::uint8_t lead = byteOf(p.pttLeadMs);
    // Only the low byte is kept: 300 ms becomes 44.
    const std::uint8_t hold = static_cast<std::uint8_t>(p.pttHoldMs & 0xFF);
    // Exactly 20 takes the speed and doubled weights in one report and the switches as config
    // bits. Later versions take the half dot and each switch in reports of their own.
    if (version_ == kDeviceTimingVersion) {
        writeReport(0x20, {half, twiceWeight(p.weightDot), twiceWeight(p.weightDash), 2});
        writeReport(0x22, {lead, hold});
        std::uint8_t c0, c1, c2;
        {
            std::lock_guard lock(writeMutex_);
            // Changed and copied under writeMutex_, then sent after the lock is let go, since
            // writeReport takes writeMutex_ itself.
            config_[0] = static_cast<std::uint8_t>(p.pttEnabled ? config_[0] | 0x04 : config_[0] & ~0x04);
            config_[1] = static_cast<std::uint8_t>(p.paddleReverse ? config_[1] | 0x20 : config_[1] & ~0x20);
            c0 = config_[0];
            c1 = config_[1];
            c2 = config_[2];
        }
        writeReport(0x30, {c0, c1, c2});
    } else {
        writeReport(0x24, {half});
        writeReport(0x22, {lead, hold});
        writeReport(0x25, {static_cast<std::uint8_t>(p.pttEnabled ? 1 : 0)});
        writeReport(0x26, {static_cast<std::uint8_t>(p.paddleReverse ? 1 : 0)});
    }
}

} // namespace hanto
