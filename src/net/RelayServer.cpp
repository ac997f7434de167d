/*
 * Runs the built-in relay server on threads. start binds and listens, an accept thread gives each
 * connection a free slot of users_, and each slot runs runUser on its own thread. That thread
 * takes the first line as the station's status text and greets the user, then relays, forwards or
 * refuses each further line. Output goes through enqueue, which writes at once when nothing is
 * queued and otherwise queues it for the slot's thread to flush. Each slot's mutex guards its
 * fields, and its wake pipe rouses its poll.
 */
#include "net/RelayServer.h"

#include "net/BlockingIo.h"
#include "net/LineFramer.h"
#include "net/NetWords.h"
#include "text/Words.h"
#include "net/NetErrors.h"
#include "log/RecordCheck.h"
#include "text/Cp932.h"
#include "platform/LocalAddress.h"
#include "platform/SystemLog.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hanto::net {
namespace {

// Leaves fd at -1, so a second call does nothing.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void closePipe(int (&p)[2])
{
    closeFd(p[0]);
    closeFd(p[1]);
}

// A byte on a wake pipe makes a poll on its read end return. The write's result is ignored, since
// a full nonblocking pipe already holds a pending wake-up.
void poke(int fd)
{
    if (fd >= 0) {
        const char c = 'w';
        [[maybe_unused]] auto n = ::write(fd, &c, 1);
    }
}

// Reads the nonblocking pipe until it is empty so the next poll blocks again.
void drain(int fd)
{
    char buf[64];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
}

std::string format(const char* fmt, auto... args)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// The 'i TIME' line that the client's correctTime reads: year, month 1 to 12, weekday, day, hour,
// minute, second and milliseconds, all in UTC.
std::string utcTimeLine()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const long ms = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return format("i TIME %ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld\r\n", long(tm.tm_year + 1900), long(tm.tm_mon + 1),
                  long(tm.tm_wday), long(tm.tm_mday), long(tm.tm_hour), long(tm.tm_min), long(tm.tm_sec), ms);
}

} // namespace

// Slots get fixed numbers 0 to kSlots-1, which are the user numbers stations see. The server log
// is opened here; the user log is reopened on each start.
RelayServer::RelayServer(const std::filesystem::path& systemFolder, EventSink* frame, std::time_t made)
    : systemFolder_(systemFolder), frame_(frame),
      serverLog_(systemFolder / timeStampedName(made, "nl"), false)
{
    for (int i = 0; i < kSlots; ++i)
        users_[static_cast<std::size_t>(i)].number = i;
}

RelayServer::~RelayServer()
{
    shutdown();
    for (CUser& u : users_)
        closePipe(u.wake);
    closePipe(acceptWake_);
}

// While running it returns true without binding again. Wake pipes are made once and kept across
// restarts; a slot whose pipe cannot be made keeps -1, which poke skips.
bool RelayServer::start(int port)
{
    if (running_)
        return true;
    serverLog_.write("OnStart\n");
    userLog_.reset(systemFolder_ / timeStampedName(std::time(nullptr), "ns"), true);
    for (CUser& u : users_) {
        std::lock_guard lock(u.lock);
        u.active = false;
        if (u.wake[0] < 0 && ::pipe2(u.wake, O_NONBLOCK | O_CLOEXEC) != 0)
            u.wake[0] = u.wake[1] = -1;
    }
    if (acceptWake_[0] < 0 && ::pipe2(acceptWake_, O_NONBLOCK | O_CLOEXEC) != 0) {
        serverLog_.write("error at pipe():" + lastErrorText() + "\n");
        return false;
    }
    // A byte left by the last closeAll would otherwise stop the new accept loop at once.
    drain(acceptWake_[0]);
    stopping_ = false;

    const std::string address = localIpv4Address();
    serverLog_.write(format("Address:%s Port:%d\n", address.c_str(), port));
    serverLog_.write("socket_open...\n");
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        serverLog_.write("error at socket():" + lastErrorText() + "\n");
        return false;
    }
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    serverLog_.write("socket_bind...\n");
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_ANY);
    in.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0) {
        serverLog_.write("error at bind():" + lastErrorText() + "\n");
        closeFd(listenFd_);
        return false;
    }
    serverLog_.write("socket_listen...\n");
    if (::listen(listenFd_, 5) != 0) {
        serverLog_.write("error at listen():" + lastErrorText() + "\n");
        closeFd(listenFd_);
        return false;
    }
    socklen_t size = sizeof in;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&in), &size);
    // With port 0 the system picks the port; getsockname puts the real one in port_.
    port_ = ntohs(in.sin_port);
    running_ = true;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

