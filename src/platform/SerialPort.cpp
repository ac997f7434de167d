/*
 * Opens, configures and wraps POSIX serial devices. openSerialPort maps a port name to a device
 * path, opens it non-blocking, takes an exclusive flock and TIOCEXCL, then adoptSerialFd sets raw
 * lines and hands the descriptor to PosixSerialPort, which owns it until destruction. Reads and
 * writes never block for long: write polls briefly on a full queue, and read drains in 512-byte
 * chunks after one poll. Errors meaning the device is gone set a sticky failed flag, after which
 * reads, writes, bytesWaiting and the line setters no longer touch the descriptor; other errors
 * only record their text.
 */
#include "platform/SerialPort.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace hanto {
namespace {

// Pairs a numeric rate with its termios constant, since termios speeds are symbolic rather than
// plain numbers.
struct BaudEntry {
    int rate;
    speed_t speed;
};

// Only these rates are accepted; any other, such as 14400, makes applyLineSettings fail with an
// unsupported-rate error.
constexpr std::array kBaudRates{
    BaudEntry{300, B300},     BaudEntry{600, B600},     BaudEntry{1200, B1200},
    BaudEntry{2400, B2400},   BaudEntry{4800, B4800},   BaudEntry{9600, B9600},
    BaudEntry{19200, B19200}, BaudEntry{38400, B38400}, BaudEntry{57600, B57600},
    BaudEntry{115200, B115200},
};

// Linear search; leaves `speed` untouched and returns false when the rate is absent.
bool speedFor(int baud, speed_t& speed)
{
    auto it = std::find_if(kBaudRates.begin(), kBaudRates.end(),
                           [baud](const BaudEntry& e) { return e.rate == baud; });
    if (it == kBaudRates.end())
        return false;
    speed = it->speed;
    return true;
}

std::string systemReason(int error) { return std::strerror(error); }

// Errors after which the device will not come back on this descriptor.
bool deviceGone(int error) { return error == EIO || error == ENXIO || error == ENODEV || error == EBADF; }

// The most one read() call returns; the rest waits for the next call.
constexpr std::size_t kReadLimit = 64 * 1024;

// Owns fd: the destructor drops exclusive mode and the flock, then closes it.
class PosixSerialPort final : public SerialPort {
public:
    explicit PosixSerialPort(int fd) : fd_(fd) {}
    ~PosixSerialPort() override
    {
        ::ioctl(fd_, TIOCNXCL);
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }

    // Loops until every byte is out, retrying on EINTR; returns false on a partial write.
    bool write(std::string_view bytes) override
    {
        std::size_t done = 0;
        int stalls = 0;
        while (done < bytes.size() && !failed_) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // A full output queue drains at the line's speed; give it a
                // bounded while rather than dropping half a command.
                if (++stalls > 50)
                    return fail(EAGAIN, false);
                // Waits at most 20 ms for room; 50 stalls bound the waiting at about one second.
                pollfd p{fd_, POLLOUT, 0};
                ::poll(&p, 1, 20);
                continue;
            }
            // A zero-byte write with no error counts as EIO, which makes the failure sticky.
            return fail(n < 0 ? errno : EIO, true);
        }
        return done == bytes.size();
    }

    // Negative waits become 0, a check that does not block.
    std::string read(std::chrono::milliseconds wait) override
    {
        std::string out;
        if (failed_)
            return out;
        pollfd p{fd_, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, wait.count())));
        if (ready < 0) {
            if (errno != EINTR)
                fail(errno, true);
            return out;
        }
        if (ready == 0)
            return out;
        // An error, or a hang-up with no input pending, marks the port failed; a hang-up with data
        // still buffered lets that data be read first.
        if ((p.revents & (POLLERR | POLLNVAL)) || ((p.revents & POLLHUP) && !(p.revents & POLLIN))) {
            fail(EIO, true);
            return out;
        }
        std::array<char, 512> buffer{};
        for (;;) {
            ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            // A short read means the driver's buffer is drained; a full 512-byte read may mean
            // more is waiting, so the loop reads again.
            if (n > 0) {
                out.append(buffer.data(), static_cast<std::size_t>(n));
                // A line that never stops sending is read in bounded pieces.
                if (static_cast<std::size_t>(n) < buffer.size() || out.size() >= kReadLimit)
                    break;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            // With VMIN and VTIME at 0 a read that finds the buffer empty
            // returns 0, as a hung-up line does (after exactly 512 bytes, say);
            // only poll tells the two apart. EIO is always a line that is gone.
            if (n == 0 && !hungUp())
                break;
            // Reached for a real read error, or for a zero-byte read on a hung-up line.
            fail(n < 0 ? errno : EIO, true);
            break;
        }
        return out;
    }

    // An ioctl failure reports 0 without marking the port failed.
    int bytesWaiting() override
    {
        if (failed_)
            return 0;
        // A hung-up line (cable pulled, other end of a pty closed) still
        // answers FIONREAD with 0; only poll tells that it is gone.
        if (hungUp()) {
            fail(EIO, true);
            return 0;
        }
        int count = 0;
        if (::ioctl(fd_, FIONREAD, &count) != 0)
            return 0;
        return count;
    }

    bool setDtr(bool on) override { return setLine(TIOCM_DTR, on); }
    bool setRts(bool on) override { return setLine(TIOCM_RTS, on); }
    bool failed() const override { return failed_; }
    std::string errorText() const override { return error_; }

