// The whole program on the offscreen platform: keys typed into the console
// window reach the log on disk and the windows around it follow.
#include "AssistantWindowSet.h"
#include "ConsoleMapView.h"
#include "ConsoleView.h"
#include "LogTableModel.h"
#include "LogView.h"
#include "MainWindow.h"
#include "RowListWindow.h"
#include "app/MainFrame.h"
#include "platform/Settings.h"
#include "document/CHantoDoc.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace hanto;
using hanto::test::FakeHost;
using hanto::test::TempDir;

namespace {

// The whole program over a temporary folder: Japan time zone, a copy of the source tree's dat
// folder, an INI file from the test, then the main window shown and its first events run. Members
// go in reverse on destruction, so the window is gone before the settings and host it was built
// with.
struct Program {
    TempDir dir;
    FakeHost host;
    Settings settings;
    std::unique_ptr<ui::MainWindow> window;

    explicit Program(const std::string& ini)
    {
        ::setenv("TZ", "JST-9", 1);
        ::tzset();
        // The copied dat folder gives the program its data tables, such as the ones behind the
        // super check list and the multiplier window.
        std::filesystem::copy(HANTO_SOURCE_DIR "/dat", dir / "dat", std::filesystem::copy_options::recursive);
        dir.write("Hanto.ini", ini);
        settings.open(dir / "Hanto.ini");
        window = std::make_unique<ui::MainWindow>(host, settings, AppPaths(dir.path()));
        window->show();
        settle();
    }
    // One pass over pending events; type and enter end with it, so the work a key queues has run
    // before the test looks.
    void settle() { QApplication::processEvents(); }
    void type(QWidget* target, const char* text)
    {
        QTest::keyClicks(target, text);
        settle();
    }
    void enter(QWidget* target)
    {
        QTest::keyClick(target, Qt::Key_Return);
        settle();
    }
};

} // namespace

TEST(Operating, PhoneQsoFromKeysToDiskAndWindows)
{
    // The console default differs from the CW test only in its second value, and the logged mode
    // follows it: 1 here, 0 there.
    Program p("[Profile]\r\nCallsign=JA1ZZZ\r\nProv=10\r\n[Console]\r\ndefault=2,1,3\r\n"
              "[Window]\r\nConsole=10,10,400,320,1\r\nScore=10,220,300,400,1\r\n");
    ui::AssistantWindowSet& windows = p.window->assistants();
    ASSERT_TRUE(windows.console()->isVisible());
    QLineEdit* call = windows.console()->edit(ConsoleField::Callsign);
    call->setFocus();
    p.type(call, "ja1abc");
    // Typed in lower case, the callsign is held in upper case.
    EXPECT_EQ(call->text(), "JA1ABC");
    // The super check list follows the typing.
    EXPECT_GT(windows.list(kWindowSuperCheck)->rowCount(), 0);
    EXPECT_TRUE(windows.list(kWindowSuperCheck)->rowText(0).startsWith("JA1ABC"));

    p.enter(call);
    QLineEdit* number = windows.console()->edit(ConsoleField::ReceivedNumber);
    // Enter in the callsign field moves the console's focus to the received number rather than
    // logging.
    EXPECT_EQ(p.window->frame().console().focus(), ConsoleField::ReceivedNumber);
    p.type(number, "13m");
    // Enter in the number field logs the QSO: the document, the log table and the file on disk all
    // get it, and the callsign field is cleared.
    p.enter(number);

    CHantoDoc& doc = p.window->document();
    ASSERT_EQ(doc.count(), 1u);
    EXPECT_EQ(doc.qso(0).callsign, "JA1ABC");
    EXPECT_EQ(doc.qso(0).mode, 1);
    EXPECT_EQ(p.window->logView()->logModel()->rowCount(), 1);
    EXPECT_EQ(p.window->logView()->logModel()->index(0, 3).data().toString(), "JA1ABC");
    // No voice files in this folder: the closing voice memory says so in the status
    // bar, after the save message.
    EXPECT_TRUE(p.window->statusText().endsWith(QString::fromUtf8(" が見つかりません。")))
        << p.window->statusText().toStdString();
    EXPECT_TRUE(std::filesystem::exists(doc.fileName()));
    EXPECT_EQ(call->text(), "");
    // The console map colours the newly worked area.
    auto* map = windows.console()->findChild<ui::ConsoleMapView*>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isVisible());
    QImage picture = map->picture();
    bool coloured = false;
    for (int y = 0; y < picture.height() && !coloured; ++y)
        for (int x = 0; x < picture.width() && !coloured; ++x)
            coloured = picture.pixel(x, y) == qRgb(0xFF, 0x7F, 0x7F);
    EXPECT_TRUE(coloured);
    // The score window shows the 7 MHz QSO.
    bool found = false;
    for (int r = 0; r < windows.list(kWindowScore)->rowCount(); ++r)
        found |= windows.list(kWindowScore)->rowText(r) == "7\t1\t1\t1\t0";
    EXPECT_TRUE(found);
}