// A slot counts while it has a socket, including a user still logging in.
int RelayServer::userCount() const
{
    serverLog_.write("GetCount\n");
    int count = 0;
    for (const CUser& u : users_) {
        std::lock_guard lock(u.lock);
        if (u.socket != -1)
            ++count;
    }
    return count;
}

void RelayServer::shutdown()
{
    if (!running_)
        return;
    // Cleared first so a second call returns at once; 'i END' is queued before the threads are
    // stopped.
    running_ = false;
    disconnectAll();
    closeAll();
}

void RelayServer::disconnectAll()
{
    serverLog_.write("DisconnectAll\n");
    for (CUser& u : users_) {
        bool sent = false;
        {
            std::lock_guard lock(u.lock);
            if (u.socket == -1)
                continue;
            u.active = false;
        }
        // Called outside the slot's lock because enqueue takes the same lock. The send is
        // unbounded, so this last line never drops a slow user.
        sent = enqueue(u, "i END\r\n", false);
        if (sent)
            serverLog_.write("i END\n");
    }
}

// Every thread is woken and joined; the user threads give their "i END" a
// moment to leave and then shut their sockets, so this never waits on a peer.
void RelayServer::closeAll()
{
    serverLog_.write("Onclose\n");
    stopping_ = true;
    // The accept thread is joined before the user threads are poked, so no new user thread can
    // start once their joins begin.
    poke(acceptWake_[1]);
    if (acceptThread_.joinable())
        acceptThread_.join();
    for (CUser& u : users_)
        poke(u.wake[1]);
    for (CUser& u : users_)
        if (u.thread.joinable())
            u.thread.join();
    closeFd(listenFd_);
}

void RelayServer::acceptLoop()
{
    // A wake-pipe byte or stopping_ ends the loop, as does any poll error except EINTR; a failed
    // accept is logged and the loop goes on.
    while (!stopping_) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {acceptWake_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (stopping_ || (p[1].revents & POLLIN))
            break;
        if (!(p[0].revents & POLLIN))
            continue;
        serverLog_.write("socket_accept...\n");
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            serverLog_.write("error at accept():" + lastErrorText() + "\n");
            continue;
        }
        takeConnection(fd);
    }
    serverLog_.write("Listening Server end\n");
}

