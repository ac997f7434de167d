/*
 * Opens a pseudo-terminal pair, sets the slave side raw and the master side non-blocking, and
 * gives the simulated radio timed writes and reads on the master. write waits for room whenever
 * the master is full. read polls until a deadline or until enough bytes have arrived, and
 * readExactly and drain are built on it. hangUp closes both ends and sets them to -1. After that,
 * reads return empty and any non-empty write returns false. The destructor calls hangUp too.
 */
#include "PseudoTerminal.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace hanto::sim {

PseudoTerminal::PseudoTerminal()
{
    std::array<char, 128> name{};
    if (::openpty(&master_, &slave_, name.data(), nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    slavePath_ = name.data();
    // Raw from the start, so nothing the radio writes before the program opens
    // the port is echoed or translated by the line discipline. The slave stays
    // open here so the pty survives the program closing and reopening it.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

PseudoTerminal::~PseudoTerminal()
{
    hangUp();
}

bool PseudoTerminal::write(std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size() && master_ >= 0) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The non-blocking master gives EAGAIN when its buffer is full, so the loop waits up
            // to 10 ms for room before it retries.
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 10);
        } else {
            // A write of zero bytes or any other error ends the loop, and the caller gets false.
            return false;
        }
    }
    return done == bytes.size();
}

std::string PseudoTerminal::read(std::chrono::milliseconds wait, std::size_t atLeast)
{
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + wait;
    // With the default atLeast of 1, the first chunk read ends the loop.
    while (master_ >= 0 && out.size() < atLeast) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is worked out again on each pass, so several short reads share one
        // deadline. A zero wait still makes one poll with timeout 0.
        if (left.count() < 0)
            break;
        pollfd p{master_, POLLIN, 0};
        // A timeout, a poll error or a hangup with no data ends the read with whatever has been
        // gathered.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0 || !(p.revents & POLLIN))
            break;
        std::array<char, 512> buffer{};
        ssize_t n = ::read(master_, buffer.data(), buffer.size());
        if (n > 0)
            out.append(buffer.data(), static_cast<std::size_t>(n));
        else if (!(n < 0 && (errno == EAGAIN || errno == EINTR)))
            break;
    }
    return out;
}

std::string PseudoTerminal::readExactly(std::size_t count, std::chrono::milliseconds wait)
{
    return read(wait, count);
}

void PseudoTerminal::drain()
{
    // Each pass reads with no wait, and the loop ends at the first pass that finds nothing
    // pending.
    while (!read(std::chrono::milliseconds(0)).empty()) {
    }
}

void PseudoTerminal::hangUp()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    // Setting both to -1 means a second call, such as the destructor after an explicit hangUp,
    // closes nothing again.
    slave_ = master_ = -1;
}

} // namespace hanto::sim