TEST(Operating, CwQsoWithoutAKeyerStillMovesOn)
{
    Program p("[Profile]\r\nCallsign=JA1ZZZ\r\nProv=10\r\n[Console]\r\ndefault=2,0,3\r\n"
              "[Window]\r\nConsole=10,10,400,320,1\r\n");
    ui::AssistantWindowSet& windows = p.window->assistants();
    QLineEdit* call = windows.console()->edit(ConsoleField::Callsign);
    call->setFocus();
    p.type(call, "JA2XYZ");
    p.enter(call);
    EXPECT_EQ(p.window->frame().console().focus(), ConsoleField::ReceivedNumber);
    QLineEdit* number = windows.console()->edit(ConsoleField::ReceivedNumber);
    p.type(number, "20M");
    p.enter(number);
    ASSERT_EQ(p.window->document().count(), 1u);
    EXPECT_EQ(p.window->document().qso(0).mode, 0);
    // Here the save message is the whole status text, unlike the phone QSO, where the voice notice
    // follows it.
    EXPECT_EQ(p.window->statusText(), QString::fromUtf8("ファイル保存しました。(1局1マルチ 1点)"));
}

TEST(Operating, CtrlDigitTogglesAnAssistantWindowAndPlacementsPersist)
{
    // The trailing 0 of the Multi placement starts the window hidden; the same field ends in ,0
    // again once the window is closed and the program exits.
    Program p("[Window]\r\nMulti=20,30,320,330,0\r\n");
    ui::AssistantWindowSet& windows = p.window->assistants();
    EXPECT_FALSE(windows.window(kWindowMulti)->isVisible());
    // The main window is made active so that the Ctrl+2 shortcut reaches it.
    p.window->activateWindow();
    QTest::keyClick(p.window.get(), Qt::Key_2, Qt::ControlModifier);
    p.settle();
    EXPECT_TRUE(windows.window(kWindowMulti)->isVisible());
    EXPECT_GT(windows.list(kWindowMulti)->rowCount(), 40);   // the ALL JA table
    windows.window(kWindowMulti)->close();
    p.settle();
    // Closing the window itself clears the frame's record of it as visible.
    EXPECT_FALSE(p.window->frame().window(kWindowMulti).visible);
    // A queued No answers any question the host is asked on exit, so the close goes ahead and
    // returns true.
    p.host.answers = {Answer::No};
    EXPECT_TRUE(p.window->close());
    EXPECT_TRUE(p.settings.getString("Window", "Multi").ends_with(",0"));
}

TEST(Operating, AssistantWindowKeysAndPopUpNotice)
{
    Program p("[Window]\r\nConsole=10,10,400,320,1\r\nScore=10,340,300,500,1\r\n");
    ui::AssistantWindowSet& windows = p.window->assistants();
    auto* score = windows.list(kWindowScore);
    ASSERT_TRUE(score->isVisible());
    // Ctrl+1 in the score window is its own digit: it hides the window.
    QTest::keyClick(score->findChild<QTreeWidget*>(), Qt::Key_1, Qt::ControlModifier);
    p.settle();
    EXPECT_FALSE(p.window->frame().window(kWindowScore).visible);
    EXPECT_FALSE(score->isVisible());

    // drainMessages is run so the notice appears; its two texts show on two lines.
    p.window->frame().popup().open("QSY", "7.020", 5);
    p.window->drainMessages();
    bool shown = false;
    for (QLabel* label : p.window->findChildren<QLabel*>())
        shown |= label->isVisible() && label->text() == "QSY\n7.020";
    EXPECT_TRUE(shown);
    p.window->frame().popup().close();
    p.window->drainMessages();
    for (QLabel* label : p.window->findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text() == "QSY\n7.020");
}

TEST(Operating, OpeningALogRefreshesTheScoreAndMultiplierWindows)
{
    Program p("[Window]\r\nScore=10,340,300,500,1\r\nMulti=320,340,700,700,1\r\n");
    {
        CHantoDoc writer(p.host, p.settings, AppPaths(p.dir.path()));
        for (int i = 0; i < 3; ++i) {
            // Calls JA1AA, JA1AB and JA1AC, a minute apart, all mode 0 on band 2 with area 13;
            // only the first counts as a new multiplier.
            auto q = std::make_unique<CQso>();
            q->setDateTime(2026, 4, 25, 21, i, 0);
            q->callsign = "JA1A" + std::string(1, static_cast<char>('A' + i));
            q->band = 2;
            q->mode = 0;
            q->power = 3;
            q->points = 1;
            q->multi1 = "13";
            q->newMulti1 = i == 0 ? 1 : 0;
            writer.appendQso(std::move(q));
        }
        writer.setFileName((p.dir / "three.zlo").string());
        ASSERT_TRUE(writer.save());
    }
    p.window->openPath((p.dir / "three.zlo").string());
    p.settle();
    ui::AssistantWindowSet& windows = p.window->assistants();
    bool found = false;
    for (int r = 0; r < windows.list(kWindowScore)->rowCount(); ++r)
        found |= windows.list(kWindowScore)->rowText(r) == "7\t3\t3\t1\t100";
    EXPECT_TRUE(found);
    // Area 13 worked three times on 7 MHz (the second band column); the console
    // is on 3.5 MHz.
    bool area13 = false;
    for (int r = 0; r < windows.list(kWindowMulti)->rowCount(); ++r)
        area13 |= windows.list(kWindowMulti)->rowText(r).startsWith(QString::fromUtf8("13\t･\t3\t"));
    EXPECT_TRUE(area13);
    EXPECT_TRUE(windows.list(kWindowMulti)->statusText().startsWith("0/"))
        << windows.list(kWindowMulti)->statusText().toStdString();
}
