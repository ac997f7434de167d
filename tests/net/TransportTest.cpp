// The client socket on real loopback connections, the server's blocking
// helpers and the error-text table.
#include "LoopbackPeer.h"
#include "PollHost.h"

#include "net/BlockingIo.h"
#include "net/Socket.h"
#include "net/NetErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hanto::test {
namespace {

using net::Socket;

// Records each Socket callback so tests can poll on counts and lines.
struct RecordingOwner : net::SocketOwner {
    // socketReceive dereferences this, so it must point at the socket before any data arrives;
    // open and the refused-connection test set it first.
    Socket* socket = nullptr;
    int connects = 0;
    int closes = 0;
    int losts = 0;
    std::vector<std::string> lines;
    std::vector<std::string> reports;
    std::vector<std::string> log;

    void socketConnected() override { ++connects; }
    // Each receive callback pulls one result from gets(). With only part of a line buffered, that
    // result is a "SOCKET_ERROR(short)" text, as the split-segment test shows.
    void socketReceive() override { lines.push_back(socket->gets()); }
    void socketClosed() override { ++closes; }
    void socketReport(const std::string& text) override { reports.push_back(text); }
    void socketLost() override { ++losts; }
    void socketLog(const std::string& text) override { log.push_back(text); }

    // The lines list without the SOCKET_ERROR entries that gets() returns when no full line is
    // buffered.
    std::vector<std::string> wholeLines() const
    {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (!l.starts_with("SOCKET_ERROR"))
                out.push_back(l);
        return out;
    }
};

// A socket whose sends the test limits: `allow` bytes per call, -1 for
// "would block", unlimited when negative budget is not set.
class ThrottledSocket : public Socket {
public:
    using Socket::Socket;
    // Consumed from the front, one entry per sendBytes call. Once it is empty, sends go to the
    // real socket unchanged.
    std::vector<long> script;   // per call: bytes to let through, -1 would block
protected:
    long sendBytes(const char* data, std::size_t size) override
    {
        if (script.empty())
            return Socket::sendBytes(data, size);
        long allow = script.front();
        script.erase(script.begin());
        // A negative entry acts like a send on a full buffer: errno EAGAIN and -1, nothing
        // written.
        if (allow < 0) {
            errno = EAGAIN;
            return -1;
        }
        // A non-negative entry caps the bytes passed on, e.g. 4 lets "0123" through of a 12-byte
        // line.
        return Socket::sendBytes(data, std::min<std::size_t>(size, static_cast<std::size_t>(allow)));
    }
};

class Transport : public ::testing::Test {
protected:
    // Connects to the loopback listener, accepts the raw peer side, then polls until
    // socketConnected has fired once. Tests therefore start on a connected socket. It is templated
    // so a ThrottledSocket can be passed.
    template <typename S = Socket>
    void open(S& s)
    {
        owner.socket = &s;
        ASSERT_TRUE(s.create());
        ASSERT_TRUE(s.connect("127.0.0.1", listener.port()));
        peer = RawClient(listener.accept());
        ASSERT_GE(peer.fd(), 0);
        ASSERT_TRUE(run([&] { return owner.connects == 1; }));
    }
    // Polls the host until done returns true or ms milliseconds pass; the tests assert on its
    // result.
    bool run(const std::function<bool()>& done, int ms = 3000)
    {
        return PollHost::runUntil({&host}, done, ms);
    }