private:
    bool setLine(int bit, bool on)
    {
        if (failed_)
            return false;
        // TIOCMBIS sets and TIOCMBIC clears only the given modem bit, leaving the others as they
        // are; failures here never set failed_.
        if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) != 0) {
            // A pseudo-terminal has no modem lines; that is not a lost device.
            error_ = systemReason(errno);
            return false;
        }
        return true;
    }

    // Polls for no events with zero timeout; POLLHUP, POLLERR and POLLNVAL are reported
    // regardless, so any of them means the line is gone.
    bool hungUp() const
    {
        pollfd p{fd_, 0, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
    }

    // Always returns false, so callers can return its result. A non-permanent call, or an error
    // outside deviceGone's list such as EINVAL, records the text but leaves the port usable.
    bool fail(int error, bool permanent)
    {
        error_ = systemReason(error);
        if (permanent && deviceGone(error))
            failed_ = true;
        return false;
    }

    int fd_;
    bool failed_ = false;
    std::string error_;
};

// Raw mode, eight data bits, two stop bits, no parity, no hardware or software flow control, and
// modem-status lines ignored through CLOCAL.
bool applyLineSettings(int fd, int baud, std::string& error)
{
    speed_t speed{};
    if (!speedFor(baud, speed)) {
        error = "unsupported baud rate " + std::to_string(baud);
        return false;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        error = systemReason(errno);
        return false;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
    tio.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    // VMIN and VTIME at 0 make read return at once with whatever is buffered.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        error = systemReason(errno);
        return false;
    }
    ::tcflush(fd, TCIOFLUSH);
    // Bytes queued before the new settings took effect have been discarded by tcflush.
    return true;
}

// substr clamps at the text's end, so a text shorter than the prefix compares unequal.
bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// A legacy ttyS node exists whether or not a UART is behind it; the kernel
// links a driver only for real ones.
bool hasDriver(const std::filesystem::path& device)
{
    std::error_code ec;
    return std::filesystem::exists("/sys/class/tty" / device.filename() / "device" / "driver", ec);
}

} // namespace

// COM1 gives /dev/ttyS0 and COM3 gives /dev/ttyS2; COM0 or COM-1 gives an empty path. Any other
// name, including COM followed by non-digits or mixed case such as Com1, passes through unchanged.
std::string serialDevicePath(std::string_view portName)
{
    if (portName.empty())
        return {};
    if (portName.size() > 3 && (startsWith(portName, "COM") || startsWith(portName, "com"))) {
        int number = 0;
        auto digits = portName.substr(3);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (ec == std::errc() && end == digits.data() + digits.size()) {
            if (number <= 0)
                return {};
            return "/dev/ttyS" + std::to_string(number - 1);
        }
    }
    return std::string(portName);
}

// An unreadable directory contributes nothing, because the error_code overload yields an empty
// range.
std::vector<std::string> listSerialDevices()
{
    static constexpr std::string_view kPrefixes[] = {"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "rfcomm"};
    std::vector<std::string> devices;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        std::string name = entry.path().filename().string();
        for (auto prefix : kPrefixes) {
            if (!startsWith(name, prefix))
                continue;
            // This break drops a ttyS node with no driver; no later prefix could match it.
            if (prefix == "ttyS" && !hasDriver(entry.path()))
                break;
            devices.push_back(entry.path().string());
            break;
        }
    }
    // These links keep their own names, so a device can appear both here and under its /dev name.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/serial/by-id", ec))
        devices.push_back(entry.path().string());
    std::sort(devices.begin(), devices.end());
    return devices;
}

// Takes ownership of fd in every case: on failure it is closed and null is returned; on success
// the new port owns it.
std::unique_ptr<SerialPort> adoptSerialFd(int fd, int baud, std::string& error)
{
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 || !applyLineSettings(fd, baud, error)) {
        // applyLineSettings writes its own text; a failing fcntl writes none, so errno's reason
        // fills an empty error.
        if (error.empty())
            error = systemReason(errno);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixSerialPort>(fd);
}

std::unique_ptr<SerialPort> openSerialPort(const std::string& portName, int baud, std::string& error)
{
    error.clear();
    std::string path = serialDevicePath(portName);
    if (path.empty()) {
        error = "no port";
        return nullptr;
    }
    // O_NONBLOCK keeps open from waiting for carrier, and O_NOCTTY keeps the port from becoming
    // the controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = systemReason(errno);
        return nullptr;
    }
    // Another process holding the flock makes this fail at once with EWOULDBLOCK, reported as "in
    // use by another program".
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? "in use by another program" : systemReason(errno);
        ::close(fd);
        return nullptr;
    }
    // TIOCEXCL keeps out programs that do not take the lock.
    ::ioctl(fd, TIOCEXCL);
    // From here fd belongs to adoptSerialFd, which closes it on failure.
    return adoptSerialFd(fd, baud, error);
}

} // namespace hanto
