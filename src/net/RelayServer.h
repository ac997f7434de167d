#pragma once
// The built-in server: up to twenty stations connect, each is greeted with its
// user number, the server's UTC time and the member list, and every line a
// station sends is relayed to all, prefixed with the sender's number. One
// thread accepts, one thread per user reads and writes that user's socket.
//
// Relaying never waits for a slow receiver: each user has its own bounded
// output queue, written by that user's thread; a user whose backlog passes the
// bound is dropped (it stopped reading) so the others go on.
#include "net/NetworkLink.h"
#include "net/ServerLog.h"
#include "platform/Events.h"

#include <array>
#include <atomic>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace hanto::net {

class RelayServer;

// One user slot. Every change of the socket field and of the output queue
// happens under `lock`.
class CUser {
public:
    bool active = false;
    int socket = -1;
    int number = 0;
    mutable std::mutex lock;
    std::string stationText;
    std::deque<std::string> output;
    std::size_t outputOffset = 0;   // bytes of the first entry already sent
    std::size_t outputBytes = 0;
    bool dropped = false;
    int wake[2] = {-1, -1};         // a byte here wakes the user's thread
    std::thread thread;
};

class RelayServer : public NetworkServer {
public:
    static constexpr int kSlots = 20;
    static constexpr std::size_t kStationTextMax = 254;
    static constexpr std::size_t kMaxLine = 65536;
    static constexpr std::size_t kDefaultOutputBound = 8u << 20;

    // `frame` receives LogRequested when a user asks for the log; without one
    // (the headless server) such requests are only logged.
    RelayServer(const std::filesystem::path& systemFolder, EventSink* frame,
                std::time_t made = std::time(nullptr));
    ~RelayServer() override;
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    bool isRunning() const override { return running_; }
    // Port 0 takes any free port (see port()).
    bool start(int port) override;
    int userCount() const override;
    // Sends "i END" to every user, wakes and joins every thread. Returns
    // within a fraction of a second even when users stopped reading.
    void shutdown() override;

    int port() const { return port_; }
    void setOutputBound(std::size_t bytes) { outputBound_ = bytes; }
    const std::filesystem::path& serverLogPath() const { return serverLog_.path(); }
    const std::filesystem::path& userLogPath() const { return userLog_.path(); }

private:
    void disconnectAll();
    void closeAll();
    void acceptLoop();
    void takeConnection(int fd);
    void runUser(CUser& user);
    void greet(CUser& user);
    bool handleLine(CUser& user, const std::string& line);
    void forwardDirected(CUser& user, const std::string& line);
    void refuse(CUser& user, const std::string& record, const std::string& why);
    void relay(const std::string& text);
    bool enqueue(CUser& user, const std::string& text, bool bounded = true);
    void flush(CUser& user);
    void flushFor(CUser& user, int ms);
    void endUser(CUser& user);

    std::filesystem::path systemFolder_;
    EventSink* frame_;
    mutable ServerLog serverLog_;
    ServerLog userLog_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};
    int listenFd_ = -1;
    int port_ = 0;
    int acceptWake_[2] = {-1, -1};
    std::thread acceptThread_;
    std::array<CUser, kSlots> users_;
    std::size_t outputBound_ = kDefaultOutputBound;
};

} // namespace hanto::net
