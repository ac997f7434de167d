// The main window with its tool windows: closing ends the run whatever is open,
// redraws never move the keyboard, the console's keys come before the menus,
// and the file names the program keeps for next time are absolute.
#include "AssistantWindowSet.h"
#include "LogView.h"
#include "ConsoleView.h"
#include "MainWindow.h"
#include "app/MainFrame.h"
#include "document/CHantoDoc.h"
#include "document/ExportFlow.h"
#include "platform/Settings.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace hanto;
using hanto::test::FakeHost;
using hanto::test::TempDir;

namespace {

std::unique_ptr<CQso> someQso(const char* call)
{
    return std::make_unique<CQso>(1131053400, call, 599, "1", 599, "2", "", 0, "", 0, 2, 0, 3, 1,
                                  0, "", "");
}

struct Program {
    TempDir dir;
    FakeHost host;
    Settings settings{dir / "Hanto.ini"};
    std::unique_ptr<ui::MainWindow> window;
    int closedCalls = 0;

    Program()
    {
        window = std::make_unique<ui::MainWindow>(host, settings, AppPaths(dir.path()));
        window->onClosed = [this] { ++closedCalls; };
        window->show();
        settle();
        host.messages.clear();   // the missing console map, reported at start
    }
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        window->drainEvents();
        QApplication::processEvents();
    }
    QWidget* tool(int n) { return window->assistants().window(n); }
    QLineEdit* callsign() { return window->assistants().console()->edit(ConsoleField::Callsign); }
    void focusConsole()
    {
        tool(kWindowConsole)->activateWindow();
        callsign()->setFocus();
        settle();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tool(kWindowConsole)));
    }
};

TEST(Closing, TheMainWindowTakesItsToolWindowsAlong)
{
    Program p;
    p.window->frame().showWindow(kWindowCheckMulti, true);
    p.window->frame().showWindow(kWindowKeying, true);
    p.settle();
    ASSERT_TRUE(p.tool(kWindowCheckMulti)->isVisible());
    ASSERT_TRUE(p.tool(kWindowConsole)->isVisible());

    EXPECT_TRUE(p.window->close());
    EXPECT_EQ(p.closedCalls, 1);
    for (int n = 0; n < kAssistantWindowCount; ++n)
        EXPECT_FALSE(p.tool(n)->isVisible()) << "window " << n;
    // A message still waiting in the queue does not bring them back.
    p.window->frame().post(FocusWindow{Window::CheckMulti});
    p.settle();
    EXPECT_FALSE(p.tool(kWindowCheckMulti)->isVisible());
    // What they showed is kept for the next start.
    EXPECT_TRUE(p.settings.getString("Window", "ChkMulti").ends_with(",1"));
    EXPECT_FALSE(p.settings.getString("Window", "Main").empty());
}

TEST(Closing, AnEndedSessionSavesWithoutAsking)
{
    Program p;
    p.window->document().appendQso(someQso("JA1ABC"));
    p.window->document().setFileName((p.dir / "test.zlo").string());
    ASSERT_TRUE(p.window->document().isModified());
    p.window->endSession();
    EXPECT_TRUE(p.host.messages.empty()) << p.host.lastMessage();
    EXPECT_EQ(p.closedCalls, 1);
    EXPECT_FALSE(p.window->document().isModified());
    EXPECT_TRUE(std::filesystem::exists(p.dir / "test.zlo"));
    EXPECT_FALSE(p.tool(kWindowConsole)->isVisible());
    EXPECT_FALSE(p.settings.getString("Window", "Console").empty());
    // A close request after that ends quietly.
    EXPECT_TRUE(p.window->close());
    EXPECT_EQ(p.closedCalls, 1);
}

TEST(Focus, RedrawsLeaveTheKeyboardWhereTheOperatorPutIt)
{
    Program p;
    // Ctrl+6 brings window 6 forward: a command, so it takes the keyboard.
    p.window->frame().post(FocusWindow{Window::CheckMulti});
    p.settle();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.tool(kWindowCheckMulti)));
    // The operator clicks into the console; the clock goes on redrawing.
    p.focusConsole();
    for (int tick = 0; tick < 10; ++tick) {
        p.window->frame().onTimer(CMainFrame::kClockTimer);
        p.settle();
    }
    EXPECT_EQ(QApplication::activeWindow(), p.tool(kWindowConsole));
    EXPECT_TRUE(p.callsign()->hasFocus());
}

