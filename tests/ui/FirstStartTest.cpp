// The first start without stored placements: the console is in full view next
// to the log and windows 1-6, the log columns show their titles, and the
// console's fields take the usual longest entries. Stored placements win later.
#include "AssistantWindowSet.h"
#include "ConsoleView.h"
#include "LogView.h"
#include "MainWindow.h"
#include "app/MainFrame.h"
#include "log/LogColumns.h"
#include "platform/AssistantWindows.h"
#include "platform/Settings.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace hanto;
using hanto::test::FakeHost;
using hanto::test::TempDir;

namespace {

// One program start in a temporary folder; the ini text it receives decides whether there are
// stored placements.
struct Start {
    TempDir dir;
    FakeHost host;
    Settings settings;
    std::unique_ptr<ui::MainWindow> window;

    explicit Start(const std::string& ini = "")
    {
        // The data folder from the source tree is copied in, so the start finds its files as an
        // installed program would.
        std::filesystem::copy(HANTO_SOURCE_DIR "/dat", dir / "dat", std::filesystem::copy_options::recursive);
        // An empty ini means nothing is stored, which is the first start these tests check.
        dir.write("Hanto.ini", ini);
        settings.open(dir / "Hanto.ini");
        window = std::make_unique<ui::MainWindow>(host, settings, AppPaths(dir.path()));
        // Placements are restored before show, so the window first appears at its final geometry.
        window->restorePlacement();
        window->show();
        // Pending events are processed so that geometry and visibility are settled before the
        // tests read them.
        QApplication::processEvents();
    }
    QWidget* assistant(int n) { return window->assistants().window(n); }
};

} // namespace

TEST(FirstStart, NoWindowCoversTheConsoleAndWindowsOneToSixShow)
{
    Start s;
    QWidget* console = s.assistant(kWindowConsole);
    ASSERT_TRUE(console->isVisible());
    const QRect consoleRect = console->geometry();
    EXPECT_FALSE(consoleRect.intersects(s.window->geometry()));
    // Windows 1 up to kWindowCheckMulti must be visible and every later one hidden; `<< n` names
    // the failing window.
    for (int n = 1; n < kAssistantWindowCount; ++n) {
        QWidget* w = s.assistant(n);
        EXPECT_EQ(w->isVisible(), n <= kWindowCheckMulti) << n;
        if (w->isVisible()) {
            EXPECT_FALSE(w->geometry().intersects(consoleRect)) << n;
            EXPECT_FALSE(w->geometry().intersects(s.window->geometry())) << n;
        }
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    // The console must lie inside the screen's available area, not only away from the other
    // windows.
    EXPECT_TRUE(screen->availableGeometry().contains(consoleRect));
    s.window->focusConsole();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), s.window->assistants().console()->edit(ConsoleField::Callsign));
}

TEST(FirstStart, LogColumnsAreAtLeastAsWideAsTheirTitles)
{
    Start s;
    ui::LogView* view = s.window->logView();
    const QFontMetrics fm = view->horizontalHeader()->fontMetrics();
    for (int c = 0; c < kLogColumnCount; ++c) {
        QString title = view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // A column is at least its title's pixel width plus a 12 pixel margin, and never narrower
        // than the default width in kLogColumns.
        EXPECT_GE(view->columnWidth(c), fm.horizontalAdvance(title) + 12) << title.toStdString();
        EXPECT_GE(view->columnWidth(c), kLogColumns[static_cast<std::size_t>(c)].width) << c;
    }
}

TEST(FirstStart, StoredWiderColumnsAndPlacementsWin)
{
    // The ini lines end in CRLF, and column 3 in the stored Label list is 300, wider than its
    // default.
    Start s("[Window]\r\nLabel=33,42,37,300,30,58,30,58,48,18,48,18,38,35,21,18,18,40,200,\r\n"
            "Console=100,120,740,520,1\r\nScore=5,5,300,200,0\r\n");
    EXPECT_EQ(s.window->logView()->columnWidth(3), 300);
    // Console=100,120,740,520 gives left, top, right, bottom, so the width is 740-100=640 and the
    // height 520-120=400; the trailing 1 and 0 set whether a window is shown.
    EXPECT_EQ(s.assistant(kWindowConsole)->geometry(), QRect(100, 120, 640, 400));
    EXPECT_FALSE(s.assistant(kWindowScore)->isVisible());
}

TEST(FirstStart, ConsoleFieldsFitTheUsualLongestEntries)
{
    Start s;
    ui::ConsoleView* console = s.window->assistants().console();
    struct Case {
        ConsoleField field;
        QString text;
    };
    // The memo case is 20 copies of a single character; each field must fit its text plus an 8
    // pixel margin.
    const Case cases[] = {{ConsoleField::Callsign, "JA1ABC/1"},
                          {ConsoleField::ReceivedNumber, "10000M"},
                          {ConsoleField::Memo, QString(20, QChar(0x6F22))}};
    for (const auto& c : cases) {
        QLineEdit* e = console->edit(c.field);
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(c.text) + 8) << c.text.toStdString();
    }
}
