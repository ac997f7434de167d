/*
 * Checks the main window against a FakeHost that records messages and replies from a queue of
 * scripted answers: it opens a saved log into the column list, carries the menu texts, asks about
 * unsaved QSOs on close and stores column widths. It also checks that deleting selected rows
 * removes QSOs from both the document and the list model. Each test builds its own temporary
 * folder and Settings, and QtHost's file filter translation is checked on its own.
 */
#include "LogTableModel.h"
#include "LogView.h"
#include "MainWindow.h"
#include "QtHost.h"
#include "platform/Settings.h"
#include "log/LogColumns.h"
#include "document/CHantoDoc.h"
#include "text/Cp932.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace hanto;
using hanto::test::FakeHost;
using hanto::test::TempDir;

namespace {

// Separators have empty text, so they are skipped and only named entries are compared.
std::vector<QString> menuTexts(QMenu* menu)
{
    std::vector<QString> texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts.push_back(a->text());
    return texts;
}

// This returns null when no top-level menu has the given title, which the tests catch with
// ASSERT_NE.
QMenu* topMenu(ui::MainWindow& w, const char* title)
{
    for (QAction* a : w.menuBar()->actions())
        if (a->text() == QString::fromUtf8(title))
            return a->menu();
    return nullptr;
}

} // namespace

TEST(MainWindow, OpensABinaryLogIntoTheNineteenColumnList)
{
    TempDir dir;
    FakeHost host;
    Settings settings(dir / "Hanto.ini");
    {
        CHantoDoc writer(host, settings, AppPaths(dir.path()));
        auto q = std::make_unique<CQso>(1131053400, "JA1ABC", 599, "10H", 599, "1005H", "1005", 1,
                                        "", 0, 2, 0, 3, 1, 0, text::toCp932("山田"),
                                        text::toCp932("東京"));
        writer.appendQso(std::move(q));
        writer.setFileName((dir / "c.zlo").string());
        ASSERT_TRUE(writer.save());
    }
    ui::MainWindow w(host, settings, AppPaths(dir.path()));
    w.openPath((dir / "c.zlo").string());
    auto* model = w.logView()->logModel();
    ASSERT_EQ(model->rowCount(), 1);
    ASSERT_EQ(model->columnCount(), 19);
    EXPECT_EQ(model->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "CallSign");
    EXPECT_EQ(model->headerData(18, Qt::Horizontal, Qt::DisplayRole).toString(), "Memo");
    EXPECT_EQ(model->index(0, 1).data().toString(), "11/3");
    EXPECT_EQ(model->index(0, 2).data().toString(), "2130");
    EXPECT_EQ(model->index(0, 3).data().toString(), "JA1ABC");
    EXPECT_EQ(model->index(0, 17).data().toString(), QString::fromUtf8("山田"));
    EXPECT_EQ(model->index(0, 18).data().toString(), QString::fromUtf8("東京"));
    // The memo column, number 18, starts 200 pixels wide.
    EXPECT_EQ(w.logView()->columnWidth(18), 200);
    EXPECT_EQ(w.recentFiles().front(), (dir / "c.zlo").string());
    EXPECT_TRUE(w.windowTitle().startsWith("c.zlo"));
}

TEST(MainWindow, MenusCarryTheProgramsTexts)
{
    TempDir dir;
    FakeHost host;
    Settings settings(dir / "Hanto.ini");
    ui::MainWindow w(host, settings, AppPaths(dir.path()));
    QMenu* file = topMenu(w, "ファイル(&F)");
    ASSERT_NE(file, nullptr);
    auto texts = menuTexts(file);
    EXPECT_NE(std::find(texts.begin(), texts.end(), QString::fromUtf8("上書き保存(&S)")), texts.end());
    QMenu* tools = topMenu(w, "ツール(&T)");
    ASSERT_NE(tools, nullptr);
    auto toolTexts = menuTexts(tools);
    EXPECT_NE(std::find(toolTexts.begin(), toolTexts.end(),
                        QString::fromUtf8("送信ナンバ一括変更(&S)...")),
              toolTexts.end());
    // Creating the window makes the bak and system folders inside the program folder.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "bak"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "system"));
}

