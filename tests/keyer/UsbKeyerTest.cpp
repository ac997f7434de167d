// The USB keyer against fake HID devices of both versions: the exact reports
// written, the version rule, paddles, device state, and finding the device
// again after it was pulled out.
#include "FakeHid.h"
#include "keyer/UsbKeyer.h"

#include <gtest/gtest.h>

#include <mutex>

namespace hanto::test {
namespace {

// Records each listener call as a string, such as "paddles 10", behind a mutex so the test thread
// can read the list while the keyer's calls are still arriving; the tests wait on it with
// eventually.
struct RecordingListener : UsbKeyer::Listener {
    mutable std::mutex mutex;
    std::vector<std::string> calls;

    void add(std::string s)
    {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(s));
    }
    std::vector<std::string> all() const
    {
        std::lock_guard lock(mutex);
        return calls;
    }
    // Searches a copy taken by all(), so the lock is held only for the copy and not during the
    // comparisons.
    bool has(const std::string& s) const
    {
        for (const auto& c : all())
            if (c == s)
                return true;
        return false;
    }
    void clear()
    {
        std::lock_guard lock(mutex);
        calls.clear();
    }
    void opened(int v) override { add("opened " + std::to_string(v)); }
    // The first digit is contact a and the second is contact b, so "paddles 10" means only a is
    // closed.
    void paddles(bool a, bool b) override { add(std::string("paddles ") + (a ? "1" : "0") + (b ? "1" : "0")); }
    void deviceState(int s) override { add("state " + std::to_string(s)); }
    void speedKnob(int wpm) override { add("knob " + std::to_string(wpm)); }
    void speedStep(int d) override { add("step " + std::to_string(d)); }
    void speedTwenty() override { add("twenty"); }
    void stopRequest() override { add("stop"); }
    void button(int b) override { add("button " + std::to_string(b)); }
    void message(const std::string& text) override { add("message " + text); }
};

// Pads the given bytes with zeros to a whole report of `length` bytes; report({0, 1, 0x0F}) is 0,
// 1, 0x0F and then six zeros.
HidReport report(std::initializer_list<std::uint8_t> bytes, std::size_t length = 9)
{
    HidReport r(bytes);
    r.resize(length, 0);
    return r;
}

constexpr const char* kV15 = "USB KEYER V1.5";
constexpr const char* kV20 = "USB KEYER V2.0";

// The keyer is built last because it refers to the backend and the listener, and it is destroyed
// first, while both still exist.
struct Fixture {
    FakeHidBackend backend;
    RecordingListener listener;
    std::unique_ptr<UsbKeyer> keyer = std::make_unique<UsbKeyer>(backend, listener);
};

// As the table expects: digits after V give the version (2.1 → 21), a product with no V but a
// manufacturer gives 10, and an unreadable or empty product gives 99.
TEST(UsbKeyerVersion, ProductDigitsOrManufacturer)
{
    const struct {
        const char* product;
        const char* manufacturer;
        int version;
    } cases[] = {
        {kV20, "", 20},
        {kV15, "JA", 15},
        {"USB KEYER V2.1", "", 21},
        {"USB KEYER", "JARL", 10},
        {"USB KEYER Vx.0", "Maker", 99},
        {"", "", 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyerVersion(c.product, c.manufacturer), c.version) << c.product;
}

TEST(UsbKeyerDiscovery, WithoutDeviceEveryWriteLooksAgain)
{
    Fixture f;
    // With nothing plugged in, start enumerates once, and each of the two setKey calls enumerates
    // again, which gives 3.
    f.keyer->start();
    EXPECT_FALSE(f.keyer->isOpen());
    EXPECT_EQ(f.backend.enumerations(), 1);
    f.keyer->setKey(true);
    f.keyer->setKey(false);
    EXPECT_EQ(f.backend.enumerations(), 3);
    EXPECT_FALSE(f.keyer->writeReport(5, {0x60}));
}

TEST(UsbKeyerHostTiming, LineReportsAndPaddles)
{
    Fixture f;
    auto unit = f.backend.plug(kV15, "JA");
    f.keyer->start();
    ASSERT_TRUE(f.keyer->isOpen());
    EXPECT_EQ(f.keyer->version(), 15);
    EXPECT_FALSE(f.keyer->deviceTiming());
    // The lines report is active low: 0x0F is everything released, 0x0D clears bit 1 for PTT, and
    // 0x0C also clears bit 0 for the key.
    EXPECT_EQ(unit->writtenOf(1).front(), report({0, 1, 0x0F}));
    unit->clearWritten();

    f.keyer->setPtt(true);
    f.keyer->setKey(true);
    f.keyer->setKey(false);
    f.keyer->setPtt(false);
    const std::vector<HidReport> lines = {report({0, 1, 0x0D}), report({0, 1, 0x0C}),
                                          report({0, 1, 0x0D}), report({0, 1, 0x0F})};
    EXPECT_EQ(unit->writtenOf(1), lines);

    // Contacts are active low: bit 0 and bit 2.
    unit->push(report({0, 4, 0x0A, 3}));
    // Contact a is bit 0 and contact b is bit 2: 0x0A clears both ("11"), 0x0E clears only bit 0
    // ("10"), and 0x0B clears only bit 2 ("01").
    unit->push(report({0, 4, 0x0E, 3}));
    unit->push(report({0, 4, 0x0B, 3}));
    // Four calls are the opened call plus one call for each of the three paddle reports.
    ASSERT_TRUE(eventually([&] { return f.listener.all().size() >= 4; }));
    EXPECT_EQ(f.listener.all(), (std::vector<std::string>{"opened 15", "paddles 11", "paddles 10",
                                                          "paddles 01"}));
    // Each report is answered with the paddle query.
    ASSERT_TRUE(eventually([&] { return unit->writtenOf(4).size() >= 3; }));
    EXPECT_EQ(unit->writtenOf(4).front(), report({0, 4, 0x0F, 3}));

    // Parameters are the host's business below 2.0.
    unit->clearWritten();
    // At version 15 no parameter report of either kind is written.
    f.keyer->sendParameters(CwParams{});
    EXPECT_TRUE(unit->writtenOf(0x20).empty());
    EXPECT_TRUE(unit->writtenOf(0x24).empty());

    f.keyer->close();
    auto closing = unit->written();
    ASSERT_GE(closing.size(), 2u);
    // Closing releases every line with report 1 and then writes report 2 filled with 0x0F.
    EXPECT_EQ(closing[closing.size() - 2], report({0, 1, 0x0F}));
    EXPECT_EQ(closing.back(), report({0, 2, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}));
}

TEST(UsbKeyerDeviceTiming, VersionTwoReports)
{
    Fixture f;
    // The third argument is the report length, which here is the default of 9 bytes.
    auto unit = f.backend.plug(kV20, "", 9);
    f.keyer->start();
    ASSERT_TRUE(f.keyer->deviceTiming());
    unit->clearWritten();

    CwParams p;
    p.pttEnabled = false;
    p.paddleReverse = true;
    p.setWeightDash(3.5);
    f.keyer->sendParameters(p);
    // Version 2.0 puts these settings into three reports, 0x20, 0x22 and 0x30, and writes them in
    // that order.
    const std::vector<HidReport> params = {report({0, 0x20, 24, 2, 7, 2}), report({0, 0x22, 25, 200}),
                                           report({0, 0x30, 0x00, 0xA0, 0x00})};
    EXPECT_EQ(unit->written(), params);

    unit->clearWritten();
    // Under device timing setKey writes nothing, so only the code, the clear and the PTT reports
    // show up.
    f.keyer->setKey(true);   // the device keys its own lines
    f.keyer->sendCode(0x60);
    f.keyer->clearBuffer();
    f.keyer->setDevicePtt(true);
    const std::vector<HidReport> codes = {report({0, 5, 0x60}), report({0, 0x34}),
                                          report({0, 0x35, 0, 1})};
    EXPECT_EQ(unit->written(), codes);
}

TEST(UsbKeyerDeviceTiming, LaterVersionsTakeSeparateParameterReports)
{
    Fixture f;
    // By the version rule this product and manufacturer give 99; the device's 17-byte reports mean
    // every expected report is padded to 17.
    auto unit = f.backend.plug("KEYER", "Maker", 17);   // version 99, longer reports
    f.keyer->start();
    ASSERT_EQ(f.keyer->version(), 99);
    unit->clearWritten();
    CwParams p;
    p.setWpm(30);
    p.pttEnabled = true;
    p.setPttHold(300);
    f.keyer->sendParameters(p);
    // Version 99 uses 0x24, 0x25 and 0x26 instead of 0x20 and 0x30; the 300 ms hold goes out only
    // as its low byte, 44.
    const std::vector<HidReport> params = {report({0, 0x24, 20}, 17), report({0, 0x22, 25, 300 & 0xFF}, 17),
                                           report({0, 0x25, 1}, 17), report({0, 0x26, 0}, 17)};
    EXPECT_EQ(unit->written(), params);
}

TEST(UsbKeyerDeviceTiming, InputReports)
{
    Fixture f;
    auto unit = f.backend.plug(kV20, "");
    f.keyer->start();
    f.keyer->sendParameters(CwParams{});   // 25 WPM: half a dot is 24 ms
    f.listener.clear();
    unit->push(report({0, '3', 7, 0, 0, 0, 0, 0, 0x1F}));
    unit->push(report({0, '!', 24, 0, 0, 0, 0, 0, 0xFF}));    // the knob where it is
    unit->push(report({0, '!', 12, 0, 0, 0, 0, 0, 0xFF}));    // 50 WPM
    unit->push(report({0, '!', 200, 0, 0, 0, 0, 0, 0xFF}));   // 3 WPM: out of range
    unit->push(report({0, 0, 0, 0, 0, 0, 0, 0, 0xF3}));       // speed down button
    // Five reports make nine calls. The knob at its current position and the knob out of range
    // make no knob call, and the last report alone makes a step, a stop and a raw button call.
    ASSERT_TRUE(eventually([&] { return f.listener.all().size() >= 9; }));
    EXPECT_EQ(f.listener.all(),
              (std::vector<std::string>{"state 1", "state 15", "knob 50", "state 15", "state 15",
                                        "state 15", "step -1", "stop", "button 243"}));
    // The status value is the 7 carried in the '3' report.
    EXPECT_EQ(f.keyer->statusValue(), 7);
}

TEST(UsbKeyerDiscovery, UnpluggedDeviceIsFoundAgain)
{
    Fixture f;
    auto first = f.backend.plug(kV15, "");
    f.keyer->start();
    ASSERT_TRUE(f.keyer->isOpen());
    f.backend.unplugAll();
    // The reader thread notices the unplug on its own, so the test polls for the close and the
    // messages.
    ASSERT_TRUE(eventually([&] { return !f.keyer->isOpen(); }));
    ASSERT_TRUE(eventually([&] { return f.listener.has("message Can't read from device"); }));
    EXPECT_TRUE(f.listener.has("message ReadFile Error"));

    const int before = f.backend.enumerations();
    // This write enumerates again and finds nothing; after the plug, clearBuffer enumerates once
    // more and opens the device, which makes before + 2, and the clear report 0x34 is its last
    // write.
    f.keyer->setKey(true);   // nothing there yet
    EXPECT_FALSE(f.keyer->isOpen());
    auto second = f.backend.plug(kV20, "");
    f.keyer->clearBuffer();
    EXPECT_TRUE(f.keyer->isOpen());
    EXPECT_EQ(f.keyer->version(), 20);
    EXPECT_EQ(f.backend.enumerations(), before + 2);
    EXPECT_EQ(second->written().back(), report({0, 0x34}));
}

TEST(UsbKeyerDiscovery, FailedWriteClosesSilentlyAndTheNextWriteReopens)
{
    Fixture f;
    auto unit = f.backend.plug(kV20, "");
    f.keyer->start();
    // A failed write closes the device but posts no message; the next write enumerates and opens
    // again.
    unit->failWrites(true);
    EXPECT_FALSE(f.keyer->writeReport(5, {0x60}));
    EXPECT_FALSE(f.keyer->isOpen());
    unit->failWrites(false);
    EXPECT_TRUE(f.keyer->writeReport(5, {0x60}));
    EXPECT_TRUE(f.keyer->isOpen());
    // rfind with position 0 tests whether the string starts with "message", so any message call
    // fails the test.
    for (const auto& c : f.listener.all())
        EXPECT_EQ(c.rfind("message", 0), std::string::npos) << c;
}

TEST(HidReportLengths, FromTheReportDescriptor)
{
    // Vendor page; 8 bytes in, 8 bytes out, no report ids.
    const std::vector<std::uint8_t> descriptor = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
        0x75, 0x08, 0x95, 0x08, 0x81, 0x02,   // input 8 x 8 bits
        0x95, 0x10, 0x91, 0x02,               // output 16 x 8 bits
        0xC0};
    // Each length is the byte count plus one with no report ids: 8 + 1 = 9 in and 16 + 1 = 17 out.
    ReportLengths l = reportLengths(descriptor);
    EXPECT_EQ(l.input, 9u);
    EXPECT_EQ(l.output, 17u);
    // Truncated or junk descriptors never read past the end.
    for (std::size_t n = 0; n < descriptor.size(); ++n)
        reportLengths(std::vector<std::uint8_t>(descriptor.begin(), descriptor.begin() + static_cast<long>(n)));
    reportLengths({0xFE, 0xFF});
    reportLengths({0x97});
}

} // namespace
} // namespace hanto::test
