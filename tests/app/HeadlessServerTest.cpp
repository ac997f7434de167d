// `hanto --server` as a team runs it on a machine of its own: no display, no Qt
// platform plugin, a raw socket gets the greeting, SIGTERM ends it promptly.
#include "LoopbackPeer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace hanto::test {
namespace {

std::filesystem::path programPath()
{
    const char* home = std::getenv("HANTO_HOME");
    return home ? std::filesystem::path(home) / "hanto" : std::filesystem::path();
}

// Waits for the child to end; its exit status, or nothing after the time.
std::optional<int> waitExit(pid_t pid, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST(HeadlessServer, RunsWithoutADisplayGreetsAndStopsOnSigterm)
{
    const auto program = programPath();
    if (program.empty() || !std::filesystem::exists(program))
        GTEST_SKIP() << "the hanto program was not built (HANTO_BUILD_UI=OFF)";
    TempDir home;
    int port;
    {
        Listener probe;   // a free port, given back at once
        port = probe.port();
    }
    std::vector<std::string> env = {"HANTO_HOME=" + home.path().string(), "QT_QPA_PLATFORM=no-such-plugin",
                                    "PATH=/usr/bin:/bin", "TZ=JST-9"};
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string portText = std::to_string(port);
    std::vector<std::string> args = {program.string(), "--server", "--port", portText};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);

    RawClient client;
    bool connected = false;
    for (int i = 0; i < 200 && !connected; ++i) {
        connected = client.connect(port);
        if (!connected) {
            client.close();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (!connected) {
        ::kill(pid, SIGKILL);
        waitExit(pid, 2000);
        FAIL() << "no server on port " << port;
    }
    ASSERT_TRUE(client.send("1\t3.5\tCW\tCQ\tOP\t12:00\t127.0.0.1 0.1.0.0\r\n"));
    EXPECT_EQ(client.readLine(), "i UID 0\r\n");
    auto time = client.readLine();
    EXPECT_TRUE(time && time->starts_with("i TIME ")) << time.value_or("(nothing)");
    EXPECT_EQ(client.readLine(), "i MBR 0 1\t3.5\tCW\tCQ\tOP\t12:00\t127.0.0.1 0.1.0.0\r\n");
    // A request for the whole log finds no log here and changes nothing.
    ASSERT_TRUE(client.send("G: -1\r\nT: hello\r\n"));
    EXPECT_EQ(client.readLine(), "0 T: hello\r\n");

    const auto before = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(waitExit(pid, 2000), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(client.readLine(), "i END\r\n");
    bool serverLog = false;
    for (const auto& entry : std::filesystem::directory_iterator(home / "system"))
        serverLog = serverLog || entry.path().filename().string().ends_with("nl.log");
    EXPECT_TRUE(serverLog);
}

} // namespace
} // namespace hanto::test
