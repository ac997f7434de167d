// The rig session end to end over a pseudo-terminal with a simulated radio of
// each family and group: readings reach the hub once per change, operations put
// the exact bytes on the line, and the link survives noise, silence, a pulled
// cable and being stopped at any moment.
#include "rig/RigSession.h"

#include "RigTestSupport.h"
#include "SimulatedRadio.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>

namespace hanto {
namespace {

using namespace std::chrono_literals;
using sim::SimulatedRadio;
using test::bytes;
using test::QueueSink;

// Counts the entries of /proc/self/task, one per thread of this process, skipping names that start
// with '.'; it gives 0 when the directory cannot be opened.
int threadCount()
{
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (auto* e = ::readdir(d))
            n += e->d_name[0] != '.';
        ::closedir(d);
    }
    return n;
}

class RigSessionTest : public ::testing::Test {
protected:
    // Fills in the model and the simulated radio's port, with baud fixed at 4800 for every model.
    // A failed ASSERT here returns only from this helper, so the calling test keeps running.
    void open(SimulatedRadio& radio, int model, RigConfig config = {})
    {
        config.model = model;
        config.port = radio.devicePath();
        config.baud = 4800;
        session.setPollInterval(40ms);
        session.setMessageHandler([this](const std::string& text) {
            // The same mutex is taken where a test reads messages.
            std::lock_guard lock(messagesMutex);
            messages.push_back(text);
        });
        session.start(config);
        ASSERT_TRUE(session.waitUntilOpen(3s)) << session.view().status;
    }

