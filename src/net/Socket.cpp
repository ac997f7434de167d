/*
 * Implements the client's non-blocking line socket over the host's descriptor watch. Output goes
 * straight to send() while nothing waits. Whatever the kernel refuses, whole or in part, joins
 * pending_, with sentOfFront_ counting the front line's bytes already out, and onSend() drains it
 * on write readiness. Input is peeked for a line feed and read only up to it, so each gets() hands
 * the framer at most one line end. updateWatch() keeps the watch matched to that state.
 */
#include "net/Socket.h"

#include "net/NetErrors.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hanto::net {
namespace {

// gets() and lineWaiting() look for the line feed only within this many waiting bytes; a longer
// line arrives over several gets() calls and the framer joins it.
constexpr std::size_t kPeekSize = 4096;
// Log entries show at most this much of a long buffer.
constexpr std::size_t kLoggedBytes = 256;

std::string head(const std::string& text)
{
    return text.size() <= kLoggedBytes ? text : text.substr(0, kLoggedBytes) + "...";
}

} // namespace

Socket::Socket(Host& host, SocketOwner& owner) : host_(host), owner_(owner), framer_(kMaxLine) {}

Socket::~Socket() { close(); }

std::string Socket::errorText() const { return netErrorText(lastError_); }

bool Socket::create()
{
    close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        setError(failureOfErrno(errno));
        return false;
    }
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A partial line of an earlier connection would spoil the first line of
    // this one (the user number), so it goes.
    framer_.clear();
    // A line cut by the old connection goes out again whole.
    if (!pending_.empty()) {
        // Example: "ABC\r\n" with 2 bytes sent leaves pendingBytes_ at 3; adding back 2 makes it
        // 5, so all five bytes are sent again.
        pendingBytes_ += sentOfFront_;
        sentOfFront_ = 0;
    }
    return true;
}

bool Socket::connect(const std::string& host, int port)
{
    if (fd_ < 0) {
        setError(NetError::NotASocket);
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // Only the first address returned is tried; success with an empty list counts as host not
    // found.
    if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0 || !found) {
        setError(rc != 0 ? failureOfResolver(rc) : NetError::HostNotFound);
        return false;
    }
    const int rc = ::connect(fd_, found->ai_addr, found->ai_addrlen);
    const int error = errno;
    ::freeaddrinfo(found);
    // EINPROGRESS, the usual answer of a non-blocking connect, and EAGAIN mean still connecting.
    if (rc != 0 && error != EINPROGRESS && error != EAGAIN) {
        setError(failureOfErrno(error));
        return false;
    }
    // Completed or not, the result is taken from the first write readiness.
    connecting_ = true;
    updateWatch();
    return true;
}

void Socket::adopt(int fd)
{
    close();
    fd_ = fd;
    connected_ = true;
    framer_.clear();
    updateWatch();
}

void Socket::close()
{
    if (fd_ >= 0) {
        // The watch goes before the descriptor is closed, so the host no longer reports a number
        // the kernel may reuse.
        host_.unwatchFd(fd_, this);
        ::close(fd_);
    }
    // pending_ survives close(), so output queued on a lost connection is sent after the next
    // connect.
    fd_ = -1;
    connected_ = connecting_ = false;
    watchRead_ = watchWrite_ = false;
}

void Socket::discardInput()
{
    if (fd_ < 0)
        return;
    char buf[256];
    while (::recv(fd_, buf, sizeof buf, MSG_DONTWAIT) > 0) {
    }
}

void Socket::shutdownBoth()
{
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

std::string Socket::pending() const
{
    std::string all;
    for (std::size_t i = 0; i < pending_.size(); ++i)
        all += i == 0 ? pending_[i].substr(sentOfFront_) : pending_[i];
    return all;
}

long Socket::sendBytes(const char* data, std::size_t size)
{
    return static_cast<long>(::send(fd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT));
}

void Socket::queue(std::string line, std::size_t alreadySent)
{
    // An offset only means something for the front line, so it is kept only when this line becomes
    // the front.
    if (pending_.empty())
        sentOfFront_ = alreadySent;
    pendingBytes_ += line.size() - alreadySent;
    pending_.push_back(std::move(line));
}

void Socket::logShortSend(long sent)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "Error(puts) short nSend=%ld/%zu, ", sent, pendingBytes_);
    owner_.socketLog(buf + head(pending()) + "\n");
}

