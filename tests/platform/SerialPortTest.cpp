// The serial layer over a real pseudo-terminal: line settings, exclusive use,
// reads with time-outs, bytes waiting and a vanished device.
#include "platform/SerialPort.h"

#include "PseudoTerminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace hanto {
namespace {

using namespace std::chrono_literals;

// COMn maps to /dev/ttyS with n minus one, so COM12 gives ttyS11; COM0 and an empty name give an
// empty path, and a path or any name not plainly COM followed by digits, such as COMX or COM1a, is
// passed through unchanged.
TEST(SerialDevicePath, MapsStoredNames)
{
    struct Case {
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"COM1", "/dev/ttyS0"},       {"COM3", "/dev/ttyS2"},     {"COM12", "/dev/ttyS11"},
        {"COM0", ""},                 {"", ""},                   {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/pts/7", "/dev/pts/7"}, {"COMX", "COMX"},           {"COM1a", "COM1a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serialDevicePath(c.name), c.path) << c.name;
}

TEST(SerialPort, OpensWithLineSettingsAndMovesBytesBothWays)
{
    sim::PseudoTerminal pty;
    std::string error;
    auto port = openSerialPort(pty.slavePath(), 4800, error);
    ASSERT_TRUE(port) << error;

    // A second descriptor reads back the settings the port applied; O_NOCTTY keeps the
    // pseudo-terminal from becoming this process's controlling terminal.
    int fd = ::open(pty.slavePath().c_str(), O_RDONLY | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    ::close(fd);
    // The expected line is 4800 baud, eight data bits, two stop bits, no parity and neither
    // hardware nor software flow control.
    EXPECT_EQ(::cfgetospeed(&tio), B4800);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_FALSE(tio.c_cflag & PARENB);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF));

    // The length is given because the text holds a NUL; with 0xFF, NUL, LF and CR in it, the
    // checks in both directions require every byte to pass unchanged.
    const std::string binary("\xFF\xFF\x00\x0A\r\n;", 7);
    ASSERT_TRUE(port->write(binary));
    EXPECT_EQ(pty.readExactly(binary.size(), 1s), binary);

    // With nothing sent, a read waits its time-out and returns empty without marking the port
    // failed.
    EXPECT_EQ(port->read(30ms), "");
    ASSERT_TRUE(pty.write(binary));
    // Polls up to 100 times at 2 ms for all seven bytes to reach the port's side.
    for (int i = 0; i < 100 && port->bytesWaiting() < 7; ++i)
        usleep(2000);
    EXPECT_EQ(port->bytesWaiting(), 7);
    EXPECT_EQ(port->read(100ms), binary);
    EXPECT_FALSE(port->failed());
}

// Opening an already open port must fail with a reason, and once the first port is destroyed the
// same device opens again.
TEST(SerialPort, SecondOpenOfTheSamePortFailsWithAReason)
{
    sim::PseudoTerminal pty;
    std::string error;
    auto first = openSerialPort(pty.slavePath(), 9600, error);
    ASSERT_TRUE(first) << error;
    auto second = openSerialPort(pty.slavePath(), 9600, error);
    EXPECT_FALSE(second);
    EXPECT_FALSE(error.empty());
    first.reset();
    auto third = openSerialPort(pty.slavePath(), 9600, error);
    EXPECT_TRUE(third) << "the port is free again once closed: " << error;
}

