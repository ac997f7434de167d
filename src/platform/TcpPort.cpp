/*
 * Connects to a radio's network control port and presents the socket as a SerialPort. openTcpPort
 * splits the address with splitHostPort and resolves it with getaddrinfo. It then tries each
 * address through connectWithin, a non-blocking connect bounded by the timeout, and wraps the
 * first socket that connects in TcpPort. TcpPort's failed_ flag is sticky: after any send or recv
 * error, or a peer close, write, read and bytesWaiting do nothing, and errorText gives the
 * strerror text.
 */
#include "platform/TcpPort.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hanto {
namespace {

class TcpPort final : public SerialPort {
public:
    explicit TcpPort(int fd) : fd_(fd) {}
    ~TcpPort() override { ::close(fd_); }

    // Loops until every byte is sent, each send continuing from `done`. The socket is
    // non-blocking, so EAGAIN waits up to one second for room. A timeout or any other error fails
    // the port for good.
    bool write(std::string_view bytes) override
    {
        std::size_t done = 0;
        while (done < bytes.size() && !failed_) {
            // MSG_NOSIGNAL makes a closed peer return EPIPE instead of raising SIGPIPE.
            ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
                pollfd p{fd_, POLLOUT, 0};
                if (::poll(&p, 1, 1000) <= 0)
                    return fail(ETIMEDOUT);
            } else {
                // A send of 0 sets no errno, so it is reported as EPIPE.
                return fail(n < 0 ? errno : EPIPE);
            }
        }
        return done == bytes.size();
    }

    // Waits up to `wait` for data, then takes at most 4096 bytes in one recv. An empty result
    // means nothing arrived, or the port has failed.
    std::string read(std::chrono::milliseconds wait) override
    {
        std::string out;
        if (failed_)
            return out;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0)
            return out;
        std::array<char, 4096> buffer{};
        ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        // recv returning 0 means the peer closed, recorded as ECONNRESET. EAGAIN and EINTR only
        // give an empty read.
        if (n > 0)
            out.assign(buffer.data(), static_cast<std::size_t>(n));
        else if (n == 0)
            fail(ECONNRESET);
        else if (errno != EAGAIN && errno != EINTR)
            fail(errno);
        return out;
    }

    int bytesWaiting() override
    {
        int count = 0;
        // FIONREAD reports the bytes queued for reading; an ioctl error and a failed port both
        // count as 0.
        if (failed_ || ::ioctl(fd_, FIONREAD, &count) != 0)
            return 0;
        return count;
    }

    // A socket has no modem control lines, so both calls report false.
    bool setDtr(bool) override { return false; }
    bool setRts(bool) override { return false; }
    bool failed() const override { return failed_; }
    std::string errorText() const override { return error_; }

private:
    // Stores the reason and makes the failure permanent. It returns false so callers can write
    // `return fail(...)`.
    bool fail(int error)
    {
        error_ = std::strerror(error);
        failed_ = true;
        return false;
    }

    int fd_;
    std::atomic<bool> failed_{false};
    std::string error_;
};

// Opens a non-blocking socket for one resolved address and waits up to `timeout` for the connect
// to finish. It returns the descriptor, or -1 with `error` set.
int connectWithin(const addrinfo& a, std::chrono::milliseconds timeout, int& error)
{
    int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a.ai_protocol);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // EINPROGRESS is the normal start of a non-blocking connect; any other error fails this
    // address at once.
    if (::connect(fd, a.ai_addr, a.ai_addrlen) != 0 && errno != EINPROGRESS) {
        error = errno;
        ::close(fd);
        return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    // Writable only means the connect has ended; SO_ERROR says whether it succeeded. No readiness
    // within the timeout counts as ETIMEDOUT.
    int soError = ready > 0 ? 0 : ETIMEDOUT;
    socklen_t len = sizeof soError;
    if (ready > 0)
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
    if (soError != 0) {
        error = soError;
        ::close(fd);
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

} // namespace

// A leading '[' takes the bracketed host, which must be followed by nothing or by ':' and a port.
// Otherwise the last colon splits the text, so "radio:4532" gives host "radio" and port 4532,
// while "radio" keeps defaultPort. An empty host becomes "localhost", so ":4532" means the local
// machine.
bool splitHostPort(std::string_view text, int defaultPort, std::string& host, int& port)
{
    port = defaultPort;
    std::string_view portText;
    if (!text.empty() && text.front() == '[') {
        auto close = text.find(']');
        if (close == std::string_view::npos)
            return false;
        host = std::string(text.substr(1, close - 1));
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':')
                return false;
            portText = text.substr(close + 2);
        }
    } else {
        auto colon = text.rfind(':');
        // With no colon, npos as the length takes the whole text as the host.
        host = std::string(text.substr(0, colon));
        if (colon != std::string_view::npos)
            portText = text.substr(colon + 1);
    }
    if (host.empty())
        host = "localhost";
    if (!portText.empty()) {
        int value = 0;
        auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        // The whole port text must parse: "45x" stops early and fails, as do 0 and 70000.
        if (ec != std::errc() || end != portText.data() + portText.size() || value < 1 || value > 65535)
            return false;
        port = value;
    }
    return true;
}

std::unique_ptr<SerialPort> openTcpPort(const std::string& hostPort, int defaultPort,
                                        std::chrono::milliseconds timeout, std::string& error)
{
    std::string host;
    int port = 0;
    if (!splitHostPort(hostPort, defaultPort, host, port)) {
        error = "bad address " + hostPort;
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
    if (rc != 0) {
        error = ::gai_strerror(rc);
        return nullptr;
    }
    // This reason is reported if no attempt sets another.
    int lastError = ECONNREFUSED;
    int fd = -1;
    // Tries the resolved addresses in order and stops at the first that connects; lastError keeps
    // the reason from the last failure.
    for (addrinfo* a = list; a && fd < 0; a = a->ai_next)
        fd = connectWithin(*a, timeout, lastError);
    ::freeaddrinfo(list);
    if (fd < 0) {
        error = std::strerror(lastError);
        return nullptr;
    }
    return std::make_unique<TcpPort>(fd);
}

} // namespace hanto
