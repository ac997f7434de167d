/*
 * Connects to a DX cluster over TCP without blocking, driven by the host's fd watches and a
 * periodic tick timer. A connect resolves the chosen host through an asynchronous resolver, then
 * tries each returned address with a non-blocking connect. Once connected, it reads text through
 * stream_, answers the login prompt with the callsign and the first command prompt with the
 * configured command. Incoming lines go to a bounded pane and, when they parse as spots, to
 * onSpot; outgoing bytes queue in output_ and go out as the socket allows. Any failure passes
 * through lost(), which closes everything and waits a doubling delay before tick starts a new
 * lookup.
 */
#include "net/ClusterClient.h"

#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "text/AsciiCase.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hanto::net {
namespace {

// Bytes per recv call; receive stops after kReadPerWakeUp bytes in one wake-up.
constexpr std::size_t kReadChunk = 8192;

// Only spaces and tabs are trimmed, never line ends.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// What clusters ask when they want the caller's callsign: DXSpider's
// "login: ", AR-Cluster's and CC Cluster's "Please enter your call:", the
// skimmer network's "Please enter your callsign: ".
bool asksForCall(std::string_view text)
{
    const std::string t = lower(trimmed(text));
    // Text over 200 characters is taken as ordinary output, not as a prompt.
    if (t.size() > 200)
        return false;
    return endsWith(t, "login:") || endsWith(t, "call:") || endsWith(t, "callsign:") ||
           t.find("enter your call") != std::string::npos;
}

// A cluster's command prompt ends in ">" ("JA1ABC de JA1ZLO-2 ... dxspider >").
bool isCommandPrompt(std::string_view text)
{
    const std::string_view t = trimmed(text);
    return !t.empty() && t.back() == '>';
}

void keepAlive(int fd)
{
    // Probes start after 60 idle seconds and repeat every 10 seconds, so six unanswered ones take
    // 60 + 6 × 10 = 120 seconds.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
    // A peer that vanished without a word is noticed in about two minutes.
    int idle = 60, interval = 10, count = 6;
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

std::optional<int> portNumber(std::string_view text)
{
    // At most five digits and a value from 1 to 65535, so "0", "99999" and "+23" are refused.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 65535)
        return std::nullopt;
    return n;
}

} // namespace

std::vector<ClusterAddress> parseClusterHosts(std::string_view text)
{
    std::vector<ClusterAddress> hosts;
    while (!text.empty()) {
        // Entries are separated by ';', CR or LF; blank ones are skipped.
        const std::size_t end = text.find_first_of(";\r\n");
        std::string_view entry = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (entry.empty())
            continue;
        ClusterAddress a;
        std::optional<int> port = 23;
        // A bracketed host may contain colons. After ']' only nothing (port 23) or ':port' is
        // accepted; anything else drops the entry.
        if (entry.front() == '[') {
            const std::size_t close = entry.find(']');
            if (close == std::string_view::npos)
                continue;
            a.host = std::string(entry.substr(1, close - 1));
            std::string_view rest = entry.substr(close + 1);
            if (!rest.empty())
                port = rest.front() == ':' ? portNumber(rest.substr(1)) : std::nullopt;
        } else {
            const std::size_t colon = entry.rfind(':');
            // Exactly one colon splits host from port. A name with several colons and no brackets
            // is taken whole as the host, on port 23.
            if (colon != std::string_view::npos && entry.find(':') == colon) {
                a.host = std::string(trimmed(entry.substr(0, colon)));
                port = portNumber(trimmed(entry.substr(colon + 1)));
            } else {
                a.host = std::string(entry);
            }
        }
        // An entry with a bad port, an empty host or whitespace inside the host is dropped without
        // a message.
        if (!port || a.host.empty() || a.host.find_first_of(" \t") != std::string::npos)
            continue;
        a.port = *port;
        hosts.push_back(std::move(a));
    }
    return hosts;
}

std::string clusterHostsText(const std::vector<ClusterAddress>& hosts)
{
    std::string text;
    for (const auto& h : hosts) {
        if (!text.empty())
            text += ";";
        // A host containing ':' is written in brackets with its port, so parseClusterHosts reads
        // it back as one host instead of splitting at a colon.
        text += h.host.find(':') != std::string::npos ? "[" + h.host + "]:" + std::to_string(h.port) : h.text();
    }
    return text;
}

ClusterClient::ClusterClient(Host& host, Settings& settings) : host_(host), settings_(settings)
{
    status_ = "クラスタに接続していません。";
}

// The fd watches and the timer are withdrawn so the host stops calling back into this object.
ClusterClient::~ClusterClient()
{
    onSpot = nullptr;
    onChanged = nullptr;
    closeSocket();
    if (resolverFd_ >= 0)
        host_.unwatchFd(resolverFd_, this);
    if (ticking_)
        host_.stopTimer(kTickTimer, this);
}

void ClusterClient::changed()
{
    if (onChanged)
        onChanged();
}

void ClusterClient::setStatus(std::string text)
{
    status_ = std::move(text);
    changed();
}

void ClusterClient::addToPane(std::string text)
{
    // paneAdded_ counts every line added, including those later dropped from the front to keep at
    // most kPaneLines.
    pane_.push_back(std::move(text));
    ++paneAdded_;
    while (pane_.size() > kPaneLines)
        pane_.pop_front();
}

void ClusterClient::note(const std::string& text)
{
    addToPane("*** " + text);
    setStatus(text);
}

// ---- connecting ---------------------------------------------------------------------

bool ClusterClient::connect()
{
    // Returns false only when no host is configured; every other failure shows up later through
    // the status and the retries.
    const auto hosts = parseClusterHosts(readText(settings_, keys::ClusterHosts));
    if (hosts.empty()) {
        note("クラスタのホストが設定されていません。");
        return false;
    }
    // A stored host index that is negative or past the list is clamped to a valid entry.
    const int chosen = std::clamp(readInt(settings_, keys::ClusterHost), 0, static_cast<int>(hosts.size()) - 1);
    std::string call = readText(settings_, keys::ClusterLogin);
    // An empty cluster login falls back to the station callsign.
    if (trimmed(call).empty())
        call = readText(settings_, keys::Callsign);
    connectTo(hosts[static_cast<std::size_t>(chosen)], std::string(trimmed(call)),
              std::string(trimmed(readText(settings_, keys::ClusterCommand))));
    return true;
}

void ClusterClient::connectTo(const ClusterAddress& to, const std::string& loginCall, const std::string& command)
{
    // disconnect runs before address_ changes, so its message names the previous cluster.
    disconnect();
    address_ = to;
    loginCall_ = text::upperAscii(loginCall);
    command_ = command;
    retryDelay_ = kFirstRetry;
    // ticking_ keeps the timer from being started twice.
    if (!ticking_) {
        host_.startTimer(kTickTimer, kTickMs, this);
        ticking_ = true;
    }
    startLookup();
}

void ClusterClient::disconnect()
{
    // Taken before the reset, so the disconnect note appears only when something was active.
    const bool wasUp = state_ != ClusterState::Idle;
    closeSocket();
    if (resolverFd_ >= 0)
        host_.unwatchFd(resolverFd_, this);
    resolverFd_ = -1;
    resolver_.cancel();
    if (ticking_)
        host_.stopTimer(kTickTimer, this);
    ticking_ = false;
    state_ = ClusterState::Idle;
    countdown_ = 0;
    if (wasUp)
        note("クラスタ " + address_.text() + " から切断しました。");
}

void ClusterClient::startLookup()
{
    state_ = ClusterState::Resolving;
    connectTicks_ = 0;
    addresses_.clear();
    nextAddress_ = 0;
    // A resolver that cannot start goes straight to the retry wait through lost.
    if (!resolver_.start(address_.host, address_.port)) {
        lost("名前解決を始められません");
        return;
    }
    resolverFd_ = resolver_.fd();
    // The resolver's fd becomes readable when the lookup finishes, and onFdReady then calls
    // resolved.
    host_.watchFd(resolverFd_, true, false, this);
    note("クラスタ " + address_.text() + " に接続しています...");
}

void ClusterClient::resolved()
{
    host_.unwatchFd(resolverFd_, this);
    resolverFd_ = -1;
    auto result = resolver_.take();
    if (!result) {
        lost("名前解決に失敗しました");
        return;
    }
    if (result->failure.failed()) {
        lost(netErrorText(result->failure));
        return;
    }
    addresses_ = std::move(result->addresses);
    nextAddress_ = 0;
    state_ = ClusterState::Connecting;
    tryNextAddress();
}

// Addresses are tried in the resolver's order until one takes the connection.
void ClusterClient::tryNextAddress()
{
    // HostNotFound is reported when the list is empty; otherwise the error of the last failed
    // address is reported.
    NetFailure last = NetError::HostNotFound;
    while (nextAddress_ < addresses_.size()) {
        const ResolvedAddress& a = addresses_[nextAddress_++];
        const int fd = ::socket(a.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            last = failureOfErrno(errno);
            continue;
        }
        keepAlive(fd);
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // EINPROGRESS is the normal answer of a non-blocking connect. The outcome arrives later as
        // readiness and is read in connectDone.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) != 0 && errno != EINPROGRESS) {
            last = failureOfErrno(errno);
            ::close(fd);
            continue;
        }
        fd_ = fd;
        state_ = ClusterState::Connecting;
        updateWatch();
        return;
    }
    lost(netErrorText(last));
}