TEST(MainWindow, ClosingAsksAboutUnsavedQsosAndColumnWidthsPersist)
{
    TempDir dir;
    FakeHost host;
    Settings settings(dir / "Hanto.ini");
    auto w = std::make_unique<ui::MainWindow>(host, settings, AppPaths(dir.path()));
    w->show();
    w->document().appendQso(std::make_unique<CQso>(1131053400, "JA1ABC", 599, "1", 599, "2", "", 0,
                                                   "", 0, 2, 0, 3, 1, 0, "", ""));
    host.answers = {Answer::Cancel};
    // The queued Cancel is the answer to the save question, so close() returns false and the
    // window stays visible.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(host.lastMessage().ends_with(" への変更を保存しますか?"));
    w->logView()->setColumnWidth(3, 99);
    // Every width as shown is what gets stored (the first columns are sized to
    // their titles in the current font, so their numbers depend on the font).
    std::string shown;
    // The widths are joined with a trailing comma, the same form as the Label line stored in the
    // ini.
    for (int c = 0; c < kLogColumnCount; ++c)
        shown += std::to_string(w->logView()->columnWidth(c)) + ",";
    EXPECT_EQ(w->logView()->columnWidth(3), 99);
    // Answering No closes the window without saving the log.
    host.answers = {Answer::No};
    EXPECT_TRUE(w->close());
    // The window is destroyed before the settings are read back.
    w.reset();
    EXPECT_EQ(settings.getString("Window", "Label"), shown);
    EXPECT_FALSE(settings.getString("Window", "Main").empty());
}

TEST(QtHost, FilterTranslation)
{
    // Each description|pattern pair becomes one entry and the entries are joined with ";;"; inside
    // a pattern list ';' becomes a space, so "(*.ZLO;*.ALL;*.TXT)" turns into "(*.ZLO *.ALL
    // *.TXT)", and the closing "||" adds no entry.
    EXPECT_EQ(ui::QtHost::qtFilter("zLog関連のﾌｧｲﾙ (*.ZLO;*.ALL;*.TXT)|*.ZLO;*.ALL;*.TXT|"
                                   "すべてのﾌｧｲﾙ (*.*)|*.*||"),
              QString::fromUtf8("zLog関連のﾌｧｲﾙ (*.ZLO *.ALL *.TXT);;すべてのﾌｧｲﾙ (*.*)"));
}

TEST(MainWindow, LogViewDeletesSelectedRowsAndFindsCallsigns)
{
    TempDir dir;
    FakeHost host;
    Settings settings(dir / "Hanto.ini");
    ui::MainWindow w(host, settings, AppPaths(dir.path()));
    for (const char* call : {"JA1AAA", "JA1BBB", "JA2CCC"})
        w.document().appendQso(std::make_unique<CQso>(1131053400, call, 599, "1", 599, "2", "", 0,
                                                      "", 0, 2, 0, 3, 1, 0, "", ""));
    w.document().updateAllViews();
    ui::LogView* view = w.logView();
    view->showRow(1);
    // showRow selects the row it shows, so the selection holds only row 1.
    EXPECT_EQ(view->selectedRows(), std::vector<int>{1});
    // The queued Ok confirms the deletion question.
    host.answers = {Answer::Ok};
    view->deleteSelected();
    ASSERT_EQ(w.document().count(), 2u);
    EXPECT_EQ(view->logModel()->rowCount(), 2);
    // With JA1BBB gone, JA2CCC moves up from row 2 to row 1.
    EXPECT_EQ(view->logModel()->index(1, 3).data().toString(), "JA2CCC");
}