bool Socket::puts(std::string_view text)
{
    if (fd_ < 0) {
        setError(NetError::NotConnected);
        report("Error(puts) %s", lastError_);
        return false;
    }
    std::string line(text);
    line += "\r\n";
    // Earlier output still waits, or the connection is not up yet: this line
    // goes behind it so the order on the wire stays the order of the calls.
    if (pendingBytes_ > 0 || !connected_) {
        queue(std::move(line));
        updateWatch();
        return true;
    }
    const long n = sendBytes(line.data(), line.size());
    if (n == static_cast<long>(line.size()))
        return true;
    // Part went out: the rest is queued with its offset, and the write watch finishes it.
    if (n > 0) {
        queue(std::move(line), static_cast<std::size_t>(n));
        logShortSend(n);
        updateWatch();
        return true;
    }
    // Kernel buffer full: the whole line waits, logged as a short send of 0.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        queue(std::move(line));
        logShortSend(0);
        updateWatch();
        return true;
    }
    // Any other result fails the line: it is not queued, the owner hears socketLost() and puts()
    // returns false.
    setError(n == 0 ? NetError::AlreadyClosed : failureOfErrno(errno));
    report("Error(puts) %s", lastError_);
    owner_.socketLost();
    return false;
}

std::string Socket::gets()
{
    if (fd_ < 0) {
        setError(NetError::NotASocket);
        report("Error(gets) %s", lastError_);
        return kFailedLine;
    }
    char buf[kPeekSize];
    // Peeking first shows how much to take, so no byte after the first line feed is consumed.
    const long n = static_cast<long>(::recv(fd_, buf, sizeof buf, MSG_PEEK | MSG_DONTWAIT));
    if (n <= 0) {
        setError(n == 0 ? NetError::ClosedByPeer : failureOfErrno(errno));
        report("Error(gets) %s", lastError_);
        return kFailedLine;
    }
    const void* lf = std::memchr(buf, '\n', static_cast<std::size_t>(n));
    const std::size_t take = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - buf) + 1
                                : static_cast<std::size_t>(n);
    // Example: 10 bytes waiting with a line feed at index 5 give take = 6, leaving 4 bytes in the
    // kernel.
    const long got = static_cast<long>(::recv(fd_, buf, take, MSG_DONTWAIT));
    if (got <= 0) {
        setError(got == 0 ? NetError::ClosedByPeer : failureOfErrno(errno));
        report("Error(gets) %s", lastError_);
        return kFailedLine;
    }
    const std::size_t size = static_cast<std::size_t>(got);
    // A line already too long goes on being thrown away up to its line feed.
    const bool skipping = framer_.skipping();
    const int dropped = framer_.feed({buf, size});
    if (skipping)
        return kShortLine;
    if (dropped > 0) {
        char note[96];
        std::snprintf(note, sizeof note, "Error(recv) line over %zu bytes dropped\n", kMaxLine);
        owner_.socketLog(note);
        return kShortLine;
    }
    // Only part of a line is in: the framer keeps it and each call returns kShortLine until the
    // line feed comes.
    if (!framer_.hasLine()) {
        char note[64];
        std::snprintf(note, sizeof note, "Error(recv) %zu/%zu ", size, framer_.partial().size());
        owner_.socketLog(note + head(framer_.partial()) + "\n");
        return kShortLine;
    }
    std::string line = framer_.next();
    char note[64];
    std::snprintf(note, sizeof note, "recv %zu/%zu ", size, line.size());
    owner_.socketLog(note + line);
    return line;
}

