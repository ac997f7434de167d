// Help inside the program: Ctrl+H in a window opens its own page in the help
// window, and a missing page says which file was looked for.
#include "AssistantWindowSet.h"
#include "ConsoleView.h"
#include "HelpWindow.h"
#include "LogView.h"
#include "MainWindow.h"
#include "QtHost.h"
#include "platform/AssistantWindows.h"
#include "platform/Settings.h"

#include "TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

#include <fstream>

#include <gtest/gtest.h>

using namespace hanto;
using hanto::test::TempDir;

namespace {

// A running program whose temporary folder holds copies of the data and manual folders, so the
// help pages load from there.
struct HelpProgram {
    TempDir dir;
    ui::QtHost host;
    Settings settings;
    std::unique_ptr<ui::MainWindow> window;

    HelpProgram()
    {
        for (const char* folder : {"dat", "manual"})
            std::filesystem::copy(std::filesystem::path(HANTO_SOURCE_DIR) / folder, dir / folder,
                                  std::filesystem::copy_options::recursive);
        // Only the console placement is stored.
        dir.write("Hanto.ini", "[Window]\r\nConsole=10,10,400,320,1\r\n");
        settings.open(dir / "Hanto.ini");
        window = std::make_unique<ui::MainWindow>(host, settings, AppPaths(dir.path()));
        // The main window becomes the host's parent widget, and it is shown before any key is
        // sent.
        host.setParentWidget(window.get());
        window->show();
        QApplication::processEvents();
    }
    QString shownFile() const
    {
        // Before any help window exists this returns an empty string, so the endsWith checks fail
        // instead of dereferencing null.
        return host.helpWindow() ? host.helpWindow()->currentPage().toLocalFile() : QString();
    }
};

// The application keeps the modifiers of the last key event; later tests in
// this program must not see Ctrl still held.
void releaseControl(QWidget* widget)
{
    // Sending the release clears the Ctrl modifier that the preceding key click left behind.
    QTest::keyRelease(widget, Qt::Key_Control, Qt::NoModifier);
}

} // namespace

TEST(HelpWindow, CtrlHInTheConsoleShowsTheConsolePage)
{
    HelpProgram p;
    ui::ConsoleView* console = p.window->assistants().console();
    QLineEdit* call = console->edit(ConsoleField::Callsign);
    call->setFocus();
    QTest::keyClick(call, Qt::Key_H, Qt::ControlModifier);
    releaseControl(call);
    // Events queued by the program are drained first, then Qt's own queue is processed, so the
    // help window is open and visible when checked.
    p.window->drainEvents();
    QApplication::processEvents();
    ASSERT_NE(p.host.helpWindow(), nullptr);
    EXPECT_TRUE(p.host.helpWindow()->isVisible());
    EXPECT_TRUE(p.shownFile().endsWith("/manual/console.html")) << p.shownFile().toStdString();
    // The page is the console's own: its key table is there, in Japanese.
    QString text = p.host.helpWindow()->browser()->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromUtf8("キー操作")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("メッセージメモリ")));
    EXPECT_EQ(p.host.helpWindow()->windowTitle(), QString::fromUtf8("Hanto ヘルプ - 0) コンソール"));
}

TEST(HelpWindow, EveryWindowHasItsPageAndItsLinksResolve)
{
    HelpProgram p;
    // Each window's help page path is relative to the program folder, and the page's document
    // title must equal that window's title.
    for (const auto& info : kAssistantWindows) {
        p.host.openHelp((p.dir / info.helpPage).string());
        EXPECT_TRUE(p.shownFile().endsWith(QString::fromUtf8(info.helpPage))) << info.helpPage;
        EXPECT_FALSE(p.host.helpWindow()->browser()->toPlainText().contains(
            QString::fromUtf8("ヘルプのページが見つかりません")));
        EXPECT_EQ(p.host.helpWindow()->browser()->documentTitle(), QString::fromUtf8(info.title));
    }
    // Every link between the pages names a page that exists.
    for (const auto& entry : std::filesystem::directory_iterator(p.dir / "manual")) {
        if (entry.path().extension() != ".html")
            continue;
        std::ifstream in(entry.path());
        std::string html((std::istreambuf_iterator<char>(in)), {});
        // Every `href="` in the page is visited; the offset 6 is the length of `href="`, so target
        // holds the text up to the next quote.
        for (std::size_t at = html.find("href=\""); at != std::string::npos; at = html.find("href=\"", at + 1)) {
            std::string target = html.substr(at + 6, html.find('"', at + 6) - at - 6);
            // Targets with a colon carry a scheme and are not files in the manual folder, so they
            // are skipped.
            if (target.find(':') != std::string::npos)
                continue;
            EXPECT_TRUE(std::filesystem::exists(p.dir / "manual" / target))
                << entry.path().filename() << " -> " << target;
        }
    }
}

TEST(HelpWindow, AMissingPageSaysWhichFile)
{
    HelpProgram p;
    // The page is deleted before it is asked for, so the help window must show its not-found text.
    std::filesystem::remove(p.dir / "manual" / "score.html");
    p.host.openHelp((p.dir / "manual" / "score.html").string());
    QString text = p.host.helpWindow()->browser()->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromUtf8("ヘルプのページが見つかりません")));
    // The not-found text must name the file that was looked for.
    EXPECT_TRUE(text.contains("score.html"));
}

TEST(HelpWindow, HelpMenuInTheLogWindowShowsTheLogListPage)
{
    HelpProgram p;
    // The main window is activated and the list focused so that Ctrl+H reaches the list's
    // shortcut.
    p.window->activateWindow();
    p.window->logView()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(p.window->logView(), Qt::Key_H, Qt::ControlModifier);
    releaseControl(p.window->logView());
    QApplication::processEvents();
    EXPECT_TRUE(p.shownFile().endsWith("/manual/logview.html")) << p.shownFile().toStdString();
}
