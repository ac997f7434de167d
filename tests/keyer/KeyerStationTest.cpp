// The program's keyer as a whole: the USB keyer's version chooses host or
// device timing, its reports reach the engine and the board, and a serial
// port can take the lines instead.
#include "FakeHid.h"
#include "ManualCwClock.h"
#include "RecordingSink.h"
#include "keyer/KeyerStation.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace hanto::test {
namespace {

// Builds a KeyerStation on a fake HID backend and a virtual clock. The raw backend pointer stays
// usable because the station keeps the backend it was given. Device events are logged as "kind
// value text".
struct StationRig {
    ManualCwClock clock;
    RecordingSink frame;
    FakeHidBackend* backend = nullptr;
    std::shared_ptr<FakeHidUnit> unit;
    std::unique_ptr<KeyerStation> station;
    std::vector<std::string> events;

    explicit StationRig(const char* product)
    {
        auto hid = std::make_unique<FakeHidBackend>();
        backend = hid.get();
        // A null product leaves nothing plugged in, so the station starts without a USB keyer.
        if (product)
            unit = hid->plug(product, "");
        station = std::make_unique<KeyerStation>(frame, clock, std::move(hid));
        station->onDeviceEvent = [this](KeyerStation::DeviceEvent e, int v, const std::string& t) {
            events.push_back(std::to_string(static_cast<int>(e)) + " " + std::to_string(v) + " " + t);
        };
        // The tasks the station posts to the frame while opening the device run here on the test
        // thread before the keyer thread is settled.
        runTasks();
        clock.settle();
    }
    // Loops because a task may post further tasks. Moving the list out before running it lets
    // tasks append to frame.tasks without disturbing the loop.
    void runTasks()
    {
        while (!frame.tasks.empty()) {
            auto tasks = std::move(frame.tasks);
            frame.tasks.clear();
            for (auto& t : tasks)
                t();
        }
    }
};

TEST(KeyerStation, VersionTwoIsKeyedByTheDevice)
{
    StationRig rig("USB KEYER V2.0");
    // The version comes from the product string: "V2.0" reads as 20.
    EXPECT_EQ(rig.station->deviceVersion(), 20);
    ASSERT_FALSE(rig.unit->writtenOf(0x20).empty());   // parameters went at opening
    rig.unit->clearWritten();
    rig.station->sendText("E", false);
    EXPECT_EQ(rig.unit->writtenOf(5).size(), 1u);
    // One report with id 5 per character, whose byte 2 is E's code 0x40 (64). The device forms the
    // elements itself.
    EXPECT_EQ(rig.unit->writtenOf(5)[0][2], 0x40);
    EXPECT_TRUE(rig.unit->writtenOf(1).empty());        // no host line reports
    rig.station->setSpeed(30);
    ASSERT_FALSE(rig.unit->writtenOf(0x20).empty());
    // At 30 wpm a dot is 40 ms (1200 / 30), and the parameter report carries half of it, 20.
    EXPECT_EQ(rig.unit->writtenOf(0x20).back()[2], 20);   // half of 40 ms
}

TEST(KeyerStation, VersionBelowTwoIsKeyedByTheHostAndItsPaddles)
{
    StationRig rig("USB KEYER V1.5");
    EXPECT_EQ(rig.station->deviceVersion(), 15);
    rig.unit->clearWritten();
    rig.station->sendText("E", false);
    rig.clock.advanceBy(1s);
    auto lines = rig.unit->writtenOf(1);
    ASSERT_EQ(lines.size(), 2u);
    // One line report at key down and one at key up; they differ only in bit 0 of byte 2.
    EXPECT_EQ(lines[0][2], 0x0E);
    EXPECT_EQ(lines[1][2], 0x0F);

    rig.unit->clearWritten();
    // A paddle report from the device. Byte 2 with bit 0 low means the dot paddle is closed.
    HidReport dot(9, 0);
    dot[1] = 4;
    dot[2] = 0x0E;   // bit 0 low: the dot paddle
    dot[3] = 3;
    rig.unit->push(dot);
    // The report is read on another thread, so the test waits until the host has keyed the line.
    ASSERT_TRUE(eventually([&] { return !rig.unit->writtenOf(1).empty(); }));
    HidReport open = dot;
    open[2] = 0x0F;
    rig.unit->push(open);
    rig.clock.advanceBy(1s);
    // The paddle was let go at once, so exactly one dot was sent: one key down and one key up.
    EXPECT_EQ(rig.unit->writtenOf(1).size(), 2u);
}

TEST(KeyerStation, DeviceKnobAndMessagesReachTheBoard)
{
    StationRig rig("USB KEYER V2.0");
    HidReport knob(9, 0);
    knob[1] = '!';
    knob[2] = 12;
    knob[8] = 0xFF;
    rig.unit->push(knob);
    // Device events reach the board as frame tasks posted from the reading thread. The test waits
    // for one, then runs it here.
    ASSERT_TRUE(eventually([&] { return !rig.frame.tasks.empty(); }));
    rig.runTasks();
    ASSERT_EQ(rig.events.size(), 1u);
    EXPECT_EQ(rig.events[0], "0 50 ");
    // After the unplug the read fails. The station reports event kind 4 with the message, and the
    // version falls back to 0.
    rig.unit->unplug();
    ASSERT_TRUE(eventually([&] { return rig.frame.tasks.size() >= 2; }));
    rig.runTasks();
    EXPECT_EQ(rig.events.back(), "4 0 Can't read from device");
    EXPECT_EQ(rig.station->deviceVersion(), 0);
}

// Logs key changes under the name DTR and PTT changes under the name RTS.
struct FakeSerialLine : KeyLine {
    std::vector<std::string>* log;
    explicit FakeSerialLine(std::vector<std::string>* l) : log(l) {}
    void setKey(bool down) override { log->push_back(down ? "DTR on" : "DTR off"); }
    void setPtt(bool on) override { log->push_back(on ? "RTS on" : "RTS off"); }
};

TEST(KeyerStation, SerialPortTakesTheLines)
{
    StationRig rig(nullptr);
    std::vector<std::string> serial;
    // The opener fails only for /dev/ttyUSB9: it fills in the error text and returns no line.
    rig.station->setSerialOpener([&](const std::string& port, std::string& error) -> std::unique_ptr<KeyLine> {
        if (port == "/dev/ttyUSB9") {
            error = "/dev/ttyUSB9 を開けません";
            return nullptr;
        }
        return std::make_unique<FakeSerialLine>(&serial);
    });
    rig.station->choosePort("/dev/ttyUSB0");
    CwParams p;
    p.pttEnabled = true;
    p.setPttLead(10);
    p.setPttHold(50);
    rig.station->setParams(p);
    serial.clear();
    // The count of USB enumerations is kept so the test can show that serial output never scans
    // for the HID keyer.
    const int enumerations = rig.backend->enumerations();
    rig.station->sendText("E", false);
    rig.clock.advanceBy(1s);
    // The PTT lead comes before the key and the hold release comes after key up, so both lines
    // follow each other in that order.
    EXPECT_EQ(serial, (std::vector<std::string>{"RTS on", "DTR on", "DTR off", "RTS off"}));
    EXPECT_EQ(rig.backend->enumerations(), enumerations);   // the USB keyer is left alone

    // A port that fails to open shows its error through outputError and a kind 4 event once the
    // tasks have run. Keying afterwards no longer reaches the earlier serial line.
    rig.station->choosePort("/dev/ttyUSB9");
    rig.runTasks();
    EXPECT_EQ(rig.station->outputError(), "/dev/ttyUSB9 を開けません");
    EXPECT_EQ(rig.events.back(), "4 0 /dev/ttyUSB9 を開けません");
    serial.clear();
    rig.station->sendText("E", false);
    rig.clock.advanceBy(1s);
    EXPECT_TRUE(serial.empty());
}

} // namespace
} // namespace hanto::test
