/*
 * Wraps blocking socket calls. readLine pulls a line one byte at a time, and sendAll loops on send
 * until every byte is out; both retry a call interrupted by a signal. closeGracefully half-closes
 * the socket, drains the peer for a bounded time, then closes it.
 */
#include "net/BlockingIo.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hanto::net {

std::optional<std::string> readLine(int fd, std::size_t size)
{
    std::string line;
    bool failed = false;
    // One byte per recv means nothing past the line feed is taken from the socket. A size of 0 or
    // 1 stores nothing and gives no line.
    while (size > 0 && line.size() < size - 1) {
        char c;
        const long n = static_cast<long>(::recv(fd, &c, 1, 0));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // n == 0 is the peer closing; the bytes read so far still come back as a line.
            failed = n < 0;
            break;
        }
        line += c;
        if (c == '\n')
            break;
    }
    if (line.empty() || failed)
        return std::nullopt;
    return line;
}

bool sendAll(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. A short send
        // moves the pointer on and sends the rest.
        const long n = static_cast<long>(::send(fd, data, length, MSG_NOSIGNAL));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

void closeGracefully(int fd, int waitMs)
{
    if (fd < 0)
        return;
    ::shutdown(fd, SHUT_WR);
    // A peer that never closes must not hold us: the wait is bounded.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    char buf[256];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        const long n = static_cast<long>(::recv(fd, buf, sizeof buf, MSG_DONTWAIT));
        // Incoming data is thrown away; EAGAIN or EINTR keep draining, while EOF or any other
        // error ends the wait early.
        if (n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EINTR)))
            break;
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

} // namespace hanto::net
