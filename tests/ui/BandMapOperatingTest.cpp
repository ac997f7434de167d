// The whole program with a simulated Kenwood on a pty: the band map follows the
// radio, Ctrl+N in the console marks the station there (not a new log), and a
// command typed in the callsign field reaches the radio.
#include "AssistantWindowSet.h"
#include "BandMapView.h"
#include "ConsoleView.h"
#include "MainWindow.h"
#include "app/MainFrame.h"
#include "platform/Settings.h"

#include "FakeHost.h"
#include "SimulatedRadio.h"
#include "TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

using namespace hanto;

namespace {

using namespace std::chrono_literals;

// Pumps the Qt event loop until the predicate holds. It polls up to 300 times with a 10 ms sleep
// between passes, so it allows about three seconds plus event handling before returning false. The
// sleep gives the simulated radio time to answer between passes.
template <typename Done>
bool settleUntil(Done done)
{
    for (int i = 0; i < 300; ++i) {
        QApplication::processEvents();
        if (done())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

} // namespace

TEST(BandMapOperating, ConsoleSpotsAndTypedCommandsReachTheBandMapAndTheRadio)
{
    sim::SimulatedRadio radio(17);
    test::TempDir dir;
    test::FakeHost host;
    std::filesystem::copy(HANTO_SOURCE_DIR "/dat", dir / "dat", std::filesystem::copy_options::recursive);
    // The ini names a TS-480 on the simulated radio's device path and lists the console and band
    // map windows with a trailing 1, the same flag the program writes for a window left shown,
    // which is why the band map is expected visible.
    dir.write("Hanto.ini", "[Profile]\r\nCallsign=JA1ZZZ\r\n[Interface]\r\nRig1=TS-480\r\nPort1=" +
                               radio.devicePath() + "\r\n[Window]\r\nConsole=10,10,400,320,1\r\n"
                               "BandMap=420,10,700,300,1\r\n");
    Settings settings(dir / "Hanto.ini");
    auto window = std::make_unique<ui::MainWindow>(host, settings, AppPaths(dir.path()));
    window->show();
    ui::AssistantWindowSet& windows = window->assistants();
    ui::BandMapView* map = windows.bandMap();
    ASSERT_TRUE(map->isVisible());
    // The frequency only reaches the frame after the program has talked to the radio, so the test
    // waits for it instead of reading it at once.
    ASSERT_TRUE(settleUntil([&] { return window->frame().frequencyText() == "7.012.34"; }));
    EXPECT_EQ(map->vfoAText(), "7.012.34 CW");
    EXPECT_TRUE(map->vfoABold());
    EXPECT_EQ(map->windowTitle(), QString::fromUtf8("8) バンドマップ TS-480"));

    QLineEdit* call = windows.console()->edit(ConsoleField::Callsign);
    call->setFocus();
    QTest::keyClicks(call, "ja1abc");
    // With a call typed, Ctrl+N spots that call at the radio's frequency into the band map and
    // empties the field.
    QTest::keyClick(call, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(settleUntil([&] { return map->rowCount() == 1; }));
    // Tab-separated row: 7.012.34 MHz as 7012340 Hz, the mode, the call upper-cased, then an empty
    // last column.
    EXPECT_EQ(map->rowText(0), "7012340\tCW\tJA1ABC\t");
    EXPECT_EQ(call->text(), "");

    // Clearing the radio's received bytes first means the search below can only match what the
    // typed command produced.
    radio.clearReceived();
    // Typed into the callsign field, "kfa;" goes to the radio as the command FA; and the field is
    // left empty.
    QTest::keyClicks(call, "kfa;");
    EXPECT_TRUE(settleUntil([&] { return radio.received().find("FA;") != std::string::npos; }));
    EXPECT_EQ(call->text(), "");

    // Resetting the window runs its shutdown before the ini is read back from disk, so the check
    // sees what the program left in the file.
    window.reset();
    Settings disk(dir / "Hanto.ini");
    EXPECT_EQ(disk.getString("Interface", "Rig1"), "TS-480");
}
