#pragma once
// The network window's client session and the built-in server, as the main
// frame uses them. The transport and protocol engines implement these.
#include <string>

namespace hanto {

class NetworkLink {
public:
    virtual ~NetworkLink() = default;

    virtual void connect(const std::string& address, int port, const std::string& loginLine) = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    // The socket exists: connecting or connected.
    virtual bool isActive() const = 0;
    virtual void send(const std::string& line) = 0;

    // The network window's panes and its client log.
    virtual void showStatus(const std::string& text) = 0;
    virtual void showMessage(const std::string& text) = 0;
    virtual void writeLog(const std::string& text) = 0;
    virtual void setPrompt(const std::string& prompt) = 0;
    // Members on a band, one line each (the band text alone when none).
    virtual std::string membersOnBand(int band) const = 0;
};

class NetworkServer {
public:
    virtual ~NetworkServer() = default;
    virtual bool isRunning() const = 0;
    virtual bool start(int port) = 0;
    virtual int userCount() const = 0;
    // Marks the server stopped, sends "i END" to every user and waits for them.
    virtual void shutdown() = 0;
};

} // namespace hanto