bool Socket::lineWaiting() const
{
    if (fd_ < 0)
        return false;
    char buf[kPeekSize];
    const long n = static_cast<long>(::recv(fd_, buf, sizeof buf, MSG_PEEK | MSG_DONTWAIT));
    return n > 0 && std::memchr(buf, '\n', static_cast<std::size_t>(n)) != nullptr;
}

void Socket::onFdReady(int fd, bool readable, bool writable)
{
    if (fd != fd_ || fd_ < 0)
        return;
    // Write readiness is handled alone; a readable flag in the same report is not acted on here.
    if (writable) {
        if (connecting_) {
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
            connecting_ = false;
            onConnect(error == 0 ? NetFailure{} : failureOfErrno(error));
        } else {
            onSend({});
        }
        return;
    }
    if (readable)
        onReceive();
}

void Socket::onConnect(NetFailure error)
{
    if (error.failed()) {
        setError(error);
        report("Error(connect) %s", error);
        close();
        owner_.socketLost();
        return;
    }
    connected_ = true;
    // Lines left from a lost connection follow the new login line.
    std::deque<std::string> earlier;
    earlier.swap(pending_);
    pendingBytes_ = 0;
    sentOfFront_ = 0;
    const int fd = fd_;
    owner_.socketConnected();
    // If the descriptor changed inside socketConnected(), the set-aside lines are discarded with
    // this local deque.
    if (fd_ != fd)
        return;
    for (std::string& line : earlier)
        queue(std::move(line));
    if (pendingBytes_ > 0)
        onSend({});
    updateWatch();
}

void Socket::onSend(NetFailure error)
{
    if (error.failed())
        report("Error(send) %s", error);
    while (!pending_.empty()) {
        const std::string& front = pending_.front();
        const std::size_t left = front.size() - sentOfFront_;
        const long n = sendBytes(front.data() + sentOfFront_, left);
        if (n == static_cast<long>(left)) {
            pendingBytes_ -= left;
            pending_.pop_front();
            sentOfFront_ = 0;
            continue;
        }
        // A partial send moves the offset and stops; the rest waits for the next write readiness.
        if (n > 0) {
            sentOfFront_ += static_cast<std::size_t>(n);
            pendingBytes_ -= static_cast<std::size_t>(n);
            logShortSend(n);
            break;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // On a hard failure the queue stays as it is and, unlike puts(), socketLost() is not
        // called.
        setError(n == 0 ? NetError::AlreadyClosed : failureOfErrno(errno));
        report("Error(send2) %s", lastError_);
        break;
    }
    updateWatch();
}

void Socket::onReceive()
{
    char probe;
    // A one-byte peek tells end of stream (0) from waiting data without consuming anything; the
    // owner then reads through gets().
    const long n = static_cast<long>(::recv(fd_, &probe, 1, MSG_PEEK | MSG_DONTWAIT));
    if (n == 0) {
        onClose({});
        return;
    }
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return;
        onClose(failureOfErrno(errno));
        return;
    }
    owner_.socketReceive();
}

void Socket::onClose(NetFailure error)
{
    close();
    // socketLost() comes only with an error, so an orderly close by the peer yields only
    // socketClosed().
    if (error.failed()) {
        setError(error);
        report("Error(close) %s", error);
        owner_.socketLost();
    }
    owner_.socketClosed();
}

void Socket::updateWatch()
{
    if (fd_ < 0)
        return;
    // While connecting only write readiness matters; afterwards reading is always watched and
    // writing only while bytes wait.
    const bool read = !connecting_;
    const bool write = connecting_ || pendingBytes_ > 0;
    if (read == watchRead_ && write == watchWrite_)
        return;
    watchRead_ = read;
    watchWrite_ = write;
    host_.watchFd(fd_, read, write, this);
}

void Socket::report(const char* what, NetFailure failure)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, what, netErrorText(failure).c_str());
    owner_.socketReport(buf);
}

} // namespace hanto::net