    PollHost host;
    RecordingOwner owner;
    Listener listener;
    RawClient peer;
};

// Unnamed failures show their number in the text, e.g. 10059 appears inside the parentheses.
TEST(NetErrors, EveryNameHasTheOperatorsTextAndUnnamedOnesShowTheirNumber)
{
    const std::pair<net::NetFailure, std::string> cases[] = {
        {net::NetError::WouldBlock, "ブロック中"},
        {net::NetError::ConnectionRefused, "接続拒否"},
        {net::NetError::ConnectionReset, "接続のリセット"},
        {net::NetError::TimedOut, "タイムアウト"},
        {net::NetError::HostUnreachable, "ホストに到達できない"},
        {net::NetError::HostNotFound, "ホストが見つからない"},
        {net::NetError::ClosedByPeer, "正しい切断"},
        {net::NetError::NoData, "データがない"},
        {{net::NetError::Unnamed, 10059}, "未知のWSAエラー(10059)"},
        {{net::NetError::Unnamed, ENOENT}, "未知のWSAエラー(" + std::to_string(ENOENT) + ")"},
    };
    for (const auto& [failure, text] : cases)
        EXPECT_EQ(net::netErrorText(failure), text) << text;
}

// An errno with no name, like ENOENT, stays Unnamed with its number. EAI_FAIL and EAI_BADFLAGS
// both map to NoRecovery.
TEST(NetErrors, ErrnoAndResolverFailuresAreNamedAtTheSocketLayer)
{
    const std::pair<int, net::NetFailure> errnos[] = {
        {ECONNREFUSED, net::NetError::ConnectionRefused}, {EAGAIN, net::NetError::WouldBlock},
        {ECONNRESET, net::NetError::ConnectionReset},     {EPIPE, net::NetError::AlreadyClosed},
        {ETIMEDOUT, net::NetError::TimedOut},             {EHOSTUNREACH, net::NetError::HostUnreachable},
        {ENETUNREACH, net::NetError::NetworkUnreachable}, {EADDRINUSE, net::NetError::AddressInUse},
        {ENOENT, {net::NetError::Unnamed, ENOENT}},
    };
    for (const auto& [posix, failure] : errnos)
        EXPECT_EQ(net::failureOfErrno(posix), failure) << posix;
    EXPECT_EQ(net::failureOfResolver(EAI_NONAME), net::NetError::HostNotFound);
    EXPECT_EQ(net::failureOfResolver(EAI_AGAIN), net::NetError::TryAgain);
    EXPECT_EQ(net::failureOfResolver(EAI_FAIL), net::NetError::NoRecovery);
    EXPECT_EQ(net::failureOfResolver(EAI_BADFLAGS), net::NetError::NoRecovery);
    // EAI_SYSTEM leaves the cause in errno, so errno is set just before it and the result follows
    // errno's mapping.
    errno = ECONNRESET;
    EXPECT_EQ(net::failureOfResolver(EAI_SYSTEM), net::NetError::ConnectionReset);
}

// "thr" waits in carry() until "ee\r\n" completes it as "three\r\n". Delivered lines keep their CR
// LF.
TEST_F(Transport, LinesInOneSegmentAndLinesSplitAcrossSegments)
{
    Socket s(host, owner);
    open(s);
    ASSERT_TRUE(peer.send("one\r\ntwo\r\nthr"));
    ASSERT_TRUE(run([&] { return owner.wholeLines().size() == 2 && !s.carry().empty(); }));
    EXPECT_EQ(owner.lines.back(), "SOCKET_ERROR(short)\n");
    ASSERT_TRUE(peer.send("ee\r\n"));
    ASSERT_TRUE(run([&] { return owner.wholeLines().size() == 3; }));
    EXPECT_EQ(owner.wholeLines(), (std::vector<std::string>{"one\r\n", "two\r\n", "three\r\n"}));
    EXPECT_TRUE(s.carry().empty());
}

// puts adds CR LF, making 12 bytes. The script lets 4 out, so the 8 bytes "456789\r\n" stay
// pending. They go out on the next write readiness, when the script is empty.
TEST_F(Transport, ShortSendKeepsTheTailForTheNextWriteReadiness)
{
    ThrottledSocket s(host, owner);
    open(s);
    s.script = {4};
    ASSERT_TRUE(s.puts("0123456789"));
    EXPECT_EQ(s.pending(), "456789\r\n");
    EXPECT_EQ(s.pendingBytes(), 8u);
    ASSERT_TRUE(run([&] { return s.pendingBytes() == 0; }));
    EXPECT_EQ(peer.readLine(), "0123456789\r\n");
}

// The mend: a line refused because the socket would block is queued, and lines
// after it wait behind it, so nothing is lost and the order holds.
TEST_F(Transport, WouldBlockQueuesTheLineInOrder)
{
    ThrottledSocket s(host, owner);
    open(s);
    s.script = {-1};
    ASSERT_TRUE(s.puts("Q: first"));
    ASSERT_TRUE(s.puts("Q: second"));
    EXPECT_EQ(s.pending(), "Q: first\r\nQ: second\r\n");
    ASSERT_TRUE(run([&] { return s.pendingBytes() == 0; }));
    EXPECT_EQ(peer.readLine(), "Q: first\r\n");
    EXPECT_EQ(peer.readLine(), "Q: second\r\n");
}

// Small buffers make the kernel refuse data after a few 1000-byte lines, though it may adjust the
// sizes asked for. Lines are written until puts leaves bytes pending, capped at 5000 tries, then
// 50 more are queued. Reading every one in order shows none was dropped.
TEST_F(Transport, APeerThatStopsReadingLosesNothing)
{
    Socket s(host, owner);
    open(s);
    int small = 4096;
    ::setsockopt(peer.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ::setsockopt(s.handle(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    const std::string payload(1000, 'x');
    int sent = 0;
    while (s.pendingBytes() == 0 && sent < 5000)
        ASSERT_TRUE(s.puts(std::to_string(sent++) + " " + payload));
    ASSERT_GT(s.pendingBytes(), 0u) << sent;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(s.puts(std::to_string(sent++) + " " + payload));
    for (int i = 0; i < sent; ++i) {
        std::optional<std::string> line;
        // Each read attempt runs inside the poll loop, so the socket can flush its queue between
        // attempts while the peer drains.
        ASSERT_TRUE(run([&] { return (line = peer.readLine(0)).has_value(); })) << i;
        ASSERT_EQ(*line, std::to_string(i) + " " + payload + "\r\n");
    }
    EXPECT_EQ(s.pendingBytes(), 0u);
}

// A line longer than kMaxLine is dropped with a log note, and the bytes after its line feed still
// form the next line.
TEST_F(Transport, OverlongLinesAreDroppedAndTheNextLineSurvives)
{
    Socket s(host, owner);
    open(s);
    const std::string huge(Socket::kMaxLine + 5000, 'a');
    ASSERT_TRUE(peer.send(huge + "\r\nafter\r\n"));
    ASSERT_TRUE(run([&] { return !owner.wholeLines().empty(); }));
    EXPECT_EQ(owner.wholeLines(), std::vector<std::string>{"after\r\n"});
    bool noted = false;
    for (const auto& l : owner.log)
        noted = noted || l.find("line over 65536 bytes dropped") != std::string::npos;
    EXPECT_TRUE(noted);
}

TEST_F(Transport, NulBytesAndAPeerVanishingMidLine)
{
    Socket s(host, owner);
    open(s);
    // The explicit length 14 keeps the NUL: "a\0b\r\n" is 5 bytes and "half a li" is 9.
    ASSERT_TRUE(peer.send(std::string("a\0b\r\nhalf a li", 14)));
    ASSERT_TRUE(run([&] { return owner.wholeLines().size() == 1; }));
    EXPECT_EQ(owner.wholeLines()[0], std::string("a\0b\r\n", 5));
    peer.close();
    ASSERT_TRUE(run([&] { return owner.closes == 1; }));
    EXPECT_EQ(s.handle(), -1);
    EXPECT_FALSE(s.connected());
    EXPECT_EQ(owner.losts, 0);   // a close without error
}

// Destroying the listener at the end of the block leaves its port closed. connect still returns
// true, and the refusal arrives later as one report and one lost call.
TEST_F(Transport, RefusedConnectionIsReportedAndLost)
{
    int port;
    {
        Listener gone;
        port = gone.port();
    }
    Socket s(host, owner);
    owner.socket = &s;
    ASSERT_TRUE(s.create());
    ASSERT_TRUE(s.connect("127.0.0.1", port));
    ASSERT_TRUE(run([&] { return owner.losts == 1; }));
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0], "Error(connect) 接続拒否");
    EXPECT_EQ(s.handle(), -1);
}

// Resolution fails inside connect itself, so it returns false at once. Names under .invalid never
// resolve.
TEST_F(Transport, UnresolvableHostFailsAtOnce)
{
    Socket s(host, owner);
    ASSERT_TRUE(s.create());
    EXPECT_FALSE(s.connect("no-such-host.invalid", 1024));
    EXPECT_EQ(s.errorText(), "ホストが見つからない");
}

// readLine(fd, 256) returns at most 255 bytes and stops after a line feed, keeping it. So 300 'z'
// come back as 255, then 45 plus "\n". After the peer's shutdown, the unterminated "cut" is
// returned, then nullopt at end of stream.
TEST(BlockingIo, ReadLineStopsAtTheBufferSizeAndAtLineFeeds)
{
    int pair[2];
    // A connected pair of local stream sockets, so the blocking helpers are tested without a
    // network.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const std::string longLine(300, 'z');
    ASSERT_TRUE(net::sendAll(pair[1], longLine + "\nshort\ncut"));
    ::shutdown(pair[1], SHUT_WR);
    EXPECT_EQ(net::readLine(pair[0], 256), std::string(255, 'z'));
    EXPECT_EQ(net::readLine(pair[0], 256), std::string(45, 'z') + "\n");
    EXPECT_EQ(net::readLine(pair[0], 256), "short\n");
    EXPECT_EQ(net::readLine(pair[0], 256), "cut");   // cut short by the peer closing
    EXPECT_EQ(net::readLine(pair[0], 256), std::nullopt);
    ::close(pair[0]);
    ::close(pair[1]);
}

} // namespace
} // namespace hanto::test