void ClusterClient::connectDone()
{
    int error = 0;
    socklen_t size = sizeof error;
    // SO_ERROR holds the outcome of the non-blocking connect; if getsockopt itself fails, its
    // errno is used instead.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        error = errno;
    if (error != 0) {
        closeSocket();
        state_ = ClusterState::Connecting;
        // A failed address moves on to the next, and only the last one's error reaches lost.
        if (nextAddress_ < addresses_.size()) {
            tryNextAddress();
            return;
        }
        lost(netErrorText(failureOfErrno(error)));
        return;
    }
    state_ = ClusterState::Connected;
    // Per-connection state starts fresh: the stream, the login and command flags, and the tick
    // counters.
    stream_.clear();
    loginSent_ = commandSent_ = false;
    sinceLogin_ = upTicks_ = quietTicks_ = 0;
    note("クラスタ " + address_.text() + " に接続しました。");
    updateWatch();
    flush();
}

// ---- the link -----------------------------------------------------------------------

void ClusterClient::updateWatch()
{
    if (fd_ < 0)
        return;
    // While connecting only writability is wanted, as the signal that the connect finished. After
    // that reading is always on, and writing only while output_ holds bytes.
    const bool connecting = state_ == ClusterState::Connecting;
    const bool read = !connecting;
    const bool write = connecting || !output_.empty();
    // The host is told only when the wanted events change.
    if (read == watchRead_ && write == watchWrite_)
        return;
    watchRead_ = read;
    watchWrite_ = write;
    host_.watchFd(fd_, read, write, this);
}