TEST(ConsoleKeys, ComeBeforeTheMenuShortcuts)
{
    Program p;
    p.window->document().appendQso(someQso("JA1ABC"));
    p.focusConsole();
    QTest::keyClick(p.callsign(), Qt::Key_N, Qt::ControlModifier);   // spot to the band map
    QTest::keyClick(p.callsign(), Qt::Key_Q, Qt::ControlModifier);   // CW faster
    QTest::keyClick(p.callsign(), Qt::Key_S, Qt::ControlModifier);   // CW slower
    p.settle();
    EXPECT_TRUE(p.host.messages.empty()) << p.host.lastMessage();   // no new log, no save
    EXPECT_TRUE(p.host.dialogsRun.empty());                         // no new-QSO dialog
    EXPECT_EQ(p.window->document().count(), 1u);

    // Ctrl+7 from the console goes to the keying board and never hides it.
    p.window->frame().showWindow(kWindowKeying, true);
    p.focusConsole();
    QTest::keyClick(p.callsign(), Qt::Key_7, Qt::ControlModifier);
    p.settle();
    EXPECT_TRUE(p.tool(kWindowKeying)->isVisible());
    EXPECT_TRUE(p.window->frame().window(kWindowKeying).visible);

    // Outside the console the menu keeps its shortcut: Ctrl+Q in the log window
    // opens the new-QSO dialog.
    p.window->activateWindow();
    p.window->logView()->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.window.get()));
    QTest::keyClick(p.window->logView(), Qt::Key_Q, Qt::ControlModifier);
    p.settle();
    EXPECT_EQ(p.host.dialogsRun.size(), 1u);
}

TEST(RecentFiles, AreStoredAbsoluteAndIncludeSaveAs)
{
    Program p;
    {
        CHantoDoc writer(p.host, p.settings, AppPaths(p.dir.path()));
        writer.appendQso(someQso("JA1ABC"));
        writer.setFileName((p.dir / "first.zlo").string());
        ASSERT_TRUE(writer.save());
    }
    const auto oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(p.dir.path());
    p.window->openPath("first.zlo");
    std::filesystem::current_path(oldCwd);
    const std::string first = (p.dir / "first.zlo").lexically_normal().string();
    EXPECT_EQ(p.window->document().fileName(), first);
    ASSERT_FALSE(p.window->recentFiles().empty());
    EXPECT_EQ(p.window->recentFiles().front(), first);
    EXPECT_EQ(p.settings.getString("Recent File List", "File1"), first);

    // Save As to a new name puts it at the head of the list.
    p.window->document().appendQso(someQso("JA1XYZ"));
    const std::string second = (p.dir / "second.zlo").string();
    p.host.fileAnswers = {second};
    QMenu* file = nullptr;
    for (QAction* a : p.window->menuBar()->actions())
        if (a->text() == QString::fromUtf8("ファイル(&F)"))
            file = a->menu();
    ASSERT_NE(file, nullptr);
    for (QAction* a : file->actions())
        if (a->text() == QString::fromUtf8("名前を付けて保存(&A)..."))
            a->trigger();
    EXPECT_EQ(p.window->document().fileName(), second);
    ASSERT_EQ(p.window->recentFiles().size(), 2u);
    EXPECT_EQ(p.window->recentFiles().front(), second);

    // The last log is stored absolute too.
    p.window.reset();
    EXPECT_EQ(p.settings.getString("Document", "Log"), second);
}

// An opened Cabrillo file is what the operator finds again under File; the log
// itself is named .zlo so a save does not write over the submission.
TEST(RecentFiles, ListTheOpenedFileEvenWhenTheLogIsNamedApart)
{
    Program p;
    std::string cabrillo;
    {
        CHantoDoc writer(p.host, p.settings, AppPaths(p.dir.path()));
        writer.appendQso(someQso("JA1ABC"));
        cabrillo = p.dir.write("sub.cbr", exportBytes(writer, kExportCabrillo)).string();
    }
    p.window->openPath(cabrillo);
    EXPECT_EQ(p.window->document().count(), 1u);
    EXPECT_EQ(p.window->document().fileName(), (p.dir / "sub.zlo").string());
    ASSERT_FALSE(p.window->recentFiles().empty());
    EXPECT_EQ(p.window->recentFiles().front(), cabrillo);

    // Once the first QSO has saved the log, its .zlo joins the list as well.
    p.window->document().appendQso(someQso("JA1XYZ"));
    ASSERT_TRUE(p.window->document().save());
    p.window->document().updateAllViews();
    p.settle();
    const std::vector<std::string> both{(p.dir / "sub.zlo").string(), cabrillo};
    EXPECT_EQ(p.window->recentFiles(), both);
}

// The log offered again at start-up joins the recent list like any opened log.
TEST(RecentFiles, TheLogReopenedAtStartUpJoinsTheList)
{
    TempDir dir;
    const std::string last = (dir / "last.zlo").string();
    {
        FakeHost host;
        Settings settings(dir / "Hanto.ini");
        CHantoDoc writer(host, settings, AppPaths(dir.path()));
        writer.appendQso(someQso("JA1ABC"));
        writer.setFileName(last);
        ASSERT_TRUE(writer.save());
    }
    FakeHost host;
    host.answers.push_back(Answer::Yes);   // "直前のログファイルを読み込みます"
    Settings settings(dir / "Hanto.ini");
    ASSERT_EQ(settings.getString("Document", "Log"), last);
    ui::MainWindow window(host, settings, AppPaths(dir.path()));
    window.show();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        window.drainEvents();
    }
    ASSERT_EQ(window.document().count(), 1u);
    ASSERT_FALSE(window.recentFiles().empty());
    EXPECT_EQ(window.recentFiles().front(), last);
    EXPECT_EQ(settings.getString("Recent File List", "File1"), last);
}

} // namespace
