// The keying board window and the keyer keys on screen: typed CW reaches the
// board, the status line shows the keyer (here the USB keyer, not plugged in),
// and Ctrl+Q / Ctrl+S in the console and the board change the keyer's speed
// instead of running menu shortcuts.
#include "AssistantWindowSet.h"
#include "ConsoleView.h"
#include "KeyingBoardView.h"
#include "MainWindow.h"
#include "app/MainFrame.h"
#include "keyer/Keyer.h"
#include "platform/Settings.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace hanto;
using hanto::test::FakeHost;
using hanto::test::TempDir;

namespace {

// Qt keeps the modifiers of the last key event for the whole application;
// later tests must not start with Ctrl held.
void releaseControl(QWidget* w) { QTest::keyRelease(w, Qt::Key_Control); }

struct Program {
    TempDir dir;
    FakeHost host;
    Settings settings{dir / "Hanto.ini"};
    ui::MainWindow window{host, settings, AppPaths(dir.path())};

    Keyer& keyer() { return *window.frame().keyingBoard().keyer(); }
    ui::KeyingBoardView* board() { return window.assistants().keyingBoard(); }
};

TEST(KeyingBoardView, TypedTextAndStatusLine)
{
    Program p;
    p.window.frame().showWindow(7, true);
    p.window.drainEvents();
    ui::KeyingBoardView* view = p.board();
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), QString::fromUtf8("7) キーイングボード"));
    EXPECT_EQ(view->statusText(), "WPM=25, Rvs=0, Beacon=0, KORIN=0.0, キーヤー: USBキーヤー 未接続");
    auto* field = view->findChild<QPlainTextEdit*>();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, "tu");
    p.window.drainEvents();
    EXPECT_EQ(view->fieldText(), "tu");
    QApplication::setActiveWindow(&p.window);
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    p.window.drainEvents();
    EXPECT_EQ(p.keyer().speed(), 26);
    EXPECT_TRUE(p.host.dialogsRun.empty());
    EXPECT_EQ(view->statusText(), "WPM=26, Rvs=0, Beacon=0, KORIN=0.0, キーヤー: USBキーヤー 未接続");
    QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
    p.window.drainEvents();
    EXPECT_EQ(view->fieldText(), "");
    releaseControl(field);
    p.keyer().stop();
}

TEST(KeyingBoardView, ConsoleSpeedKeysAreNotMenuShortcuts)
{
    Program p;
    p.window.show();
    p.window.frame().showWindow(0, true);
    p.window.drainEvents();
    ui::ConsoleView* console = p.window.assistants().console();
    auto* call = console->edit(ConsoleField::Callsign);
    ASSERT_NE(call, nullptr);
    // The main window is the active one, as when the operator clicked it last;
    // the console only has the keyboard.
    QApplication::setActiveWindow(&p.window);
    call->setFocus();
    QTest::keyClick(call, Qt::Key_Q, Qt::ControlModifier);
    p.window.drainEvents();
    EXPECT_EQ(p.keyer().speed(), 26);
    QTest::keyClick(call, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(call, Qt::Key_S, Qt::ControlModifier);
    p.window.drainEvents();
    EXPECT_EQ(p.keyer().speed(), 24);
    releaseControl(call);
    // Neither the new-QSO dialog (Ctrl+Q) nor saving (Ctrl+S) ran.
    EXPECT_TRUE(p.host.dialogsRun.empty());
    EXPECT_TRUE(p.host.fileRequests.empty());
}

} // namespace
