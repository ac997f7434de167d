// Log files dropped on the log list from a file manager.
#include "LogTableModel.h"
#include "LogView.h"
#include "MainWindow.h"
#include "platform/Settings.h"
#include "document/CHantoDoc.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace hanto;
using hanto::test::FakeHost;
using hanto::test::TempDir;

namespace {

// This writes a saved log through its own host and its own writer.ini, so the settings of the
// window under test stay untouched, and returns the file's full path.
std::string writeLog(const TempDir& dir, const char* name, std::initializer_list<const char*> calls)
{
    FakeHost host;
    Settings settings(dir / "writer.ini");
    CHantoDoc writer(host, settings, AppPaths(dir.path()));
    for (const char* call : calls)
        writer.appendQso(std::make_unique<CQso>(1131053400, call, 599, "10H", 599, "11M", "11", 0,
                                                "", 0, 2, 0, 3, 1, 0, "", ""));
    writer.setFileName((dir / name).string());
    // If saving fails, the test records a failure here, but the path is still returned.
    EXPECT_TRUE(writer.save());
    return (dir / name).string();
}

// Delivers a drag-enter and a drop of these files to the list, as the window
// system does; returns whether the list accepted the drag.
bool drop(ui::LogView* view, const std::vector<std::string>& files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& f : files)
        urls << QUrl::fromLocalFile(QString::fromStdString(f));
    // Every file becomes a local file URL, the form a file manager uses for a drag.
    data.setUrls(urls);
    QPoint at = view->viewport()->rect().center();
    // The drag-enter is sent first; if the list does not accept it, no drop follows, just as with
    // a real drag.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &dropped);
    // The result is whether the drop itself was accepted, which can differ from accepting the
    // drag.
    return dropped.isAccepted();
}

struct DropWindow {
    TempDir dir;
    FakeHost host;
    Settings settings{dir / "Hanto.ini"};
    ui::MainWindow window{host, settings, AppPaths(dir.path())};
    // The temp folder has no dat/: the start-up's missing-map message is not ours.
    DropWindow() { host.messages.clear(); }
};

} // namespace

TEST(LogDrop, OneFileOpensLikeFileOpenAndAsksBeforeReplacingQsos)
{
    DropWindow w;
    std::string first = writeLog(w.dir, "first.zlo", {"JA1AAA", "JA1BBB"});
    std::string second = writeLog(w.dir, "second.zlo", {"JA2CCC"});
    ui::LogView* view = w.window.logView();

    ASSERT_TRUE(drop(view, {first}));
    EXPECT_TRUE(w.host.messages.empty()) << w.host.lastMessage();   // an empty log is replaced without a question
    ASSERT_EQ(view->logModel()->rowCount(), 2);
    EXPECT_EQ(w.window.document().fileName(), first);
    // A dropped file is also put at the front of the recent files list.
    EXPECT_EQ(w.window.recentFiles().front(), first);

    // The log now holds QSOs: the drop asks, and No keeps them.
    w.host.answers = {Answer::No};
    ASSERT_TRUE(drop(view, {second}));
    ASSERT_EQ(w.host.messages.size(), 1u);
    EXPECT_EQ(w.host.messages[0].text, "既存データは失われます。続けますか?");
    EXPECT_EQ(view->logModel()->rowCount(), 2);
    // Answering No leaves both the rows and the file name unchanged.
    EXPECT_EQ(w.window.document().fileName(), first);

    w.host.answers = {Answer::Yes};
    ASSERT_TRUE(drop(view, {second}));
    ASSERT_EQ(view->logModel()->rowCount(), 1);
    // Column 3 is the call sign column, so the single row now comes from the second file.
    EXPECT_EQ(view->logModel()->index(0, 3).data().toString(), "JA2CCC");
    EXPECT_EQ(w.window.recentFiles().front(), second);
}

TEST(LogDrop, TwoFilesAreRefusedAndTheLogStays)
{
    DropWindow w;
    std::string first = writeLog(w.dir, "first.zlo", {"JA1AAA"});
    std::string second = writeLog(w.dir, "second.zlo", {"JA2CCC"});
    ui::LogView* view = w.window.logView();
    ASSERT_TRUE(drop(view, {first}));
    w.host.messages.clear();

    // The return value is not checked: the test only needs the message and an unchanged log.
    drop(view, {first, second});
    ASSERT_EQ(w.host.messages.size(), 1u);
    EXPECT_EQ(w.host.messages[0].text, "複数ファイルは読み込めません。");
    EXPECT_EQ(view->logModel()->rowCount(), 1);
    EXPECT_EQ(w.window.document().fileName(), first);
}

TEST(LogDrop, ALinkFromABrowserIsNotTaken)
{
    DropWindow w;
    QMimeData data;
    // A URL that is not a local file must make the list refuse the drag-enter, so no drop can
    // follow.
    data.setUrls({QUrl("https://example.org/log.zlo")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.window.logView()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}
