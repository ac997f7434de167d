#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <chrono>
#include <algorithm>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hanto::test {

Listener::Listener()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in);
    ::listen(fd_, 30);
    // sin_port was left 0, so bind took any free port; getsockname reads back the one the kernel
    // chose, which port() then reports.
    socklen_t size = sizeof in;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&in), &size);
    port_ = ntohs(in.sin_port);
}

Listener::~Listener()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int Listener::accept(int timeoutMs)
{
    pollfd p{fd_, POLLIN, 0};
    // Polling first keeps accept4 from blocking past the timeout; a timeout or a poll error
    // returns -1 and leaves the pending queue alone.
    if (::poll(&p, 1, timeoutMs) <= 0)
        return -1;
    return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

RawClient::~RawClient() { close(); }

void RawClient::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool RawClient::connect(int port)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    in.sin_port = htons(static_cast<std::uint16_t>(port));
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0;
}

bool RawClient::send(const std::string& bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        // send may write only part of the buffer, so the loop resumes from `at` until all bytes
        // went out. MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE
        // that would end the test.
        long n = static_cast<long>(::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL));
        if (n <= 0)
            return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> RawClient::readLine(int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // A complete line already buffered is returned before any further read, so several lines
        // that came in one recv are handed out one per call, each with its terminator.
        if (std::size_t lf = buffer_.find('\n'); lf != std::string::npos) {
            std::string line = buffer_.substr(0, lf + 1);
            buffer_.erase(0, lf + 1);
            return line;
        }
        // After end of stream only buffered complete lines remain; a trailing partial line without
        // a newline is never returned.
        if (eof_ || fd_ < 0)
            return std::nullopt;
        // The remaining time is recomputed on every pass, so timeoutMs bounds the whole call
        // rather than each poll; a negative remainder becomes a zero-wait poll and then returns
        // nothing.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::max<long>(left, 0))) <= 0) {
            if (left <= 0)
                return std::nullopt;
            continue;
        }
        char buf[65536];
        long n = static_cast<long>(::recv(fd_, buf, sizeof buf, 0));
        // recv returning 0 for an orderly close, or an error, marks end of stream; the loop then
        // returns any complete line still buffered, otherwise nothing.
        if (n <= 0) {
            eof_ = true;
            continue;
        }
        buffer_.append(buf, static_cast<std::size_t>(n));
    }
}

std::string RawClient::readUntil(const std::string& lastPrefix, int timeoutMs)
{
    std::string all;
    // Each line gets the full timeoutMs afresh, so the total wait can be longer. A timeout or
    // close ends the loop and returns what was gathered, even when no line began with lastPrefix.
    while (auto line = readLine(timeoutMs)) {
        all += *line;
        if (line->starts_with(lastPrefix))
            break;
    }
    return all;
}

bool RawClient::waitClosed(int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Data arriving while waiting is appended to buffer_ for later readLine calls rather than
    // discarded. Only end of stream or a recv error ends the wait with true.
    while (!eof_ && fd_ >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        char buf[4096];
        long n = static_cast<long>(::recv(fd_, buf, sizeof buf, 0));
        if (n <= 0)
            eof_ = true;
        else
            buffer_.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace hanto::test