void ClusterClient::closeSocket()
{
    if (fd_ >= 0) {
        host_.unwatchFd(fd_, this);
        ::close(fd_);
    }
    fd_ = -1;
    watchRead_ = watchWrite_ = false;
    // Unsent output and the login progress belong to the closed connection and are discarded.
    output_.clear();
    loginSent_ = commandSent_ = false;
}

void ClusterClient::lost(const std::string& why)
{
    closeSocket();
    if (resolverFd_ >= 0)
        host_.unwatchFd(resolverFd_, this);
    resolverFd_ = -1;
    resolver_.cancel();
    state_ = ClusterState::Waiting;
    // The wait uses the current delay and doubles the next one, up to kMaxRetry: with delay d,
    // successive losses wait d, 2d, 4d and so on. tick resets it to kFirstRetry after
    // kStableSeconds connected ticks.
    countdown_ = retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, kMaxRetry);
    char text[256];
    std::snprintf(text, sizeof text, "クラスタとの接続が切れました(%s)。%d秒後に再接続します。", why.c_str(), countdown_);
    note(text);
}

void ClusterClient::onFdReady(int fd, bool readable, bool writable)
{
    // The resolver fd is checked first; readiness for any fd other than the current socket is
    // stale and ignored.
    if (fd == resolverFd_ && fd >= 0) {
        resolved();
        return;
    }
    if (fd != fd_ || fd_ < 0)
        return;
    if (state_ == ClusterState::Connecting) {
        // Either kind of readiness during Connecting means the connect finished, and connectDone
        // reads the result.
        if (writable || readable)
            connectDone();
        return;
    }
    if (writable)
        flush();
    // flush may have lost the connection, so reading requires fd_ to be still open.
    if (readable && fd_ >= 0)
        receive();
}

