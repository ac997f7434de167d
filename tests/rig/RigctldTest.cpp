// The rigctld model against Hamlib's own rigctld with its dummy radio (-m 1):
// a peer that nobody here wrote.
#include "rig/RigSession.h"

#include "RigTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hanto {
namespace {

using namespace std::chrono_literals;

const char* findRigctld()
{
    for (const char* path : {"/usr/bin/rigctld", "/usr/local/bin/rigctld"})
        if (::access(path, X_OK) == 0)
            return path;
    return nullptr;
}

int freePort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// True when the daemon on `port` answers a frequency query as rigctld does
// (a bare number). A port that merely accepts could belong to another test:
// the free port found above can be taken again before rigctld binds it.
bool answersAsRigctld(int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string line;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::write(fd, "f\n", 2) == 2) {
        char c = 0;
        while (line.size() < 64 && ::read(fd, &c, 1) == 1 && c != '\n')
            line += c;
    }
    ::close(fd);
    return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
}

class RealRigctld {
public:
    explicit RealRigctld(const char* binary)
    {
        for (int attempt = 0; attempt < 5 && !up_; ++attempt) {
            port_ = freePort();
            pid_ = ::fork();
            if (pid_ == 0) {
                std::string port = std::to_string(port_);
                ::execl(binary, binary, "-m", "1", "-T", "127.0.0.1", "-t", port.c_str(),
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            for (int i = 0; i < 300 && !up_; ++i) {
                if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {   // could not bind: try another port
                    pid_ = -1;
                    break;
                }
                up_ = answersAsRigctld(port_);
                if (!up_)
                    std::this_thread::sleep_for(10ms);
            }
        }
    }
    ~RealRigctld()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool up() const { return up_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int port_ = 0;
    pid_t pid_ = -1;
    bool up_ = false;
};

TEST(Rigctld, DummyRadioReadingsAndCommands)
{
    const char* binary = findRigctld();
    if (!binary)
        GTEST_SKIP() << "rigctld is not installed (Debian package libhamlib-utils); skipping the Hamlib test";
    RealRigctld daemon(binary);
    ASSERT_TRUE(daemon.up()) << "rigctld did not start";
    test::QueueSink sink;
    RigSession session(sink);
    session.setPollInterval(50ms);
    session.start({kRigModelRigctld, daemon.address(), 4800, true, false});
    ASSERT_TRUE(session.waitUntilOpen(3s)) << session.view().status;

    // The dummy radio starts on 145 MHz FM.
    ASSERT_TRUE(sink.waitForFrequency(145'000'000));
    EXPECT_TRUE(sink.waitForBand(10));
    EXPECT_TRUE(sink.waitForMode(2));

    session.tuneTo(7'012'340, kRigCw);
    EXPECT_TRUE(sink.waitForFrequency(7'012'340));
    EXPECT_TRUE(sink.waitForBand(2));
    EXPECT_TRUE(sink.waitForMode(0));

    session.setMode(2, 1);   // SSB below 10 MHz is LSB
    EXPECT_TRUE(sink.waitForMode(1));

    session.sendDirectCommand("KF 14025000");   // a typed rigctld command
    EXPECT_TRUE(sink.waitForFrequency(14'025'000));

    session.setPtt(true);   // the dummy has no PTT line; it answers an error and the link goes on
    session.selectVfoB();
    for (int i = 0; i < 200 && session.view().vfoState != 'B'; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(session.view().vfoState, 'B');
    EXPECT_TRUE(session.view().running);
    EXPECT_EQ(session.view().status, daemon.address() + " rigctld");

    auto t0 = std::chrono::steady_clock::now();
    session.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 200ms);
}

TEST(Rigctld, NobodyListeningIsAClearFailure)
{
    test::QueueSink sink;
    RigSession session(sink);
    session.start({kRigModelRigctld, "127.0.0.1:" + std::to_string(freePort()), 4800, true, false});
    EXPECT_FALSE(session.waitUntilOpen(3s));
    EXPECT_NE(session.view().status.find("refused"), std::string::npos) << session.view().status;
}

} // namespace
} // namespace hanto
