#pragma once
// The client's socket: non-blocking, driven by the GUI thread's descriptor
// watch. It frames output lines, hands over one received line at a time and
// keeps output the kernel would not take for the next write readiness, so a
// line is never dropped because the socket was busy.
#include "net/LineFramer.h"
#include "net/NetErrors.h"
#include "platform/Host.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace hanto::net {

// What the socket tells the network window. Error texts are UTF-8; log
// entries are CP932 bytes as they travel.
class SocketOwner {
public:
    virtual ~SocketOwner() = default;
    virtual void socketConnected() = 0;
    // Input is waiting: the owner takes one line with gets().
    virtual void socketReceive() = 0;
    virtual void socketClosed() = 0;
    // An error the operator sees in the status line, the pane and the log.
    virtual void socketReport(const std::string& text) = 0;
    // The connection failed; the main frame may schedule a reconnect.
    virtual void socketLost() = 0;
    virtual void socketLog(const std::string& text) = 0;
};

class Socket : public FdClient {
public:
    // Longer lines are dropped as garbage rather than held in memory.
    static constexpr std::size_t kMaxLine = 65536;
    static constexpr const char* kShortLine = "SOCKET_ERROR(short)\n";
    static constexpr const char* kFailedLine = "SOCKET_ERROR\n";

    Socket(Host& host, SocketOwner& owner);
    ~Socket() override;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool create();
    // True when connected or connecting; the result arrives as socketConnected()
    // or as an error.
    bool connect(const std::string& host, int port);
    // Takes over a descriptor that is already connected (a socket pair, say).
    void adopt(int fd);
    bool puts(std::string_view text);
    std::string gets();
    // A whole line has arrived and waits to be taken (within the first 4096
    // bytes waiting).
    bool lineWaiting() const;
    void close();
    // Reads and throws away whatever has already arrived.
    void discardInput();
    void shutdownBoth();

    std::string errorText() const;
    int handle() const { return fd_; }
    bool connected() const { return connected_; }
    // Output accepted but not yet sent, in order.
    std::string pending() const;
    std::size_t pendingBytes() const { return pendingBytes_; }
    const std::string& carry() const { return framer_.partial(); }

    void onFdReady(int fd, bool readable, bool writable) override;

protected:
    // ::send without blocking; -1 with errno on failure. Tests replace it to
    // see short sends.
    virtual long sendBytes(const char* data, std::size_t size);

private:
    void onConnect(NetFailure error);
    void onSend(NetFailure error);
    void onReceive();
    void onClose(NetFailure error);
    void queue(std::string line, std::size_t alreadySent = 0);
    void updateWatch();
    void report(const char* what, NetFailure failure);
    void setError(NetFailure failure) { lastError_ = failure; }
    void logShortSend(long sent);

    Host& host_;
    SocketOwner& owner_;
    int fd_ = -1;
    bool connected_ = false;
    bool connecting_ = false;
    bool watchRead_ = false;
    bool watchWrite_ = false;
    std::deque<std::string> pending_;
    std::size_t sentOfFront_ = 0;
    std::size_t pendingBytes_ = 0;
    LineFramer framer_;
    NetFailure lastError_;
};

} // namespace hanto::net
