// Window 9 on the offscreen platform: members, messages and status from the
// client's model, the chat line's keys, and the network menu of the main window.
#include "FakeHost.h"
#include "NetworkView.h"
#include "RecordingSink.h"
#include "TempDir.h"

#include "net/NetworkClient.h"
#include "platform/Settings.h"
#include "text/Cp932.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace hanto::test {
namespace {

class NetworkViewTest : public ::testing::Test {
protected:
    // The temporary folder gets a system subfolder and an INI file before the client is built over
    // them, and the view attaches only once the client exists.
    NetworkViewTest()
    {
        std::filesystem::create_directories(dir / "system");
        settings.open(dir / "Hanto.ini");
        client = std::make_unique<net::NetworkClient>(host, settings, AppPaths(dir.path()), sink, nullptr);
        view.attach(client.get());
    }
    // Members are destroyed in reverse order, so the view goes before the client it was attached
    // to, and the client before the host, settings and sink it was built with.
    TempDir dir;
    FakeHost host;
    Settings settings;
    RecordingSink sink;
    std::unique_ptr<net::NetworkClient> client;
    ui::NetworkView view;
};

TEST_F(NetworkViewTest, DrawsMembersMessagesAndStatus)
{
    EXPECT_EQ(view.statusText(), QString::fromUtf8("接続していません。"));
    client->handleLine("i MBR 0 3\t3.5\tCW\tCQ\tOP0\t12:00\t10.0.0.1 0.1.0.0\r\n");
    // Names and chat go in as CP932 bytes; the checks below expect them decoded in the widgets.
    client->handleLine("4 I: 1\t1.9\tSSB\tsp\t" + text::toCp932("山田") + "\t12:01\t10.0.0.5\r\n");
    client->handleLine("4 T: " + text::toCp932("よろしく") + "\r\n");
    view.render();
    // Two members, one from the member-list line and one from the join line; the joined member is
    // expected in row 0.
    ASSERT_EQ(view.memberList()->count(), 2);
    EXPECT_TRUE(view.memberList()->item(0)->text().contains(QString::fromUtf8("山田")));
    EXPECT_EQ(view.memberList()->item(0)->data(Qt::UserRole).toLongLong(), 65536 + 4);
    EXPECT_TRUE(view.messagePane()->toPlainText().contains(QString::fromUtf8("よろしく")));
    // The join line's fields after the first (1.9, SSB, sp and the name) come out after
    // "Connect:", joined by spaces.
    EXPECT_TRUE(view.messagePane()->toPlainText().contains(QString::fromUtf8("Connect: 1.9 SSB sp 山田")));
    const int blocks = view.messagePane()->blockCount();
    view.render();   // nothing new: nothing appended twice
    EXPECT_EQ(view.messagePane()->blockCount(), blocks);
}

TEST_F(NetworkViewTest, ChatLineKeys)
{
    view.show();
    QLineEdit* chat = view.chatLine();
    chat->setText("hello");
    QTest::keyClick(chat, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(chat->cursorPosition(), 0);
    QTest::keyClick(chat, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(chat->cursorPosition(), 5);
    // The cursor is at the end here, yet Ctrl+K still empties the whole line.
    QTest::keyClick(chat, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(chat->text().isEmpty());
    chat->setText("gone after Enter");
    QTest::keyClick(chat, Qt::Key_Return);
    EXPECT_TRUE(chat->text().isEmpty());
    // Escape reaches the program as a posted ReturnToConsole event, the last one the sink records.
    QTest::keyClick(chat, Qt::Key_Escape);
    ASSERT_FALSE(sink.posted.empty());
    EXPECT_TRUE(std::holds_alternative<ReturnToConsole>(sink.posted.back()));
}

} // namespace
} // namespace hanto::test
