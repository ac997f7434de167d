// The program as an operator runs it: a real X server, a window manager, key
// presses from the keyboard, close requests from the title bar, and signals
// from a logout. Each test starts its own copy in a fresh folder.
#include "DesktopSession.h"
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <set>
#include <thread>

#include <sys/wait.h>

using namespace hanto;
using namespace hanto::test;
using namespace std::chrono_literals;

namespace {

// The main window's title carries the maximised log window's name; the console's
// title is its clock once the contest start-up has run.
const char* kMainTitle = " - Hanto - \\[";
const char* kConsoleTitle = "^[0-9]{4}/[0-9]{2}/[0-9]{2} ";
const char* kKeyingTitle = "^7\\) ";

class Desktop : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!DesktopSession::missingTools().empty())
            return;
        desktop_ = std::make_unique<DesktopSession>();
        if (!desktop_->start())
            desktop_.reset();
    }
    static void TearDownTestSuite() { desktop_.reset(); }

    void SetUp() override
    {
        if (std::string missing = DesktopSession::missingTools(); !missing.empty())
            GTEST_SKIP() << "desktop tests need " << missing << " (scripts/install-deps.sh installs them)";
        if (!std::getenv("HANTO_HOME") ||
            !std::filesystem::exists(std::filesystem::path(std::getenv("HANTO_HOME")) / "hanto"))
            GTEST_SKIP() << "the hanto program was not built (HANTO_BUILD_UI=OFF)";
        ASSERT_TRUE(desktop_) << "Xvfb with openbox did not start";
        hanto_ = std::make_unique<HantoProcess>(*desktop_);
        ASSERT_TRUE(hanto_->start());
        auto main = hanto_->waitForWindow(kMainTitle);
        ASSERT_TRUE(main) << "the main window did not appear";
        mainWindow_ = *main;
        auto console = hanto_->waitForWindow(kConsoleTitle);
        ASSERT_TRUE(console) << "the console did not appear";
        consoleWindow_ = *console;
    }

    void TearDown() override { hanto_.reset(); }

    // The program ended by itself within five seconds with exit code 0.
    void expectOrderlyExit()
    {
        auto status = hanto_->process().waitFor(5s);
        ASSERT_TRUE(status) << "the program still runs 5 s after it was asked to end";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        std::string ini = TempDir::read(hanto_->iniPath());
        EXPECT_NE(ini.find("[Window]"), std::string::npos) << ini;
        EXPECT_NE(ini.find("Main="), std::string::npos) << ini;
        EXPECT_NE(ini.find("[Document]"), std::string::npos) << ini;
        // The lock is free: a new start would run.
        SingleInstance next(hanto_->lockFolder());
        EXPECT_TRUE(next.acquired());
    }

    std::set<std::string> visible() const
    {
        auto list = hanto_->visibleWindows();
        return {list.begin(), list.end()};
    }

    static std::unique_ptr<DesktopSession> desktop_;
    std::unique_ptr<HantoProcess> hanto_;
    std::string mainWindow_;
    std::string consoleWindow_;
};

std::unique_ptr<DesktopSession> Desktop::desktop_;

TEST_F(Desktop, WindowManagerCloseEndsTheProgramWithToolWindowsOpen)
{
    ASSERT_TRUE(hanto_->activate(mainWindow_));
    // The keying board starts hidden (windows 1-6 show from the first start on).
    ASSERT_TRUE(hanto_->key("ctrl+7"));
    ASSERT_TRUE(hanto_->waitForWindow("^7\\) ", 5s)) << "Ctrl+7 did not show window 7";

    ASSERT_TRUE(desktop_->tool({"wmctrl", "-i", "-c", mainWindow_}));
    expectOrderlyExit();
    std::string ini = TempDir::read(hanto_->iniPath());
    auto at = ini.find("Keying=");
    ASSERT_NE(at, std::string::npos);
    std::string line = ini.substr(at, ini.find('\n', at) - at);
    EXPECT_EQ(line.substr(line.find_last_of(',') + 1, 1), "1") << line;
}

TEST_F(Desktop, ExitFromTheFileMenuEndsTheProgram)
{
    ASSERT_TRUE(hanto_->activate(mainWindow_));
    ASSERT_TRUE(hanto_->key("ctrl+7"));
    ASSERT_TRUE(hanto_->waitForWindow("^7\\) ", 5s));
    ASSERT_TRUE(hanto_->activate(mainWindow_));
    ASSERT_TRUE(hanto_->key("alt+f"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(hanto_->key("x"));
    expectOrderlyExit();
}

TEST_F(Desktop, EndSignalsRunTheOrderlyEnd)
{
    const int sig[] = {SIGTERM, SIGINT, SIGHUP};
    for (std::size_t i = 0; i < std::size(sig); ++i) {
        SCOPED_TRACE(strsignal(sig[i]));
        if (i > 0) {
            hanto_ = std::make_unique<HantoProcess>(*desktop_);
            ASSERT_TRUE(hanto_->start());
            ASSERT_TRUE(hanto_->waitForWindow(kMainTitle));
        }
        hanto_->process().signal(sig[i]);
        expectOrderlyExit();
    }
}

TEST_F(Desktop, RedrawsDoNotTakeTheKeyboardBack)
{
    ASSERT_TRUE(hanto_->activate(mainWindow_));
    // The band map starts hidden (windows 1-6 show from the first start on).
    ASSERT_TRUE(hanto_->key("ctrl+8"));
    auto eight = hanto_->waitForWindow("^8\\) ", 5s);
    ASSERT_TRUE(eight);
    // The operator goes back to the console; the clock redraws several times.
    ASSERT_TRUE(hanto_->activate(consoleWindow_));
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(hanto_->activeWindow(), consoleWindow_);
    ASSERT_TRUE(hanto_->activate(mainWindow_));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(hanto_->activeWindow(), mainWindow_);
}

TEST_F(Desktop, ConsoleKeysComeBeforeMenuShortcuts)
{
    ASSERT_TRUE(hanto_->activate(consoleWindow_));
    const std::set<std::string> before = visible();
    // CW faster and slower: no new-QSO dialog, no save message.
    ASSERT_TRUE(hanto_->key("ctrl+q"));
    ASSERT_TRUE(hanto_->key("ctrl+s"));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(visible(), before);
    EXPECT_EQ(hanto_->activeWindow(), consoleWindow_);

    // Ctrl+7 goes to the keying board; pressed again from the console it keeps it.
    ASSERT_TRUE(hanto_->key("ctrl+7"));
    ASSERT_TRUE(hanto_->waitForWindow(kKeyingTitle, 5s));
    ASSERT_TRUE(hanto_->activate(consoleWindow_));
    ASSERT_TRUE(hanto_->key("ctrl+7"));
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(hanto_->windowVisible(kKeyingTitle));
}

} // namespace