void ClusterClient::receive()
{
    ++wakeUps_;
    char buffer[kReadChunk];
    std::size_t taken = 0;
    // At most kReadPerWakeUp bytes are read per wake-up, so a flood of cluster output cannot hold
    // the event loop. fd_ is checked again because handling a line can end in lost().
    while (taken < kReadPerWakeUp && fd_ >= 0) {
        const long n = static_cast<long>(::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT));
        if (n == 0) {
            lost("切断されました");
            return;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                break;
            lost(netErrorText(failureOfErrno(errno)));
            return;
        }
        taken += static_cast<std::size_t>(n);
        stream_.feed({buffer, static_cast<std::size_t>(n)});
        // Replies the stream produced for the received bytes are sent back before the lines are
        // handled.
        if (std::string replies = stream_.takeReplies(); !replies.empty())
            sendRaw(std::move(replies));
        while (stream_.hasLine() && fd_ >= 0)
            line(stream_.nextLine());
        if (fd_ >= 0)
            checkPartial();
    }
    // Observers are told once per wake-up, not once per line.
    changed();
}

void ClusterClient::line(std::string text)
{
    ++linesReceived_;
    // Prompts that came with a line end are answered here; those without one are caught by
    // checkPartial.
    checkPrompt(text);
    // parseSpot tries the whole line first. The retry below only uses a "DX de " found after the
    // start, since one at position 0 was already tried.
    auto spot = parseSpot(text);
    // A spot may follow a prompt that had no line end of its own.
    if (const std::size_t at = text.find("DX de "); !spot && at != std::string::npos && at > 0)
        spot = parseSpot(std::string_view(text).substr(at));
    if (spot) {
        ++spotsReceived_;
        if (onSpot)
            onSpot(*spot);
    }
    addToPane(std::move(text));
}

// A prompt waits without a line end. Once answered it goes to the pane as a
// line of its own, so the cluster's next line is not glued to it.
void ClusterClient::checkPartial()
{
    const std::string& partial = stream_.partial();
    if (partial.empty())
        return;
    // A login prompt counts only before the login is sent, and a command prompt only between the
    // login and the command.
    const bool login = !loginSent_ && asksForCall(partial);
    const bool command = loginSent_ && !commandSent_ && isCommandPrompt(partial);
    if (!login && !command)
        return;
    addToPane(stream_.takePartial());
    if (login)
        sendLogin();
    else
        sendCommand();
}

void ClusterClient::sendLogin()
{
    // With no login call the prompt goes unanswered and loginSent_ stays false, so the next login
    // prompt is tried again.
    if (loginCall_.empty())
        return;
    loginSent_ = true;
    // Restarts the delay after which tick sends the command even without a prompt.
    sinceLogin_ = 0;
    sendRaw(loginCall_ + "\r\n");
    addToPane("> " + loginCall_);
}

void ClusterClient::sendCommand()
{
    // Marked sent even when no command is configured, so neither prompts nor tick try again.
    commandSent_ = true;
    if (!command_.empty())
        send(command_);
}

void ClusterClient::checkPrompt(std::string_view text)
{
    if (!loginSent_) {
        if (asksForCall(text))
            sendLogin();
        return;
    }
    if (!commandSent_ && isCommandPrompt(text))
        sendCommand();
}

