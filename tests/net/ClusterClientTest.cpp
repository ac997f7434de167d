// The cluster link against a fake cluster written here, over real TCP on
// 127.0.0.1: login on each kind of prompt, telnet options refused, the command
// after login, the raw pane and typed commands, keep-alive, a flood of spots,
// hostile bytes, and a dropped link that comes back after its countdown. The
// one-second clock is the test's: it fires the timer.
#include "LoopbackPeer.h"
#include "PollHost.h"

#include "net/ClusterClient.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace hanto::test {
namespace {

using net::ClusterAddress;
using net::ClusterClient;
using net::ClusterState;
using namespace std::string_literals;

// kHz is 7000 + i % 40 with i % 10 as the decimal. The call's suffix letters come from i and i /
// 26. The time is (i / 60) % 24 hours and i % 60 minutes. For i = 5 that gives "7005.5 JA5AFA" at
// 0005Z.
std::string spotLine(int i)
{
    char line[128];
    std::snprintf(line, sizeof line, "DX de JA1ZLO:     %d.%d  JA%dA%c%c       599                            %02d%02dZ\r\n",
                  7000 + i % 40, i % 10, i % 10, 'A' + i % 26, 'A' + (i / 26) % 26, i / 60 % 24, i % 60);
    return line;
}

// A fixture with a real loopback listener acting as the cluster and a client on the poll host.
// Every parsed spot is collected in order.
struct ClusterLink : ::testing::Test {
    PollHost host;
    Settings settings;
    Listener server;
    ClusterClient client{host, settings};
    std::vector<net::ClusterSpot> spots;

    ClusterLink()
    {
        client.onSpot = [this](const net::ClusterSpot& s) { spots.push_back(s); };
    }

    bool run(const std::function<bool()>& done, int ms = 5000) { return PollHost::runUntil({&host}, done, ms); }

    // Connects and takes the connection on the cluster's side.
    RawClient accept(const std::string& call = "JA1ABC", const std::string& command = {})
    {
        // The call and command go in with the address. Login and the command follow only from what
        // the cluster sends.
        client.connectTo({"127.0.0.1", server.port()}, call, command);
        EXPECT_TRUE(run([&] { return client.connected(); })) << client.status();
        RawClient peer(server.accept());
        EXPECT_GE(peer.fd(), 0);
        return peer;
    }

    // The next line the cluster hears, while the client's event loop runs.
    std::optional<std::string> hear(RawClient& peer, int ms = 3000)
    {
        std::optional<std::string> got;
        // readLine(0) only polls, so the client's loop runs until the cluster side has a full line
        // or the time runs out.
        run([&] { return (got = peer.readLine(0)).has_value(); }, ms);
        return got;
    }

    // Sends and lets the client take everything it can.
    void say(RawClient& peer, const std::string& bytes)
    {
        // Waits until one line per '\n' sent has been taken. A trailing prompt without a line end
        // is not counted, so one extra short poll lets the client act on it.
        const auto before = client.linesReceived();
        peer.send(bytes);
        const auto ends = std::count(bytes.begin(), bytes.end(), '\n');
        run([&] { return client.linesReceived() >= before + static_cast<std::uint64_t>(ends); }, 3000);
        PollHost::pollOnce({&host}, 20);
    }

