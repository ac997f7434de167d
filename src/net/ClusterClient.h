#pragma once
// The link to a DX cluster (or a skimmer network): telnet over TCP to one of
// the hosts of the settings. It logs in with the station's callsign when the
// cluster asks, sends the operator's command after login, keeps the line
// alive, and when the link drops it counts down and connects again. Spots go
// to whoever listens (the band map); every line goes to the raw pane of the
// network window. It runs on the GUI thread and never blocks it: the socket is
// non-blocking and watched by the Host, host names are looked up on a thread
// of their own, and the clock is the Host's one-second timer, so tests drive
// it.
#include "net/ClusterStream.h"
#include "net/HostResolver.h"
#include "net/SpotParser.h"
#include "platform/Host.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {
class Settings;
}

namespace hanto::net {

struct ClusterAddress {
    std::string host;
    int port = 0;
    std::string text() const { return host + ":" + std::to_string(port); }
    bool operator==(const ClusterAddress&) const = default;
};

// "host:port" entries separated by ";" (or new lines); an entry without a
// port takes telnet's 23, one with a port out of range or no host is skipped.
// "[::1]:7300" names an IPv6 address.
std::vector<ClusterAddress> parseClusterHosts(std::string_view text);
std::string clusterHostsText(const std::vector<ClusterAddress>& hosts);

enum class ClusterState { Idle, Resolving, Connecting, Connected, Waiting };

class ClusterClient : public FdClient, public TimerClient {
public:
    static constexpr int kTickTimer = 40;
    static constexpr int kTickMs = 1000;
    // Seconds (ticks) the client waits for a name and a connection.
    static constexpr int kConnectTimeout = 30;
    // After this many seconds without sending, an empty line keeps routers
    // and the cluster from dropping an idle link.
    static constexpr int kKeepAliveSeconds = 300;
    // The command after login goes when the cluster shows its prompt, or
    // after this many seconds.
    static constexpr int kCommandDelay = 3;
    // Reconnect countdowns start here and double up to the maximum while the
    // cluster keeps failing; a link that stayed up a minute starts over.
    static constexpr int kFirstRetry = 10;
    static constexpr int kMaxRetry = 160;
    static constexpr int kStableSeconds = 60;
    static constexpr std::size_t kPaneLines = 1000;
    // One wake-up reads at most this much, so a flood leaves the event loop
    // its turns.
    static constexpr std::size_t kReadPerWakeUp = 32 * 1024;
    // Commands waiting for the socket; more is refused.
    static constexpr std::size_t kMaxOutput = 64 * 1024;

    ClusterClient(Host& host, Settings& settings);
    ~ClusterClient() override;
    ClusterClient(const ClusterClient&) = delete;
    ClusterClient& operator=(const ClusterClient&) = delete;

    // Connects to the host chosen in the settings with the login call and the
    // command of the settings. False (with the reason in the status) when no
    // host is set.
    bool connect();
    void connectTo(const ClusterAddress& to, const std::string& loginCall, const std::string& command);
    // The operator ends the link: no reconnect.
    void disconnect();

    // A line typed into the cluster pane's command line; false when the link
    // is not up or the output is full.
    bool send(std::string_view command);
    // Ctrl+N's station, spotted to the cluster when the operator chose so.
    bool spotFromConsole(double hz, const std::string& call, const std::string& comment = {});
    // "DX 7012.0 JA2XYZ comment".
    static std::string spotCommand(double hz, const std::string& call, const std::string& comment);

    ClusterState state() const { return state_; }
    bool active() const { return state_ != ClusterState::Idle; }
    bool connected() const { return state_ == ClusterState::Connected; }
    bool loggedIn() const { return loginSent_; }
    int countdown() const { return countdown_; }
    const ClusterAddress& address() const { return address_; }
    const std::string& status() const { return status_; }   // UTF-8
    // Raw lines, oldest first; the program's own notes start with "*** " and
    // the lines sent with "> ".
    const std::deque<std::string>& pane() const { return pane_; }
    std::uint64_t paneAdded() const { return paneAdded_; }
    std::uint64_t linesReceived() const { return linesReceived_; }
    std::uint64_t spotsReceived() const { return spotsReceived_; }
    std::size_t truncatedLines() const { return stream_.truncatedLines(); }
    std::size_t pendingOutput() const { return output_.size(); }
    // Reads of the socket so far: a flood is taken in many wake-ups.
    std::uint64_t wakeUps() const { return wakeUps_; }

    std::function<void(const ClusterSpot&)> onSpot;
    std::function<void()> onChanged;

    void onFdReady(int fd, bool readable, bool writable) override;
    void onTimer(int timerId) override;

private:
    void startLookup();
    void resolved();
    void tryNextAddress();
    void connectDone();
    void receive();
    void line(std::string text);
    void checkPrompt(std::string_view text);
    void checkPartial();
    void sendLogin();
    void sendCommand();
    void sendRaw(std::string bytes);
    void flush();
    void updateWatch();
    void closeSocket();
    void lost(const std::string& why);
    void tick();
    void addToPane(std::string text);
    void note(const std::string& text);
    void setStatus(std::string text);
    void changed();

    Host& host_;
    Settings& settings_;
    HostResolver resolver_;
    int resolverFd_ = -1;
    ClusterStream stream_;
    ClusterState state_ = ClusterState::Idle;
    ClusterAddress address_;
    std::string loginCall_;
    std::string command_;
    std::vector<ResolvedAddress> addresses_;
    std::size_t nextAddress_ = 0;
    int fd_ = -1;
    bool watchRead_ = false;
    bool watchWrite_ = false;
    bool ticking_ = false;
    std::string output_;
    bool loginSent_ = false;
    bool commandSent_ = false;
    int sinceLogin_ = 0;
    int connectTicks_ = 0;
    int upTicks_ = 0;
    int quietTicks_ = 0;
    int countdown_ = 0;
    int retryDelay_ = kFirstRetry;
    std::string status_;
    std::deque<std::string> pane_;
    std::uint64_t paneAdded_ = 0;
    std::uint64_t linesReceived_ = 0;
    std::uint64_t spotsReceived_ = 0;
    std::uint64_t wakeUps_ = 0;
};

} // namespace hanto::net
