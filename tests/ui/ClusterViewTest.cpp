// The DX cluster on screen (offscreen platform): spots in the band map after the
// entries, coloured by worth, the filter in the context menu, a double click
// on a spot; and window 9's cluster tab with its raw lines, its command line
// that sends to a fake cluster on 127.0.0.1, and its connect button.
#include "BandMapView.h"
#include "NetworkView.h"

#include "LoopbackPeer.h"
#include "PollHost.h"
#include "RecordingSink.h"
#include "TempDir.h"

#include "net/ClusterClient.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "rig/BandMapWindow.h"
#include "rig/RigService.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

namespace hanto::ui {
namespace {

// Fixes the operating band at 2 and the mode at 0. Any call not listed in worths counts as a new
// station, so tests list only the calls meant to be worth something else.
class FixedContext : public SpotContext {
public:
    std::map<std::string, SpotWorth> worths;
    int operatingBand() const override { return 2; }
    int operatingMode() const override { return 0; }
    SpotWorth worth(std::string_view call, int) const override
    {
        auto it = worths.find(std::string(call));
        return it == worths.end() ? SpotWorth::NewStation : it->second;
    }
};

// Builds a spot from kHz; 7020.0 gives hz 7020000. band defaults to 2, which matches
// FixedContext's operating band, so only spots given another band fall off the console's band.
BandMapSpot spot(const std::string& call, double khz, int band = 2)
{
    BandMapSpot s;
    s.call = call;
    s.hz = khz * 1000;
    s.band = band;
    s.spotter = "JA1ZLO";
    return s;
}

// rig and model are declared after host, settings and sink and are built from them, so this member
// order matters.
struct ClusterViews : ::testing::Test {
    test::TempDir dir;
    Settings settings{dir / "Hanto.ini"};
    test::PollHost host;
    test::RecordingSink sink;
    RigService rig{host, settings, sink};
    BandMapWindow model{host, settings, sink, rig};
};

TEST_F(ClusterViews, SpotsFollowTheEntriesColouredByWorth)
{
    auto context = std::make_unique<FixedContext>();
    context->worths = {{"JA2MUL", SpotWorth::NewMultiplier}, {"JA3DUP", SpotWorth::Dupe}};
    model.setSpotContext(std::move(context));
    model.loadSettings();
    model.addEntryLine("7012340\tCW\tJA1ENT\t599100");
    model.addSpot(spot("JA3DUP", 7020.0));
    model.addSpot(spot("JA2MUL", 7010.0));
    model.addSpot(spot("JA4NEW", 7001.0));
    model.addSpot(spot("JA5TWE", 14020.0, 4));
    BandMapView view(model);
    view.render();
    // The entry line comes first. The 7 MHz spots follow by rising frequency (7001.0, 7010.0,
    // 7020.0), so rows 1, 2 and 3 are JA4NEW, JA2MUL and JA3DUP.
    ASSERT_EQ(view.rowCount(), 4) << "the 14 MHz spot is not on the console's band";
    EXPECT_EQ(view.rowText(0), "7012340\tCW\tJA1ENT\t599100");
    EXPECT_TRUE(view.rowText(1).startsWith("7001.0\tJA4NEW\tCW\t"));
    EXPECT_TRUE(view.rowText(2).contains("\tJA2MUL\t"));
    auto* list = view.findChild<QTreeWidget*>();
    ASSERT_TRUE(list);
    // Column 1 holds the call, so worth is read from its colour and font; column 4 holds the worth
    // label.
    const QColor multi = list->topLevelItem(2)->foreground(1).color();
    const QColor dupe = list->topLevelItem(3)->foreground(1).color();
    const QColor fresh = list->topLevelItem(1)->foreground(1).color();
    EXPECT_NE(multi, dupe);
    EXPECT_NE(multi, fresh);
    EXPECT_TRUE(list->topLevelItem(2)->font(1).bold());
    EXPECT_EQ(list->topLevelItem(2)->text(4), "NEW MULTI");
    EXPECT_EQ(list->topLevelItem(3)->text(4), "DUPE");

    // The filter in the context menu hides the dupe and is kept.
    std::unique_ptr<QMenu> menu(view.buildContextMenu());
    QMenu* filters = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QString::fromUtf8("クラスタ"))
            filters = a->menu();
    ASSERT_TRUE(filters);
    // Action 0 starts checked and action 2 hides dupes. Hiding dupes leaves 3 rows and writes the
    // flag to the ini, which a fresh Settings reads back from the file. Triggering action 0 next
    // brings in the 14 MHz JA5TWE while the dupe stays hidden, so the count is 4 again.
    ASSERT_EQ(filters->actions().size(), 3);
    EXPECT_TRUE(filters->actions()[0]->isChecked());
    EXPECT_FALSE(filters->actions()[2]->isChecked());
    filters->actions()[2]->trigger();
    EXPECT_EQ(view.rowCount(), 3);
    EXPECT_TRUE(readFlag(Settings(dir / "Hanto.ini"), keys::ClusterHideDupes));
    filters->actions()[0]->trigger();
    EXPECT_EQ(view.rowCount(), 4) << "every band now";