// Takes the first slot with no socket. endUser clears the socket near the end of the old thread,
// so the join here waits only for that thread to return. The slot is reset under its lock before
// the new thread starts. The socket is made nonblocking for runUser's poll loop.
void RelayServer::takeConnection(int fd)
{
    for (CUser& u : users_) {
        {
            std::lock_guard lock(u.lock);
            if (u.socket != -1)
                continue;
        }
        // The slot's previous thread has let go of the socket; it is ending.
        if (u.thread.joinable())
            u.thread.join();
        {
            std::lock_guard lock(u.lock);
            u.socket = fd;
            u.output.clear();
            u.outputBytes = 0;
            u.outputOffset = 0;
            u.dropped = false;
            u.stationText.clear();
            u.active = true;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        drain(u.wake[0]);
        userLog_.write(format("Start %d\n", u.number));
        u.thread = std::thread([this, &u] { runUser(u); });
        serverLog_.write(format("new user %d\n", u.number));
        return;
    }
    // With every slot taken, the peer gets 'ERR' and is closed; a client closed before 'i UID'
    // does not treat this as a lost session.
    if (!sendAll(fd, "ERR\r\n"))
        serverLog_.write(format("waring at send byebye:%d,%s\n", kSlots, lastErrorText().c_str()));
    closeGracefully(fd, 500);
    serverLog_.write("refused.\n");
}

namespace {

enum class ReadResult { Line, Closed, Stopped };

} // namespace

void RelayServer::runUser(CUser& user)
{
    int fd;
    {
        std::lock_guard lock(user.lock);
        fd = user.socket;
    }
    LineFramer framer(kMaxLine);
    // Waits for the next whole line, writing queued output meanwhile.
    auto nextLine = [&](std::string& line) -> ReadResult {
        for (;;) {
            // Lines already framed come first, so a stop or drop ends the loop only between lines.
            // POLLOUT is asked for only while output is queued; otherwise poll would return at
            // once on a writable socket. A read of 0 or a hard error closes the user.
            if (framer.hasLine()) {
                line = framer.next();
                return ReadResult::Line;
            }
            if (stopping_)
                return ReadResult::Stopped;
            bool wantWrite;
            bool dropped;
            {
                std::lock_guard lock(user.lock);
                wantWrite = user.outputBytes > 0;
                dropped = user.dropped;
            }
            if (dropped)
                return ReadResult::Closed;
            pollfd p[2] = {{fd, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0},
                           {user.wake[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return ReadResult::Closed;
            }
            if (p[1].revents & POLLIN)
                drain(user.wake[0]);
            if (p[0].revents & POLLOUT)
                flush(user);
            if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buf[4096];
                const long n = static_cast<long>(::recv(fd, buf, sizeof buf, MSG_DONTWAIT));
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                    continue;
                if (n <= 0) {
                    if (framer.hasPartial())
                        userLog_.write(format("Error %d unfinished line dropped\n", user.number));
                    return ReadResult::Closed;
                }
                if (int overlong = framer.feed({buf, static_cast<std::size_t>(n)}))
                    userLog_.write(format("Error %d line over %zu bytes dropped (%d)\n", user.number,
                                          kMaxLine, overlong));
            }
        }
    };

    std::string line;
    // The first line is the station's status text, not a command. It is stored before greet, so
    // the member list this user gets includes itself, and greetings to later users list it.
    ReadResult result = nextLine(line);
    bool greeted = false;
    if (result != ReadResult::Line) {
        userLog_.write("Err Run\n");
    } else {
        userLog_.write(format("Recv %d ", user.number) + line);
        std::string station = withoutLineEnd(line);
        userLog_.write(format("Info %d ", user.number) + station + " entered.\n");
        if (station.size() > kStationTextMax)
            station.resize(kStationTextMax);
        {
            std::lock_guard lock(user.lock);
            user.stationText = station;
        }
        greet(user);
        greeted = true;
        while ((result = nextLine(line)) == ReadResult::Line)
            if (!handleLine(user, line))
                break;
    }
    // When the user ends with the server still running, it gets 'i END' and 200 ms to take it. It
    // is then marked dropped, so the BYE relay below skips it while the others learn it left.
    // While stopping, disconnectAll has already queued 'i END', so only a 300 ms flush follows.
    if (greeted && !stopping_) {
        enqueue(user, "i END\r\n", false);
        flushFor(user, 200);
        userLog_.write(format("Info CUser::Run User %d End\n", user.number));
        std::lock_guard lock(user.lock);
        user.dropped = true;   // no more relays to a user on its way out
    }
    if (greeted && !stopping_)
        relay(format("i BYE %d\r\n", user.number));
    if (stopping_)
        flushFor(user, 300);
    endUser(user);
}

void RelayServer::endUser(CUser& user)
{
    // Clearing the socket under the lock frees the slot for takeConnection and makes relay, greet
    // and enqueue skip it. stationText stays until the next connection clears it.
    std::string station;
    {
        std::lock_guard lock(user.lock);
        if (user.socket != -1) {
            ::shutdown(user.socket, SHUT_RDWR);
            ::close(user.socket);
        }
        user.socket = -1;
        user.active = false;
        user.output.clear();
        user.outputBytes = 0;
        user.outputOffset = 0;
        station = user.stationText;
    }
    userLog_.write(format("Info %d ", user.number) + station + " left.\n");
    userLog_.write(format("End %d\n", user.number));
}

void RelayServer::greet(CUser& user)
{
    // UID goes first so the client learns its number, then TIME, then one MBR per user that has
    // sent its status. None of these is bounded.
    enqueue(user, format("i UID %d\r\n", user.number), false);
    enqueue(user, utcTimeLine(), false);
    for (CUser& other : users_) {
        std::string text;
        {
            std::lock_guard lock(other.lock);
            // A user still logging in has no status to show yet.
            if (other.socket == -1 || other.stationText.empty())
                continue;
            text = other.stationText;
        }
        enqueue(user, format("i MBR %d ", other.number) + text + "\r\n", false);
    }
}

// False when the user said goodbye.
bool RelayServer::handleLine(CUser& user, const std::string& line)
{
    // Others receive the line prefixed with the sender's number. Lines of fewer than two words and
    // '?:' lines go nowhere. The record check comes before the command switch, so a bad record is
    // refused whatever its command; 'I: BYE' ends the user.
    const std::string text = std::to_string(user.number) + " " + line;
    userLog_.write(format("Recv %d ", user.number) + line + (line.ends_with('\n') ? "" : "\n"));
    const std::vector<std::string> words = text::splitWords(text);
    if (words.size() < 2)
        return true;
    const std::string& command = words[1];
    if (command == "?:")
        return true;
    // A record line that does not make a valid QSO goes to no one.
    const std::string sent = withoutLineEnd(line);
    if (auto record = recordOfLine(sent)) {
        std::string why;
        if (!checkedQsoLine(*record, &why)) {
            refuse(user, std::string(*record), why);
            return true;
        }
    }
    if (command == "I:") {
        if (words.size() >= 3 && words[2] == "BYE")
            return false;
        // Only the first word after 'I:' is stored as the status text, cut to kStationTextMax; the
        // whole line is relayed.
        std::string station = words.size() >= 3 ? words[2] : std::string();
        if (station.size() > kStationTextMax)
            station.resize(kStationTextMax);
        {
            std::lock_guard lock(user.lock);
            user.stationText = station;
        }
        relay(text);
    } else if (command == "G:") {
        if (frame_)
            frame_->post(LogRequested{user.number});
        else
            userLog_.write(format("Info %d asked for the log; this server holds none\n", user.number));
    } else if (command == "Q2:") {
        forwardDirected(user, line);
    } else {
        relay(text);
    }
    return true;
}

// The sender alone hears why, as a chat line from the server; the user log
// keeps the line and the reason.
void RelayServer::refuse(CUser& user, const std::string& record, const std::string& why)
{
    // The reply is shaped like the user's own chat line ('<n> T: ...'), so the client shows it in
    // its chat pane.
    const std::string reason = text::toCp932(why);
    userLog_.write(format("Refused %d ", user.number) + reason + ": " + record + "\n");
    enqueue(user,
            std::to_string(user.number) + " T: " + text::toCp932("サーバ > 受け付けられないレコードです (") +
                reason + "): " + record + "\r\n",
            false);
}

// "Q2: <user> <record line>": the record goes to that user only, whole (memos
// and operator names may hold blanks).
void RelayServer::forwardDirected(CUser& user, const std::string& line)
{
    // For 'Q2: 7 JA1 ...', user 7 alone receives '7 Q: JA1 ...', labelled with its own number. At
    // most four digits are read. A missing or out-of-range number, or an empty slot, drops the
    // line silently.
    std::size_t at = line.find("Q2:");
    if (at == std::string::npos)
        return;
    at += 3;
    while (at < line.size() && line[at] == ' ')
        ++at;
    std::size_t digits = at;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && digits - at < 4)
        ++digits;
    if (digits == at)
        return;
    const int target = std::atoi(line.substr(at, digits - at).c_str());
    if (digits < line.size() && line[digits] == ' ')
        ++digits;
    const std::string record = withoutLineEnd(std::string_view(line).substr(digits));
    if (target < 0 || target >= kSlots)
        return;
    CUser& to = users_[static_cast<std::size_t>(target)];
    {
        std::lock_guard lock(to.lock);
        if (to.socket == -1)
            return;
    }
    if (!enqueue(to, std::to_string(target) + " Q: " + record + "\r\n"))
        userLog_.write(format("Error(Marge) %d\n", user.number));
}

void RelayServer::relay(const std::string& text)
{
    // Goes to each connected user, the sender included. One log line lists each slot's result,
    // such as 'send nLen=20, 0=ok, 3=err'.
    std::string note = format("send nLen=%zu", text.size());
    for (CUser& u : users_) {
        {
            std::lock_guard lock(u.lock);
            if (u.socket == -1)
                continue;
        }
        note += format(enqueue(u, text) ? ", %d=ok" : ", %d=err", u.number);
    }
    userLog_.write(note + "\n");
}

// Hands text to a user. When nothing waits, it goes straight to the socket
// without blocking; the rest waits in the user's queue for its thread. A user
// whose queue passes the bound has stopped reading and is dropped.
bool RelayServer::enqueue(CUser& user, const std::string& text, bool bounded)
{
    // Sending directly only while nothing is queued keeps order: new text never overtakes queued
    // bytes. After a partial send, the whole string is queued with outputOffset past the sent
    // part, and outputBytes grows by the unsent rest: 100 bytes with 40 sent adds 60. Only the
    // first queued item pokes the thread, which until then polled without POLLOUT. On overflow,
    // the socket is shut down and the user's thread is left to end the user.
    bool overflow = false;
    {
        std::lock_guard lock(user.lock);
        if (user.socket == -1 || user.dropped)
            return false;
        std::size_t sent = 0;
        if (user.outputBytes == 0) {
            const long n = static_cast<long>(
                ::send(user.socket, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL));
            if (n > 0)
                sent = static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return false;
            if (sent == text.size())
                return true;
        }
        if (bounded && user.outputBytes + (text.size() - sent) > outputBound_) {
            user.dropped = true;
            ::shutdown(user.socket, SHUT_RDWR);
            overflow = true;
        } else {
            if (user.output.empty())
                user.outputOffset = sent;
            user.output.push_back(text);
            user.outputBytes += text.size() - sent;
            if (user.output.size() == 1)
                poke(user.wake[1]);
            return true;
        }
    }
    if (overflow)
        userLog_.write(format("Error %d output backlog over %zu bytes, user dropped\n", user.number,
                              outputBound_));
    return false;
}

void RelayServer::flush(CUser& user)
{
    // Runs on the slot's thread on POLLOUT and holds the lock throughout, so enqueue cannot append
    // mid-write. EAGAIN leaves the rest for the next POLLOUT; any other failure discards all
    // queued output.
    std::lock_guard lock(user.lock);
    while (!user.output.empty() && user.socket != -1) {
        const std::string& front = user.output.front();
        const std::size_t left = front.size() - user.outputOffset;
        const long n = static_cast<long>(
            ::send(user.socket, front.data() + user.outputOffset, left, MSG_DONTWAIT | MSG_NOSIGNAL));
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return;
            // The peer is gone; its reads will end the thread.
            user.output.clear();
            user.outputBytes = 0;
            user.outputOffset = 0;
            return;
        }
        user.outputBytes -= static_cast<std::size_t>(n);
        if (static_cast<std::size_t>(n) == left) {
            user.output.pop_front();
            user.outputOffset = 0;
        } else {
            user.outputOffset += static_cast<std::size_t>(n);
        }
    }
}

void RelayServer::flushFor(CUser& user, int ms)
{
    // Repeats flush until the queue is empty, the socket is gone, the time is up or poll reports
    // an error or hangup, so ending a user waits at most ms for a slow peer.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        flush(user);
        int fd;
        {
            std::lock_guard lock(user.lock);
            if (user.outputBytes == 0 || user.socket == -1)
                return;
            fd = user.socket;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0 || (p.revents & (POLLERR | POLLHUP)))
            return;
    }
}

} // namespace hanto::net