TEST(SerialPort, RefusesMissingDevicesNoPortAndOddBaudRates)
{
    std::string error;
    EXPECT_FALSE(openSerialPort("/dev/hanto-no-such-port", 4800, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    // COM0 maps to an empty path, so the open is refused.
    EXPECT_FALSE(openSerialPort("COM0", 4800, error));
    sim::PseudoTerminal pty;
    // 12345 is not a rate the port accepts, and the error must name it.
    EXPECT_FALSE(openSerialPort(pty.slavePath(), 12345, error));
    EXPECT_NE(error.find("12345"), std::string::npos);
}

// The port reads in 512-byte pieces; a burst of a whole number of pieces used to
// end in a read that found nothing, which was taken for a pulled cable.
TEST(SerialPort, BurstsOfWholeReadBuffersAreNotALostLine)
{
    sim::PseudoTerminal pty;
    std::string error;
    auto port = openSerialPort(pty.slavePath(), 4800, error);
    ASSERT_TRUE(port) << error;
    // Each size is a whole number of the 512-byte pieces the port reads in.
    for (std::size_t size : {512u, 1024u, 2048u}) {
        SCOPED_TRACE(size);
        const std::string burst(size, 'x');
        ASSERT_TRUE(pty.write(burst));
        for (int i = 0; i < 200 && port->bytesWaiting() < static_cast<int>(size); ++i)
            usleep(1000);
        ASSERT_EQ(port->bytesWaiting(), static_cast<int>(size));
        std::string got;
        // Up to ten reads of 50 ms gather the burst, however it is split into pieces.
        for (int i = 0; i < 10 && got.size() < size; ++i)
            got += port->read(50ms);
        EXPECT_EQ(got, burst);
        EXPECT_FALSE(port->failed()) << port->errorText();
    }
    // After the bursts the port must still write normally.
    ASSERT_TRUE(port->write("IF;"));
    EXPECT_EQ(pty.readExactly(3, 1s), "IF;");
}

// A line that never stops sending: every read returns, with a bounded piece,
// and nothing is lost between the pieces.
TEST(SerialPort, AnEndlessStreamIsReadInBoundedPieces)
{
    sim::PseudoTerminal pty;
    std::string error;
    auto port = openSerialPort(pty.slavePath(), 1200, error);
    ASSERT_TRUE(port) << error;
    std::atomic<bool> stop{false};
    std::atomic<bool> writerDone{false};
    // The chunk holds the alphabet 160 times, so it ends on Z and the next chunk starts on A,
    // keeping the expected letter sequence unbroken across writes.
    std::thread writer([&] {
        std::string chunk;
        for (int i = 0; i < 26 * 160; ++i)
            chunk.push_back(static_cast<char>('A' + i % 26));
        while (!stop && pty.write(chunk)) {
        }
        writerDone = true;
    });
    std::size_t total = 0;
    std::size_t largest = 0;
    char expected = 'A';
    bool inOrder = true;
    // Reading stops after 1 MiB or 400 reads; the 64 KiB check on the largest piece shows each
    // read returns rather than draining the stream indefinitely.
    for (int i = 0; i < 400 && total < 1024 * 1024; ++i) {
        const std::string got = port->read(20ms);
        largest = std::max(largest, got.size());
        for (char c : got) {
            inOrder = inOrder && c == expected;
            expected = static_cast<char>(expected == 'Z' ? 'A' : expected + 1);
        }
        total += got.size();
    }
    stop = true;
    // Draining continues after stop so a writer held up by a full terminal buffer can finish its
    // write, see stop and let join return.
    while (!writerDone)
        port->read(5ms);
    writer.join();
    EXPECT_GE(total, 1024u * 1024);
    EXPECT_LE(largest, 64u * 1024);
    EXPECT_TRUE(inOrder);
    EXPECT_FALSE(port->failed());
}

TEST(SerialPort, AVanishedDeviceFailsOnceAndStaysFailed)
{
    auto pty = std::make_unique<sim::PseudoTerminal>();
    std::string error;
    auto port = openSerialPort(pty->slavePath(), 4800, error);
    ASSERT_TRUE(port) << error;
    // Destroying the pseudo-terminal removes the device out from under the open port.
    pty.reset();
    // The read comes back empty and marks the port failed; afterwards writes fail and bytesWaiting
    // reports zero.
    std::string got = port->read(200ms);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(port->failed());
    EXPECT_FALSE(port->errorText().empty());
    EXPECT_FALSE(port->write("IF;"));
    EXPECT_EQ(port->bytesWaiting(), 0);
}

TEST(SerialPort, ModemLinesOnAPtyFailWithoutKillingThePort)
{
    sim::PseudoTerminal pty;
    std::string error;
    auto port = openSerialPort(pty.slavePath(), 1200, error);
    ASSERT_TRUE(port) << error;
    port->setDtr(true);   // a pty may refuse; a real UART accepts
    port->setRts(false);
    // A refused modem-line change must leave the port usable: not failed, and still able to write.
    EXPECT_FALSE(port->failed());
    EXPECT_TRUE(port->write("x"));
}

TEST(SerialPort, ListsOnlyDevicesThatExist)
{
    // Every listed device must exist when checked with access; an empty list passes.
    for (const auto& device : listSerialDevices())
        EXPECT_EQ(::access(device.c_str(), F_OK), 0) << device;
}

} // namespace
} // namespace hanto