    std::string paneText() const
    {
        std::string all;
        for (const auto& l : client.pane())
            all += l + "\n";
        return all;
    }
};

TEST(ClusterHosts, ListTextReadsIntoAddresses)
{
    // Entries are split on ';' and trimmed of spaces and CRLF. A missing port means 23. Port 0,
    // ports above 65535, an empty host and a host with a space are dropped. Brackets are stripped
    // from an IPv6 address.
    const auto hosts = net::parseClusterHosts(
        " dx.example.org:7300 ; ja.example.net ;bad:0;:7000; [::1]:8000;two words:23;\r\nlast.example:65535;x:99999");
    const std::vector<ClusterAddress> want = {
        {"dx.example.org", 7300}, {"ja.example.net", 23}, {"::1", 8000}, {"last.example", 65535}};
    EXPECT_EQ(hosts, want);
    // Writing the list back puts the brackets back around the IPv6 address and joins the entries
    // with bare ';'.
    EXPECT_EQ(net::clusterHostsText(hosts), "dx.example.org:7300;ja.example.net:23;[::1]:8000;last.example:65535");
    EXPECT_TRUE(net::parseClusterHosts("").empty());
}

struct PromptCase {
    const char* kind;
    std::string greeting;
};

class ClusterLogin : public ClusterLink, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(ClusterLogin, AnswersThePromptWithTheCallThenSendsTheCommand)
{
    // The call is given in lowercase here, and the expected login shows it uppercased.
    RawClient peer = accept("ja1abc", "SET/SKIMMER");
    peer.send(GetParam().greeting);
    auto login = hear(peer);
    ASSERT_TRUE(login.has_value()) << GetParam().kind;
    EXPECT_EQ(*login, "JA1ABC\r\n");
    // The result of this wait is not checked. The command is what the test asserts on.
    run([&] { return client.loggedIn(); });
    // The prompt of a logged-in cluster brings the command at once.
    peer.send("Hello Taro\r\nJA1ABC de JA1ZLO-2 13-Dec-2026 1141Z dxspider >");
    auto command = hear(peer);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, "SET/SKIMMER\r\n");
    // Every line the client sends appears in the pane prefixed by "> ".
    EXPECT_NE(paneText().find("> JA1ABC\n"), std::string::npos);
    EXPECT_NE(paneText().find("> SET/SKIMMER\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Clusters, ClusterLogin,
    ::testing::Values(PromptCase{"DXSpider", "Hello, this is JA1ZLO-2 running DXSpider\r\n\r\nlogin: "},
                      PromptCase{"AR-Cluster", "AR-Cluster node\r\nPlease enter your call: "},
                      PromptCase{"CC Cluster", "Welcome to CC Cluster\r\n\r\nPlease enter your call:\r\n"},
                      PromptCase{"RBN", "Welcome to the Reverse Beacon Network.\r\n\r\nPlease enter your callsign: "},
                      PromptCase{"prompt on a line of its own", "Welcome\r\nlogin:\r\n"}),
    [](const auto& info) {
        // Test names allow only letters, digits and '_', so "CC Cluster" becomes "CC_Cluster" and
        // "AR-Cluster" becomes "AR_Cluster".
        std::string n;
        for (const char* p = info.param.kind; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST_F(ClusterLink, RefusesTelnetOptionsOnceAndLogsIn)
{
    RawClient peer = accept();
    // The bytes include an option subnegotiation before the prompt. It gets no reply and does not
    // stop the prompt from being seen.
    peer.send("\xff\xfd\x18\xff\xfb\x01\xff\xfd\x18\xff\xfa\x18\x01\xff\xf0login: ");
    auto reply = hear(peer);
    ASSERT_TRUE(reply.has_value());
    // DO TTYPE gets WONT, WILL ECHO gets DONT, the repeated DO nothing; then the call.
    EXPECT_EQ(*reply, "\xff\xfc\x18\xff\xfe\x01JA1ABC\r\n");
}

TEST_F(ClusterLink, TheCommandGoesAfterAFewSecondsWhenNoPromptComes)
{
    RawClient peer = accept("JA1ABC", "accept/spots on hf");
    peer.send("login: ");
    ASSERT_TRUE(hear(peer).has_value());
    // Each fired tick stands for one second. kCommandDelay ticks without a logged-in prompt
    // release the command.
    for (int i = 0; i < ClusterClient::kCommandDelay; ++i)
        host.fireTimer(ClusterClient::kTickTimer);
    auto command = hear(peer);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, "accept/spots on hf\r\n");
}

TEST_F(ClusterLink, NoCallIsSentWhenNoneIsAsked)
{
    RawClient peer = accept();
    // Without a login prompt the client sends no call and does not log in, yet it still parses the
    // spot.
    say(peer, "Welcome\r\n" + spotLine(1));
    EXPECT_FALSE(client.loggedIn());
    EXPECT_FALSE(hear(peer, 200).has_value());
    EXPECT_EQ(spots.size(), 1u);
}

TEST_F(ClusterLink, RawLinesReachThePaneAndTypedCommandsReachTheCluster)
{
    RawClient peer = accept();
    peer.send("login: ");
    ASSERT_TRUE(hear(peer).has_value());
    say(peer, "Hello JA1ABC\r\nWWV de VE7CC <18>:   SFI=120, A=8, K=2\r\n" + spotLine(3));
    // Non-spot lines reach the pane as received, minus their CRLF.
    EXPECT_NE(paneText().find("WWV de VE7CC <18>:   SFI=120, A=8, K=2\n"), std::string::npos);
    EXPECT_NE(paneText().find("DX de JA1ZLO:"), std::string::npos);
    ASSERT_EQ(spots.size(), 1u);

    EXPECT_TRUE(client.send("SH/DX"));
    EXPECT_EQ(hear(peer), "SH/DX\r\n");
    // spotCommand turns 7,012,000 Hz into "7012.0" and appends the comment.
    EXPECT_TRUE(client.send(ClusterClient::spotCommand(7012000, "JA2XYZ", "599")));
    EXPECT_EQ(hear(peer), "DX 7012.0 JA2XYZ 599\r\n");
    // A typed line cannot smuggle a second command in.
    EXPECT_TRUE(client.send("SH/DX\r\nBYE"));
    // CR and LF are removed from a typed line before its single CRLF is added, so the two parts
    // join into one command.
    EXPECT_EQ(hear(peer), "SH/DXBYE\r\n");
    const std::string pane = paneText();
    EXPECT_NE(pane.find("> SH/DX\n"), std::string::npos);
    EXPECT_NE(pane.find("> DX 7012.0 JA2XYZ 599\n"), std::string::npos);
}

// DXSpider ends its prompt without a line end: the answered prompt becomes a
// line of its own, and a spot glued to a later prompt still counts.
TEST_F(ClusterLink, PromptsWithoutLineEndsDoNotSwallowSpots)
{
    RawClient peer = accept();
    peer.send("login: ");
    ASSERT_TRUE(hear(peer).has_value());
    say(peer, spotLine(4));
    // The prompt has no line end, so the spot that follows is glued to it. The spot is still
    // parsed: i = 5 gives 7005.5 kHz.
    say(peer, "JA1ABC de JA1ZLO-2 13-Dec-2026 1141Z dxspider >" + spotLine(5));
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_EQ(spots[1].khz, 7005.5);
    // The answered login prompt, which had no line end, was put in the pane as a line of its own,
    // followed by the call that was sent.
    EXPECT_EQ(client.pane()[client.pane().size() - 4], "login: ");
    EXPECT_EQ(client.pane()[client.pane().size() - 3], "> JA1ABC");
}

TEST_F(ClusterLink, ConsoleSpotsGoOutOnlyWhenTheOperatorChoseSo)
{
    RawClient peer = accept();
    peer.send("login: ");
    ASSERT_TRUE(hear(peer).has_value());
    run([&] { return client.loggedIn(); });
    // With the setting off, a console spot is refused even on a logged-in link.
    EXPECT_FALSE(client.spotFromConsole(7012340, "JA2XYZ"));
    write(settings, keys::ClusterSpotOut, true);
    EXPECT_FALSE(client.spotFromConsole(7012340, "not a call"));
    // A lowercase call is accepted and sent uppercased.
    EXPECT_TRUE(client.spotFromConsole(7012340, "ja2xyz"));
    EXPECT_EQ(hear(peer), "DX 7012.3 JA2XYZ\r\n");
}

TEST_F(ClusterLink, AnIdleLineIsKeptAlive)
{
    RawClient peer = accept();
    // One tick fewer than kKeepAliveSeconds sends nothing. The next tick sends a bare CRLF.
    for (int i = 0; i < ClusterClient::kKeepAliveSeconds - 1; ++i)
        host.fireTimer(ClusterClient::kTickTimer);
    EXPECT_FALSE(hear(peer, 100).has_value());
    host.fireTimer(ClusterClient::kTickTimer);
    EXPECT_EQ(hear(peer), "\r\n");
}

TEST_F(ClusterLink, NulBytesAndAMegabyteLineDoNotStopTheSpots)
{
    RawClient peer = accept();
    // The NULs inside the first line are dropped, so it still parses as a spot.
    std::string hostile = "\0\0D\0X de JA1ZLO:  7012.0  JA2XYZ  599  0123Z\r\n"s;
    // A line of over a megabyte is cut to kMaxLine and counted once as truncated.
    hostile += "DX de " + std::string(1 << 20, 'Z') + "\r\n";
    hostile += std::string(1000, '\0') + "\xff\xff\xfe\r\n";
    // A separate thread writes, since a send of this size can block until the client reads.
    std::thread writer([&] { peer.send(hostile + spotLine(7)); });
    run([&] { return spots.size() >= 2; });
    writer.join();
    // Only two spots result: the NUL-laden line and spotLine(7). The truncated line and the NUL
    // line make none.
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_EQ(spots[0].call, "JA2XYZ");
    EXPECT_EQ(client.truncatedLines(), 1u);
    for (const auto& l : client.pane())
        EXPECT_LE(l.size(), net::ClusterStream::kMaxLine);
}

// 5,000 spots arrive at once, far faster than a busy cluster sends them in a
// minute: every one is taken, a wake-up never reads more than its share, so
// the event loop keeps its turns, and the pane keeps only its last lines.
TEST_F(ClusterLink, AFloodIsTakenInBoundedBites)
{
    RawClient peer = accept();
    constexpr int kSpots = 5000;
    std::string flood;
    for (int i = 0; i < kSpots; ++i)
        flood += spotLine(i);
    std::thread writer([&] { peer.send(flood); });
    run([&] { return spots.size() >= kSpots; }, 20000);
    writer.join();
    EXPECT_EQ(spots.size(), static_cast<std::size_t>(kSpots));
    EXPECT_GE(client.wakeUps(), flood.size() / ClusterClient::kReadPerWakeUp);
    // The pane is capped at exactly kPaneLines, keeping the newest lines.
    EXPECT_EQ(client.pane().size(), ClusterClient::kPaneLines);
    // The last pane line is the last spot with its two line-end bytes removed.
    EXPECT_EQ(client.pane().back(), spotLine(kSpots - 1).substr(0, spotLine(kSpots - 1).size() - 2));
}

TEST_F(ClusterLink, ADroppedLinkComesBackAfterItsCountdown)
{
    {
        RawClient peer = accept();
        peer.send("login: ");
        ASSERT_TRUE(hear(peer).has_value());
        // Closing from the cluster's side after the login prompt triggers the client's retry path.
        peer.close();
    }
    ASSERT_TRUE(run([&] { return client.state() == ClusterState::Waiting; }));
    EXPECT_EQ(client.countdown(), ClusterClient::kFirstRetry);
    EXPECT_FALSE(client.loggedIn());
    // Each tick counts the wait down by one. After kFirstRetry - 1 ticks the client is still
    // waiting, with a countdown of 1.
    for (int i = 1; i < ClusterClient::kFirstRetry; ++i) {
        host.fireTimer(ClusterClient::kTickTimer);
        EXPECT_EQ(client.state(), ClusterState::Waiting);
        EXPECT_EQ(client.countdown(), ClusterClient::kFirstRetry - i);
    }
    EXPECT_NE(client.status().find("再接続"), std::string::npos);
    // The last tick of the countdown starts a new connection.
    host.fireTimer(ClusterClient::kTickTimer);
    ASSERT_TRUE(run([&] { return client.connected(); }));
    RawClient again(server.accept());
    again.send("login: ");
    // The reconnected link logs in again with the same call.
    EXPECT_EQ(hear(again), "JA1ABC\r\n");
    say(again, spotLine(2));
    EXPECT_EQ(spots.size(), 1u);
}

TEST_F(ClusterLink, ARefusingClusterIsTriedLessAndLessOften)
{
    // The listener is destroyed as the lambda returns, so its port refuses connections.
    const int port = [] {
        Listener closed;
        return closed.port();
    }();   // nobody listens there any more
    client.connectTo({"127.0.0.1", port}, "JA1ABC", {});
    ASSERT_TRUE(run([&] { return client.state() == ClusterState::Waiting; }));
    EXPECT_EQ(client.countdown(), ClusterClient::kFirstRetry);
    for (int i = 0; i < ClusterClient::kFirstRetry; ++i)
        host.fireTimer(ClusterClient::kTickTimer);
    ASSERT_TRUE(run([&] { return client.state() == ClusterState::Waiting; }));
    // A second failed attempt doubles the wait to 2 * kFirstRetry.
    EXPECT_EQ(client.countdown(), 2 * ClusterClient::kFirstRetry);
}

TEST_F(ClusterLink, AHostWithoutANameWaitsAndRetries)
{
    // An empty host name also ends in Waiting with a retry message rather than stopping.
    client.connectTo({"", 7300}, "JA1ABC", {});
    ASSERT_TRUE(run([&] { return client.state() == ClusterState::Waiting; }));
    EXPECT_NE(client.status().find("再接続"), std::string::npos);
}

TEST_F(ClusterLink, DisconnectStopsForGood)
{
    RawClient peer = accept();
    // disconnect goes straight to Idle and closes the socket, which the peer sees as closed.
    client.disconnect();
    EXPECT_EQ(client.state(), ClusterState::Idle);
    EXPECT_TRUE(peer.waitClosed());
    EXPECT_FALSE(client.send("SH/DX"));
    // Even 200 ticks do not reconnect. No watches remain on the host, so no socket is left being
    // polled.
    for (int i = 0; i < 200; ++i)
        host.fireTimer(ClusterClient::kTickTimer);
    EXPECT_EQ(client.state(), ClusterState::Idle);
    EXPECT_EQ(host.watchCount(), 0u);
}

TEST_F(ClusterLink, SettingsNameTheHostTheCallAndTheCommand)
{
    // With no hosts configured, connect fails, and the status names the host as missing.
    EXPECT_FALSE(client.connect());
    EXPECT_NE(client.status().find("ホスト"), std::string::npos);
    write(settings, keys::ClusterHosts, "nowhere.invalid:23;127.0.0.1:" + std::to_string(server.port()));
    // The index picks the second entry (0-based), the loopback listener, past the name that cannot
    // resolve.
    write(settings, keys::ClusterHost, 1);
    // Without a login setting, the station's callsign is the one sent at the prompt.
    write(settings, keys::Callsign, "JA1XYZ");
    write(settings, keys::ClusterCommand, "SH/DX 5");
    ASSERT_TRUE(client.connect());
    ASSERT_TRUE(run([&] { return client.connected(); }));
    RawClient peer(server.accept());
    peer.send("login: ");
    EXPECT_EQ(hear(peer), "JA1XYZ\r\n");
    for (int i = 0; i < ClusterClient::kCommandDelay; ++i)
        host.fireTimer(ClusterClient::kTickTimer);
    EXPECT_EQ(hear(peer), "SH/DX 5\r\n");
    // A login call of its own wins over the station's.
    write(settings, keys::ClusterLogin, "JA1XYZ/1");
    // Each connect uses the settings as they stand, so the new login call applies.
    ASSERT_TRUE(client.connect());
    ASSERT_TRUE(run([&] { return client.connected(); }));
    RawClient second(server.accept());
    second.send("login: ");
    EXPECT_EQ(hear(second), "JA1XYZ/1\r\n");
}

} // namespace
} // namespace hanto::test