bool ClusterClient::send(std::string_view command)
{
    if (state_ != ClusterState::Connected)
        return false;
    std::string text(command);
    // CR, LF and NUL are removed so one command cannot become several lines.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    // Two bytes are counted for the CRLF; a command that would overflow kMaxOutput is refused, not
    // cut.
    if (output_.size() + text.size() + 2 > kMaxOutput)
        return false;
    addToPane("> " + text);
    sendRaw(text + "\r\n");
    changed();
    return true;
}

std::string ClusterClient::spotCommand(double hz, const std::string& call, const std::string& comment)
{
    char khz[32];
    // Hertz become kilohertz with one decimal, so 14025000 gives "DX 14025.0" followed by the
    // callsign and any comment.
    std::snprintf(khz, sizeof khz, "%.1f", hz / 1000.0);
    std::string line = std::string("DX ") + khz + " " + call;
    if (!comment.empty())
        line += " " + comment;
    return line;
}

bool ClusterClient::spotFromConsole(double hz, const std::string& call, const std::string& comment)
{
    // Spots go out only when enabled in the settings, after the login, for a positive frequency
    // and a callsign that isPlausibleCallsign accepts.
    if (!readFlag(settings_, keys::ClusterSpotOut) || !loginSent_ || hz <= 0 || !isPlausibleCallsign(call))
        return false;
    return send(spotCommand(hz, text::upperAscii(call), comment));
}

void ClusterClient::sendRaw(std::string bytes)
{
    // Bytes that would overflow kMaxOutput, or that come when there is no socket, are dropped
    // whole.
    if (fd_ < 0 || output_.size() + bytes.size() > kMaxOutput)
        return;
    output_ += bytes;
    // Any queued output restarts the quiet count, so the CRLF keep-alive goes out only after
    // kKeepAliveSeconds ticks of silence from this side.
    quietTicks_ = 0;
    if (state_ == ClusterState::Connected)
        flush();
}

void ClusterClient::flush()
{
    while (!output_.empty() && fd_ >= 0) {
        const long n = static_cast<long>(::send(fd_, output_.data(), output_.size(), MSG_NOSIGNAL | MSG_DONTWAIT));
        if (n > 0) {
            // A partial send drops the sent bytes and tries the rest. On EAGAIN the rest stays
            // queued, and updateWatch asks for writability.
            output_.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        lost(netErrorText(failureOfErrno(errno)));
        return;
    }
    updateWatch();
}

// ---- the clock ----------------------------------------------------------------------------

void ClusterClient::onTimer(int timerId)
{
    if (timerId == kTickTimer)
        tick();
}

void ClusterClient::tick()
{
    switch (state_) {
    case ClusterState::Idle: return;
    case ClusterState::Resolving:
    case ClusterState::Connecting:
        // Resolving and connecting share one counter, reset in startLookup, so kConnectTimeout
        // ticks cover both together.
        if (++connectTicks_ >= kConnectTimeout)
            lost(netErrorText(NetError::TimedOut));
        return;
    case ClusterState::Connected:
        // The equality test makes the backoff reset happen once per connection.
        if (++upTicks_ == kStableSeconds)
            retryDelay_ = kFirstRetry;
        if (++quietTicks_ >= kKeepAliveSeconds)
            sendRaw("\r\n");
        // If no command prompt was recognised, the command goes out kCommandDelay ticks after the
        // login.
        if (loginSent_ && !commandSent_ && ++sinceLogin_ >= kCommandDelay)
            sendCommand();
        return;
    case ClusterState::Waiting:
        // Because of the pre-decrement, the lookup starts on the tick that brings countdown_ to
        // zero, so a countdown of 1 reconnects on the next tick.
        if (--countdown_ > 0) {
            char text[128];
            std::snprintf(text, sizeof text, "クラスタへ再接続します...(%d)", countdown_);
            setStatus(text);
            return;
        }
        startLookup();
        return;
    }
}

} // namespace hanto::net
