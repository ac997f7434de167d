// The keying board's status line tells which keyer keys and whether it is
// there: none, the USB keyer, a serial port's lines, or a WinKeyer (the
// simulated one on a pseudo-terminal) as it opens, answers, and goes away.
#include "FakeHid.h"
#include "ManualCwClock.h"
#include "QueueSink.h"
#include "SimulatedWinKeyer.h"
#include "app/KeyingBoard.h"
#include "keyer/KeyerStation.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace hanto::test {
namespace {

// The part of the status line before the keyer; the USB-version test spells its own line because
// it expects a different KORIN value.
constexpr const char* kLine = "WPM=25, Rvs=0, Beacon=0, KORIN=0.0";

// The members are declared so that frame and settings exist before board is built from them.
struct BoardRig {
    QueueSink frame;
    Settings settings;
    KeyingBoard board{frame, settings};
    ManualCwClock clock;
    std::unique_ptr<KeyerStation> station;

    // Takes ownership of a FakeHidBackend handed in by the caller; without one it uses a fresh
    // fake. The serial opener always fails with a message, and the short WinKeyer timings let the
    // no-answer state arrive within the wait.
    void makeStation(FakeHidBackend* hid = nullptr)
    {
        auto backend = std::make_unique<FakeHidBackend>();
        if (hid)
            backend = std::unique_ptr<FakeHidBackend>(hid);
        station = std::make_unique<KeyerStation>(frame, clock, std::move(backend));
        station->setWinKeyerTiming({.settle = 10ms, .answer = 500ms, .poll = 2ms});
        station->setSerialOpener([](const std::string& port, std::string& error) -> std::unique_ptr<KeyLine> {
            error = port + " を開けません";
            return nullptr;
        });
        board.attach(station.get());
        clock.settle();
    }
    // The board is detached before the station is destroyed, so it never holds a pointer to a
    // station that is gone.
    ~BoardRig()
    {
        board.attach(nullptr);
        station.reset();
    }
    // Runs each queued GuiTask on the test thread before checking the status, and polls every
    // millisecond for up to 10 seconds.
    bool showsEventually(const std::string& status)
    {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end) {
            while (auto e = frame.queue.tryPop())
                if (auto* task = std::get_if<GuiTask>(&*e))
                    task->run();
            if (board.status() == status)
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
};

TEST(KeyerStatusLine, SaysWhichKeyerAndWhetherItIsThere)
{
    BoardRig rig;
    EXPECT_EQ(rig.board.status(), std::string(kLine) + ", キーヤーなし");

    rig.makeStation();
    EXPECT_EQ(rig.board.status(), std::string(kLine) + ", キーヤー: USBキーヤー 未接続");

    // The failed serial open is already in the status when choosePort returns, so no wait is
    // needed.
    rig.station->choosePort("/dev/ttyNOTHERE");
    EXPECT_EQ(rig.board.status(), std::string(kLine) + ", キーヤー: /dev/ttyNOTHERE (DTR/RTS) 開けません");

    {
        sim::WinKeyerOptions o;
        o.version = 23;
        sim::SimulatedWinKeyer chip(o);
        rig.station->choosePort("WinKeyer:" + chip.devicePath());
        EXPECT_TRUE(rig.showsEventually(std::string(kLine) + ", キーヤー: WinKeyer v23 接続中"));
        // Hanging up the simulated chip must turn the status into the disconnected state.
        chip.hangUp();
        EXPECT_TRUE(rig.showsEventually(std::string(kLine) + ", キーヤー: WinKeyer 切断"));
    }
    {
        sim::SimulatedWinKeyer chip;
        // A silent chip never answers, so the status shows waiting at once and, after the 500 ms
        // answer timeout, no answer.
        chip.setSilent(true);
        rig.station->choosePort("WinKeyer:" + chip.devicePath());
        EXPECT_EQ(rig.board.status(), std::string(kLine) + ", キーヤー: WinKeyer 接続待ち");
        EXPECT_TRUE(rig.showsEventually(std::string(kLine) + ", キーヤー: WinKeyer 応答なし"));
    }
}

TEST(KeyerStatusLine, TheUsbKeyerShowsItsVersion)
{
    BoardRig rig;
    auto* hid = new FakeHidBackend;
    hid->plug("USB KEYER V2.0", "");
    rig.makeStation(hid);
    EXPECT_TRUE(rig.showsEventually("WPM=25, Rvs=0, Beacon=0, KORIN=2.0, キーヤー: USBキーヤー v2.0 接続中"));
}

} // namespace
} // namespace hanto::test
