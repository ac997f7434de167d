#pragma once
// A serial line to a radio or a keying interface. The rig session and the serial
// keyer talk only to this interface, so tests can put a double or a
// pseudo-terminal in place of a cable.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Writes every byte or returns false.
    virtual bool write(std::string_view bytes) = 0;
    // What arrives within `wait` (possibly nothing). Returns as soon as some bytes
    // are there; never blocks longer than `wait`. At most 64 KiB a call, so a
    // line that never stops sending still returns.
    virtual std::string read(std::chrono::milliseconds wait) = 0;
    // Bytes the driver holds for reading (FIONREAD); 0 on failure.
    virtual int bytesWaiting() = 0;
    // Modem control lines, used by keyers for CW and PTT.
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;
    // The device is gone (a pulled USB cable reads EIO); the port stays failed.
    virtual bool failed() const = 0;
    virtual std::string errorText() const = 0;
};

// Stored names to device paths: "COMn" is /dev/ttyS(n-1); "COM0" and "" mean no
// port (empty result); a device path is used as it is.
std::string serialDevicePath(std::string_view portName);

// The serial devices present on this machine, sorted: /dev/ttyS*, ttyUSB*,
// ttyACM*, ttyAMA*, rfcomm* and the stable names under /dev/serial/by-id. The
// legacy ttyS nodes are listed only when a driver sits behind them.
std::vector<std::string> listSerialDevices();

// Opens `portName` for exclusive use (O_NOCTTY and an advisory lock, so a second
// program on the same port fails clearly), sets `baud`, 8 data bits, no parity,
// 2 stop bits, no flow control, raw bytes. On failure returns nullptr and sets
// `error` to the system's reason.
std::unique_ptr<SerialPort> openSerialPort(const std::string& portName, int baud,
                                           std::string& error);

// A port already open on `fd` (e.g. one side of a pseudo-terminal); takes
// ownership and applies the same line settings as openSerialPort.
std::unique_ptr<SerialPort> adoptSerialFd(int fd, int baud, std::string& error);

} // namespace hanto
