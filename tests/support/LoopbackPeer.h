#pragma once
// The far end of a loopback connection for tests: a listening socket and a
// plain blocking client that reads whole lines with a time limit.
#include <optional>
#include <string>

namespace hanto::test {

class Listener {
public:
    Listener();
    ~Listener();
    int port() const { return port_; }
    // Accepts one connection (waits up to timeoutMs); -1 when none came.
    int accept(int timeoutMs = 2000);

private:
    int fd_ = -1;
    int port_ = 0;
};

class RawClient {
public:
    RawClient() = default;
    explicit RawClient(int fd) : fd_(fd) {}
    ~RawClient();
    RawClient(RawClient&& other) noexcept : fd_(other.fd_), buffer_(std::move(other.buffer_)) { other.fd_ = -1; }
    RawClient& operator=(RawClient&& other) noexcept
    {
        close();
        fd_ = other.fd_;
        buffer_ = std::move(other.buffer_);
        eof_ = other.eof_;
        other.fd_ = -1;
        return *this;
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connect(int port);
    bool send(const std::string& bytes);
    // The next line with its "\r\n" (or "\n"); nothing on timeout or close.
    std::optional<std::string> readLine(int timeoutMs = 2000);
    // Every line until `last` arrives (included) or the time is up.
    std::string readUntil(const std::string& lastPrefix, int timeoutMs = 2000);
    // True when the peer closed within the time.
    bool waitClosed(int timeoutMs = 2000);
    void close();
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    std::string buffer_;
    bool eof_ = false;
};

} // namespace hanto::test