    // A double click on a spot puts its call into the console; the spot stays.
    sink.posted.clear();
    // Row 1 is JA4NEW. A spot double-click posts its call and then a focus request, and unlike an
    // entry the row is kept.
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    ASSERT_GE(sink.posted.size(), 2u);
    EXPECT_EQ(sink.posted[0].id, UM_SET_CONSOLE_TEXT);
    EXPECT_EQ(sink.posted[0].text, "JA4NEW");
    EXPECT_EQ(sink.posted[1].id, UM_FOCUS_WINDOW);
    EXPECT_EQ(view.rowCount(), 4);
}

TEST_F(ClusterViews, TheClusterTabShowsRawLinesAndSendsCommands)
{
    test::Listener server;
    write(settings, keys::ClusterHosts, "127.0.0.1:" + std::to_string(server.port()));
    write(settings, keys::Callsign, "JA1ABC");
    net::ClusterClient cluster(host, settings);
    NetworkView view;
    view.attachCluster(&cluster);
    // Rendering on each client change keeps the pane and button in step with the connection.
    cluster.onChanged = [&] { view.render(); };
    ASSERT_EQ(view.tabs()->count(), 2);
    EXPECT_EQ(view.tabs()->tabText(1), QString::fromUtf8("クラスタ"));
    EXPECT_EQ(view.clusterButton()->text(), QString::fromUtf8("接続"));

    // The button switches to 切断 on the click itself, before the connection is up, so the wait for
    // connected follows.
    QTest::mouseClick(view.clusterButton(), Qt::LeftButton);
    EXPECT_EQ(view.clusterButton()->text(), QString::fromUtf8("切断"));
    ASSERT_TRUE(test::PollHost::runUntil({&host}, [&] { return cluster.connected(); }, 5000));
    test::RawClient peer(server.accept());
    peer.send("login: ");
    std::optional<std::string> heard;
    // hear clears the last line and then pumps the poll host for up to 3 seconds until the peer
    // reads a line. On timeout it returns an empty optional, which fails the comparisons that use
    // it.
    auto hear = [&] {
        heard.reset();
        test::PollHost::runUntil({&host}, [&] { return (heard = peer.readLine(0)).has_value(); }, 3000);
        return heard;
    };
    // The client answers the login prompt with the configured callsign ended by CRLF.
    EXPECT_EQ(hear(), "JA1ABC\r\n");
    peer.send("WWV de VE7CC <18>:   SFI=120\r\nDX de JA1ZLO:  7012.0  JA2XYZ  599  0123Z\r\n");
    // Waits until the client has counted both lines. The pane shows received lines verbatim and
    // sent text with a "> " prefix.
    test::PollHost::runUntil({&host}, [&] { return cluster.linesReceived() >= 2; }, 3000);
    view.render();
    const QString pane = view.clusterPane()->toPlainText();
    EXPECT_TRUE(pane.contains("WWV de VE7CC <18>:   SFI=120"));
    EXPECT_TRUE(pane.contains("DX de JA1ZLO:  7012.0  JA2XYZ  599  0123Z"));
    EXPECT_TRUE(pane.contains("> JA1ABC"));

    view.clusterCommand()->setText("SH/DX");
    QTest::keyClick(view.clusterCommand(), Qt::Key_Return);
    // Return sends the line and clears the field at once, before the peer has read it.
    EXPECT_TRUE(view.clusterCommand()->text().isEmpty());
    EXPECT_EQ(hear(), "SH/DX\r\n");
    view.clusterCommand()->setText("DX 7012.0 JA2XYZ 599");
    QTest::keyClick(view.clusterCommand(), Qt::Key_Return);
    EXPECT_EQ(hear(), "DX 7012.0 JA2XYZ 599\r\n");
    EXPECT_TRUE(view.clusterPane()->toPlainText().contains("> DX 7012.0 JA2XYZ 599"));

    // A second click disconnects: the client goes inactive, the button returns to 接続, and the peer
    // sees the socket closed.
    QTest::mouseClick(view.clusterButton(), Qt::LeftButton);
    EXPECT_FALSE(cluster.active());
    EXPECT_EQ(view.clusterButton()->text(), QString::fromUtf8("接続"));
    EXPECT_TRUE(peer.waitClosed());
}

} // namespace
} // namespace hanto::ui