    // sink is declared first, so it is constructed before the session that holds it and destroyed
    // after it.
    QueueSink sink;
    RigSession session{sink};
    std::mutex messagesMutex;
    std::vector<std::string> messages;
};

struct FamilyCase {
    const char* name;
    int model;
};

// Test listings show the case's name, not the bytes of the structure.
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

class RigFamilies : public RigSessionTest, public ::testing::WithParamInterface<FamilyCase> {};

// The radio's own changes reach the hub: band, mode and frequency messages,
// each band and mode change once.
TEST_P(RigFamilies, RadioChangesReachTheHubOncePerChange)
{
    // VFO B gets 21,050,000 before the port opens, so switching VFO later has a frequency that
    // lands in a third band; VFO A's starting frequency is what the first wait expects.
    SimulatedRadio radio(GetParam().model);
    radio.setFrequency('B', 21'050'000);
    open(radio, GetParam().model);

    ASSERT_TRUE(sink.waitForFrequency(7'012'340));
    ASSERT_TRUE(sink.waitForBand(2));
    radio.setMode('A', kRigUsb);
    radio.setFrequency('A', 14'025'000);
    ASSERT_TRUE(sink.waitForFrequency(14'025'000));
    ASSERT_TRUE(sink.waitForMode(1));
    ASSERT_TRUE(sink.waitForBand(4));
    radio.setVfo('B');
    ASSERT_TRUE(sink.waitForFrequency(21'050'000));
    ASSERT_TRUE(sink.waitForBand(6));
    // The extra polls repeat unchanged values, so any duplicate message would show up in the lists
    // below.
    std::this_thread::sleep_for(150ms);   // a few more polls with nothing new

    EXPECT_EQ(sink.bands(), (std::vector<int>{2, 4, 6}));
    // Each band change carries the frequency that made it.
    const auto bandEvents = sink.all<BandFromRig>();
    ASSERT_EQ(bandEvents.size(), 3u);
    EXPECT_EQ(bandEvents[0].hz, 7'012'340);
    EXPECT_EQ(bandEvents[1].hz, 14'025'000);
    EXPECT_EQ(bandEvents[2].hz, 21'050'000);
    auto modes = sink.modes();
    ASSERT_FALSE(modes.empty());
    // The first mode message is 1, posted for the change to USB.
    EXPECT_EQ(modes.front(), 1);
    // After the switch the view's current line shows VFO B's frequency.
    EXPECT_NE(session.view().current.find("21.050.00"), std::string::npos) << session.view().current;
}

INSTANTIATE_TEST_SUITE_P(, RigFamilies,
                         ::testing::Values(FamilyCase{"Kenwood", 12}, FamilyCase{"FT1000MP", 2},
                                           FamilyCase{"FT920", 3}, FamilyCase{"FT100", 6},
                                           FamilyCase{"FT817", 7}, FamilyCase{"IC910", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// What each operation puts on the line, byte for byte.
struct OperationCase {
    const char* name;
    int model;
    std::function<void(RigSession&)> operation;
    std::string expected;
};

void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

class RigOperations : public RigSessionTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(RigOperations, PutTheExactBytesOnTheLine)
{
    const auto& c = GetParam();
    SimulatedRadio radio(c.model);
    open(radio, c.model);
    // Waiting for the first reading makes sure startup and the first poll are done; clearReceived
    // then drops their bytes, and later poll bytes may still arrive around the expected ones.
    ASSERT_TRUE(sink.waitForFrequency(7'012'340));
    radio.clearReceived();
    c.operation(session);
    EXPECT_TRUE(radio.waitForBytes(c.expected, 2s)) << c.name;
}

const auto kFf = 0xFF;
const OperationCase kOperations[] = {
    {"KenwoodBand", 12, [](RigSession& s) { s.setBand(4); }, "FA00014000000;MD3;"},
    {"KenwoodMode", 12, [](RigSession& s) { s.setMode(2, 1); }, "MD1;"},
    {"KenwoodTune", 12, [](RigSession& s) { s.tuneTo(21'050'000, kRigUsb); }, "FA00021050000;MD2;"},
    {"KenwoodVfoB", 12, [](RigSession& s) { s.selectVfoB(); }, "FR1;"},
    {"KenwoodPtt", 12, [](RigSession& s) { s.setPtt(true); s.setPtt(false); }, "TX;RX;"},
    {"KenwoodDirect", 12, [](RigSession& s) { s.sendDirectCommand("KFA"); s.sendDirectCommand("KFA;"); }, "FA;FA;;"},
    {"KenwoodDirectVfo", 12, [](RigSession& s) { s.sendDirectCommand("VB"); }, "FR1;"},
    {"KenwoodKeyer", 17, [](RigSession& s) { s.setKeyerSpeed(30); s.sendKeyerText("CQ"); },
     "KS030;KY CQ" + std::string(22, ' ') + ";"},
    {"DirectYaesuBlock", 12, [](RigSession& s) { s.sendDirectCommand("Y00000000fa"); },
     bytes({0, 0, 0, 0, 0xFA})},
    {"DirectLowerY", 12, [](RigSession& s) { s.sendDirectCommand("y0000000001"); }, "0000000001"},
    {"DirectOddIcom", 12, [](RigSession& s) { s.sendDirectCommand("I070"); }, "070"},
    {"Ft1000mpBand", 2, [](RigSession& s) { s.setBand(4); },
     bytes({0x00, 0x00, 0x40, 0x01, 0x0A, kFf, kFf, kFf, 0x02, 0x0C})},
    {"Ft1000mpTune", 2, [](RigSession& s) { s.tuneTo(21'050'000, kRigUsb); },
     bytes({0x00, 0x50, 0x10, 0x02, 0x0A, kFf, kFf, kFf, 0x01, 0x0C})},
    {"Ft1000mpMode", 2, [](RigSession& s) { s.setMode(2, 1); }, bytes({kFf, kFf, kFf, 0x00, 0x0C})},
    {"Ft1000mpVfoB", 2, [](RigSession& s) { s.selectVfoB(); }, bytes({kFf, kFf, kFf, 0x01, 0x05})},
    {"Ft1000mpPtt", 2, [](RigSession& s) { s.setPtt(true); }, bytes({kFf, kFf, kFf, 0x01, 0x0F})},
    {"Ft100Mode", 6, [](RigSession& s) { s.setMode(2, 0); }, bytes({kFf, kFf, kFf, 0x02, 0x0C})},
    {"Ft100Ptt", 6, [](RigSession& s) { s.setPtt(false); }, bytes({0x00, kFf, kFf, kFf, 0x0F})},
    {"Ft817Band", 7, [](RigSession& s) { s.setBand(4); },
     bytes({0x01, 0x40, 0x00, 0x00, 0x01, 0x02, kFf, kFf, kFf, 0x07})},
    {"Ft817Vfo", 7, [](RigSession& s) { s.selectVfoB(); }, bytes({kFf, kFf, kFf, kFf, 0x81})},
    {"Ft817Ptt", 7, [](RigSession& s) { s.setPtt(true); }, bytes({kFf, kFf, kFf, kFf, 0x08})},
    {"Ic910Tune", 20, [](RigSession& s) { s.tuneTo(432'100'000, kRigUsb); },
     bytes({0xFE, 0xFE, 0x60, 0xE0, 0x06, 0x01, 0xFD, 0xFE, 0xFE, 0x60, 0xE0, 0x05, 0x00, 0x00, 0x10, 0x32, 0x04, 0xFD})},
    {"Ic910Mode", 20, [](RigSession& s) { s.setMode(10, 2); }, bytes({0xFE, 0xFE, 0x60, 0xE0, 0x06, 0x05, 0xFD})},
    {"Ic910Direct", 20, [](RigSession& s) { s.sendDirectCommand("I0700"); },
     bytes({0xFE, 0xFE, 0x60, 0xE0, 0x07, 0x00, 0xFD})},
};

INSTANTIATE_TEST_SUITE_P(, RigOperations, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigSessionTest, Ic910VfoSequenceKeepsItsPausesOffTheCaller)
{
    // The IC-910 (model 20) VFO sequence carries pauses that must be spent off the calling thread.
    SimulatedRadio radio(20);
    open(radio, 20);
    ASSERT_TRUE(sink.waitForFrequency(7'012'340));
    radio.clearReceived();
    session.selectVfoB();
    const std::string last = bytes({0xFE, 0xFE, 0x60, 0xE0, 0x07, 0x01, 0xFD});
    // The call returned before the 100 ms pauses could have passed.
    EXPECT_EQ(radio.received().find(bytes({0xFE, 0xFE, 0x60, 0xE0, 0x04, 0xFD, 0xFE})), std::string::npos);
    EXPECT_TRUE(radio.waitForBytes(last, 2s));
    // The state is 'B' once the last frame of the sequence has arrived.
    EXPECT_EQ(session.view().vfoState, 'B');
    // After the VFO frame, both a 04 and a 03 query must follow, so the session asks for mode and
    // frequency again.
    EXPECT_TRUE(radio.waitFor([](const std::string& got) {
        auto at = got.find(bytes({0x07, 0x01, 0xFD}));
        return at != std::string::npos && got.find(bytes({0x04, 0xFD}), at) != std::string::npos &&
               got.find(bytes({0x03, 0xFD}), at) != std::string::npos;
    }, 2s));
}

TEST_F(RigSessionTest, RigPttOffSendsNoPttCommand)
{
    SimulatedRadio radio(12);
    RigConfig config;
    // With rigPtt off, setPtt sends nothing; the later ID command arrives in queue order, so once
    // ID; is seen a TX; would already have shown.
    config.rigPtt = false;
    open(radio, 12, config);
    session.setPtt(true);
    session.sendDirectCommand("KID");
    ASSERT_TRUE(radio.waitForBytes("ID;", 2s));
    EXPECT_EQ(radio.received().find("TX;"), std::string::npos);
}

TEST_F(RigSessionTest, BadHexCommandsAreRefusedWithTheirText)
{
    SimulatedRadio radio(2);
    open(radio, 2);
    radio.clearReceived();
    session.sendDirectCommand("Y00000000FG");
    session.sendDirectCommand("I07ZZ");
    std::lock_guard lock(messagesMutex);
    // Messages are read at once without waiting, so each refusal is reported before
    // sendDirectCommand returns; the text quotes the command without its leading letter.
    EXPECT_EQ(messages, (std::vector<std::string>{"コマンド00000000FGは解釈できません。", "コマンド07ZZは解釈できません。"}));
}

// The FT-817 and FT-857 used to take whatever had arrived and lost replies that
// came in two pieces.
TEST_F(RigSessionTest, CompactReplySplitInTwoReadsIsStillRead)
{
    // Each model gets its own radio, sink and session, so nothing carries from the first model to
    // the second.
    for (int model : {7, 8}) {
        sim::RadioOptions options;
        options.splitReplies = true;
        SimulatedRadio radio(model, options);
        radio.setFrequency('A', 50'150'000);
        QueueSink localSink;
        RigSession local(localSink);
        local.setPollInterval(80ms);
        local.start({model, radio.devicePath(), 4800, true, false});
        ASSERT_TRUE(local.waitUntilOpen(2s));
        EXPECT_TRUE(localSink.waitForFrequency(50'150'000)) << model;
    }
}

TEST_F(RigSessionTest, RecoversFromNoiseAndHalfAnswers)
{
    SimulatedRadio radio(12);
    open(radio, 12);
    ASSERT_TRUE(sink.waitForFrequency(7'012'340));
    // 3000 DEL bytes, two cut-short answers and 50 NULs arrive before the real change; the new
    // frequency must still come through.
    radio.sendRaw(std::string(3000, '\x7F') + "IF0000;FA;" + std::string(50, '\0'));
    radio.setFrequency('A', 3'525'000);
    EXPECT_TRUE(sink.waitForFrequency(3'525'000));

    SimulatedRadio icom(20, {true, true});   // echo and collisions
    QueueSink icomSink;
    RigSession icomSession(icomSink);
    icomSession.setPollInterval(40ms);
    // The Icom session runs at 1200 baud against a radio that echoes and collides.
    icomSession.start({20, icom.devicePath(), 1200, true, false});
    ASSERT_TRUE(icomSession.waitUntilOpen(2s));
    icom.sendRaw(std::string(600, '\x42'));
    icom.setFrequency('A', 144'250'000);
    EXPECT_TRUE(icomSink.waitForFrequency(144'250'000));
}

TEST_F(RigSessionTest, StopReturnsQuicklyWhetherSilentOrMidReplyAndLeavesNoThread)
{
    // Counted before any session starts, so threads left by either loop pass show up at the end.
    const int before = threadCount();
    for (bool midReply : {false, true}) {
        SimulatedRadio radio(2);
        radio.setSilent(true);
        QueueSink localSink;
        {
            // The inner scope destroys the session before the next pass begins.
            RigSession local(localSink);
            local.start({2, radio.devicePath(), 4800, true, false});
            ASSERT_TRUE(local.waitUntilOpen(2s));
            if (midReply)
                radio.sendRaw(std::string(20, '\x01'));   // half of a 38-byte reply
            std::this_thread::sleep_for(60ms);
            auto t0 = std::chrono::steady_clock::now();
            local.stop();
            // stop() must return within 200 ms whether the line is silent or a reply is half
            // received.
            EXPECT_LT(std::chrono::steady_clock::now() - t0, 200ms);
            EXPECT_FALSE(local.view().running);
        }
    }
    EXPECT_EQ(threadCount(), before);
}

TEST_F(RigSessionTest, PulledCableGivesOneMessageAndChoosingThePortAgainReconnects)
{
    // Held by pointer so the radio can be torn down mid-test: hangUp, then reset, closes the line
    // under the session.
    auto radio = std::make_unique<SimulatedRadio>(12);
    open(*radio, 12);
    ASSERT_TRUE(sink.waitForFrequency(7'012'340));
    radio->hangUp();
    radio.reset();
    // Waits up to 1 s, in 5 ms steps, for the session to stop on its own.
    for (int i = 0; i < 200 && session.view().running; ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(session.view().running);
    // The extra wait gives a second status message the time to appear, so exactly one is counted.
    std::this_thread::sleep_for(100ms);
    auto texts = sink.all<StatusText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(session.view().status.find(RigSession::kPortLost), std::string::npos);

    SimulatedRadio again(12);
    again.setFrequency('A', 28'500'000);
    // The same session object reopens on the new radio's port.
    open(again, 12);
    EXPECT_TRUE(sink.waitForFrequency(28'500'000));
}

TEST_F(RigSessionTest, APortThatCannotBeOpenedSaysWhy)
{
    // With a missing device, waitUntilOpen returns false after its timeout; rfind at position 0
    // checks that the status starts with the path and the message.
    session.start({12, "/dev/hanto-missing", 4800, true, false});
    EXPECT_FALSE(session.waitUntilOpen(2s));
    const auto v = session.view();
    EXPECT_EQ(v.status.rfind("/dev/hanto-missing: 指定のポートを開けません。", 0), 0u) << v.status;
    EXPECT_FALSE(v.running);
    // No line is open, so setBand only updates band memory, which the VFO A text shows.
    session.setBand(3);   // goes nowhere, shows the band memory
    EXPECT_EQ(session.view().vfoA, "10.000.00 CW");
}

TEST_F(RigSessionTest, WithoutAPortTheDisplaysFollowTheConsole)
{
    const int before = threadCount();
    // "COM0" starts no thread; the displays then follow the calls alone.
    session.start({12, "COM0", 4800, true, false});
    EXPECT_EQ(threadCount(), before);
    session.setBand(2);
    EXPECT_EQ(session.view().vfoA, "7.000.00 CW");
    session.setMode(2, 1);
    EXPECT_EQ(session.view().vfoA, "7.000.00 SSB");
    // setMode(2, 1) stores mode 1 in band 2's memory for VFO index 0 and posts no frequency.
    EXPECT_EQ(session.bandMemory(2, 0).mode, 1);
    EXPECT_TRUE(sink.frequencies().empty());
}

TEST_F(RigSessionTest, RigLogKeepsAnswersAndCommandsWithTheTime)
{
    test::TempDir dir;
    // The log file is chosen before the session opens, so the opening "Set rig" line is captured
    // too.
    session.setRigLogFile(dir / "1203094512r.log");
    SimulatedRadio radio(12);
    RigConfig config;
    config.rigLog = true;
    open(radio, 12, config);
    ASSERT_TRUE(sink.waitForFrequency(7'012'340));
    // The tab inside the command appears as a space in the log.
    session.sendDirectCommand("KFA\tx");
    session.stop();
    std::string log = test::TempDir::read(dir / "1203094512r.log");
    EXPECT_NE(log.find("Set rig TS-850\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" IF00007012340"), std::string::npos);
    EXPECT_NE(log.find(" KFA x\n"), std::string::npos);
    // Log lines carry no CR, and the line starts with a time whose third character is ':'.
    EXPECT_EQ(log.find('\r'), std::string::npos);
    EXPECT_EQ(log[2], ':');
}

TEST_F(RigSessionTest, ReadingsOfTheOtherVfoAndOutsideTheBandsPostNothing)
{
    SimulatedRadio radio(2);
    // VFO A sits at 1,899 kHz, below the lowest band, and VFO B is not the selected VFO; the loop
    // waits up to 1 s for VFO B's display.
    radio.setFrequency('A', 1'899'000);
    radio.setFrequency('B', 3'510'000);
    open(radio, 2);
    for (int i = 0; i < 100 && session.view().vfoB.find("3.510.00") == std::string::npos; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(session.view().vfoA, "1.899.00 CW");
    EXPECT_EQ(session.view().vfoB, "3.510.00 CW");
    // VFO B's reading still updates band 1's memory for index 1, yet neither VFO posts a frequency
    // or band.
    EXPECT_DOUBLE_EQ(session.bandMemory(1, 1).khz, 3510.0);
    EXPECT_TRUE(sink.frequencies().empty());
    EXPECT_TRUE(sink.bands().empty());
}

} // namespace
} // namespace hanto
