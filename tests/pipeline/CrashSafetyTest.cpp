// The log on disk survives the program being killed at any moment: a child
// process logs QSOs through the main frame's pipeline and is killed with
// SIGKILL at random points; after every kill the file must load and hold every
// QSO whose save had returned.
#include "FakeHost.h"
#include "TempDir.h"

#include "app/MainFrame.h"
#include "platform/Settings.h"
#include "document/CHantoDoc.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace hanto::test {
namespace {

constexpr std::int64_t kStart = 1131053400;

std::string callsignOf(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "JA%dK%03d", n % 10, n % 1000);
    return buf;
}

// The child: opens the log, logs QSO after QSO and reports each count whose
// save has returned. It never returns.
[[noreturn]] void runLogger(const std::filesystem::path& folder, const std::string& logFile,
                            int writeFd)
{
    FakeHost host;
    Settings settings(folder / "Hanto.ini");
    CHantoDoc doc(host, settings, AppPaths(folder));
    CMainFrame frame(host, settings, AppPaths(folder));
    frame.createWindows();
    frame.setDocument(&doc);
    if (std::filesystem::exists(logFile) && !doc.load(logFile, LoadMode::Open))
        ::_exit(3);
    doc.setFileName(logFile);
    frame.send(ContestReady{true});
    ConsoleWindow& console = frame.console();
    for (int n = static_cast<int>(doc.count());; ++n) {
        host.wallClock = kStart + 60 * n;
        console.setFieldText(ConsoleField::Callsign, callsignOf(n));
        console.setFieldText(ConsoleField::ReceivedNumber, "10H");
        frame.send(QsoCommitted{});
        frame.processEvents();
        if (static_cast<int>(doc.count()) != n + 1 || doc.isModified())
            ::_exit(4);
        const std::int32_t saved = n + 1;
        if (::write(writeFd, &saved, sizeof saved) != sizeof saved)
            ::_exit(5);
    }
}

TEST(CrashSafety, EveryReturnedSaveSurvivesSigkill)
{
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    TempDir dir;
    std::filesystem::copy(std::filesystem::path(HANTO_SOURCE_DIR) / "dat", dir / "dat",
                          std::filesystem::copy_options::recursive);
    dir.write("Hanto.ini", "");
    const std::string logFile = (dir / "crash.zlo").string();
    std::mt19937 random(20240601);
    constexpr int kRounds = 24;
    int highest = 0;

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(nullptr);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runLogger(dir.path(), logFile, fds[1]);
        }
        ::close(fds[1]);
        // Let it save a random number of QSOs, then kill it somewhere in the
        // middle of the next ones.
        const int waitFor = std::uniform_int_distribution<int>(0, 4)(random);
        std::int32_t acknowledged = highest;
        for (int i = 0; i < waitFor; ++i)
            if (::read(fds[0], &acknowledged, sizeof acknowledged) != sizeof acknowledged)
                break;
        ::usleep(std::uniform_int_distribution<unsigned>(0, 15000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the logger stopped by itself with " << status;
        std::int32_t more;
        while (::read(fds[0], &more, sizeof more) == sizeof more)
            acknowledged = more;
        ::close(fds[0]);

        FakeHost host;
        Settings settings(dir / "check.ini");
        CHantoDoc reread(host, settings, AppPaths(dir.path()));
        if (acknowledged == 0 && !std::filesystem::exists(logFile))
            continue;
        ASSERT_TRUE(reread.load(logFile, LoadMode::Open)) << "round " << round;
        // Opening the log clears what a killed save of it left behind.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            ASSERT_FALSE(e.path().filename().string().starts_with(".crash.zlo."))
                << "round " << round << ": " << e.path();
        const int count = static_cast<int>(reread.count());
        ASSERT_GE(count, acknowledged) << "round " << round;
        // At most the one save in flight may have landed as well.
        ASSERT_LE(count, acknowledged + 1) << "round " << round;
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(reread.qso(static_cast<std::size_t>(i)).callsign, callsignOf(i))
                << "round " << round << " QSO " << i;
            ASSERT_EQ(reread.qso(static_cast<std::size_t>(i)).time, kStart + 60 * i + 9 * 3600);
        }
        highest = count;
    }
    EXPECT_GT(highest, kRounds / 2);
}

} // namespace
} // namespace hanto::test
