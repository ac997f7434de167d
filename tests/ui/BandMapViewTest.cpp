// The band map window on the offscreen platform: VFO displays with the active
// one bold, the list in text order, the double click, the status line and the
// context menu's rig, port and baud choices.
#include "BandMapView.h"

#include "platform/Settings.h"
#include "rig/BandMapWindow.h"
#include "rig/RigService.h"

#include "FakeHost.h"
#include "RecordingSink.h"
#include "SimulatedRadio.h"
#include "TempDir.h"

#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <thread>

namespace hanto::ui {
namespace {

using namespace std::chrono_literals;

// Returns the submenu of the first action whose text equals title exactly, or null when no action
// matches.
QMenu* submenu(QMenu* menu, const QString& title)
{
    for (QAction* a : menu->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

// Collects the texts of checked actions in menu order, so a single-choice submenu compares equal
// to a one-element list.
QStringList checked(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isChecked())
            out << a->text();
    return out;
}

// dir is declared before settings, so it is built first; the constructor's use of dir depends on
// that member order.
class BandMapViewTest : public ::testing::Test {
protected:
    BandMapViewTest() : settings(dir / "Hanto.ini") {}
    test::TempDir dir;
    Settings settings;
    test::FakeHost host;
    test::RecordingSink sink;
};

TEST_F(BandMapViewTest, ShowsTheDisplaysTheListAndPicks)
{
    RigService radio(host, settings, sink);
    BandMapWindow model(host, settings, sink, radio);
    radio.start(dir.path(), 0);
    model.create();
    BandMapView view(model);
    EXPECT_EQ(view.windowTitle(), QString::fromUtf8("8) バンドマップ"));
    EXPECT_EQ(view.vfoAText(), "Frequency VFO-A");
    // With no radio open, the VFO display follows the band set here: band 2 shows as 7.000.00 in
    // CW.
    radio.setBand(2);   // no radio: the display follows the console
    model.addEntryLine("7012340\tCW\tJA1ABC\t599100");
    model.addEntryLine("14025000\tCW\tJA2XYZ\t13M");
    // The view shows model changes only after render. The 14 MHz entry comes out as row 0 although
    // it was added second.
    view.render();
    EXPECT_EQ(view.vfoAText(), "7.000.00 CW");
    EXPECT_TRUE(view.vfoABold());
    EXPECT_FALSE(view.vfoBBold());
    ASSERT_EQ(view.rowCount(), 2);
    EXPECT_EQ(view.rowText(0), "14025000\tCW\tJA2XYZ\t13M");

    auto* list = view.findChild<QTreeWidget*>();
    ASSERT_TRUE(list);
    // Row 1 is the 7 MHz JA1ABC entry. Double-clicking it removes the row and posts two console
    // fills, the call then the report, and then a focus request as the third post.
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    EXPECT_EQ(view.rowCount(), 1);
    ASSERT_GE(sink.posted.size(), 3u);
    const auto fills = sink.postedOf<FillConsoleField>();
    ASSERT_EQ(fills.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<FillConsoleField>(sink.posted[0]));
    EXPECT_EQ(fills[0].text, "JA1ABC");
    EXPECT_EQ(fills[1].text, "599100");
    EXPECT_TRUE(std::holds_alternative<FocusWindow>(sink.posted[2]));
    model.destroy();
    radio.stop();
}

TEST_F(BandMapViewTest, ContextMenuChoosesRigPortAndBaud)
{
    RigService rig(host, settings, sink);
    BandMapWindow model(host, settings, sink, rig);
    rig.start(dir.path(), 0);
    model.create();
    BandMapView view(model);
    std::unique_ptr<QMenu> menu(view.buildContextMenu());
    QMenu* rigs = submenu(menu.get(), QString::fromUtf8("リグ選択"));
    QMenu* ports = submenu(menu.get(), QString::fromUtf8("ポート"));
    QMenu* bauds = submenu(menu.get(), QString::fromUtf8("ボーレート"));
    ASSERT_TRUE(rigs && ports && bauds);
    // The rig menu has 22 entries matching rigModel row for row. In this order index 12 is TS-850,
    // and index 2 of the baud menu is 9600.
    EXPECT_EQ(rigs->actions().size(), 22);
    // The menu is the rig model table, row for row.
    for (int i = 0; i < rigs->actions().size(); ++i)
        EXPECT_EQ(rigs->actions()[i]->text(), QString::fromUtf8(rigModel(i).text)) << i;
    // With an empty ini the rig is NONE and the baud rate 4800.
    EXPECT_EQ(checked(rigs), QStringList{"NONE"});
    EXPECT_EQ(ports->actions().front()->text(), "NONE");
    EXPECT_EQ(checked(bauds), QStringList{"4800"});

    sim::SimulatedRadio radio(12);
    // The port goes into settings and is reloaded before the menu choices, so the session they
    // open uses the simulated radio's path.
    settings.setString("Interface", "Port1", radio.devicePath());
    rig.loadSettings();
    rigs->actions()[12]->trigger();   // TS-850
    bauds->actions()[2]->trigger();   // 9600
    EXPECT_TRUE(rig.session().waitUntilOpen(2s));
    // Polls up to 200 times with 10 ms sleeps, rendering on each pass so the display picks up the
    // frequency once the opened session reports it.
    for (int i = 0; i < 200 && view.vfoAText() != "7.012.34 CW"; ++i) {
        std::this_thread::sleep_for(10ms);
        view.render();
    }
    EXPECT_EQ(view.vfoAText(), "7.012.34 CW");
    EXPECT_EQ(view.windowTitle(), QString::fromUtf8("8) バンドマップ TS-850"));
    // The status line is the device path followed by the baud rate and "baud".
    EXPECT_EQ(view.statusText(), QString::fromStdString(radio.devicePath() + " 9600baud"));
    std::unique_ptr<QMenu> again(view.buildContextMenu());
    EXPECT_EQ(checked(submenu(again.get(), QString::fromUtf8("ポート"))),
              QStringList{QString::fromStdString(radio.devicePath())});
    model.destroy();
    rig.stop();
}

} // namespace
} // namespace hanto::ui
