// The rate window as the hub keeps it: every QSO logged at the console or
// arriving from the network, every edit and delete here or from the network,
// reaches its figures at once; the clock is the fake Host's; Ctrl+R shows and
// hides it from anywhere without moving the keyboard; its placement is kept.
#include "Station.h"

#include "document/DocumentDialogs.h"
#include "log/CQso.h"

#include <gtest/gtest.h>

namespace hanto::test {
namespace {

constexpr std::int64_t kJst = 9 * 3600;
constexpr int k35 = 1, k7 = 2;

// The stored (Japan) time of a moment on 2 November 2024.
std::int64_t jst(int hour, int minute) { return secondsFromCalendar(2024, 11, 2, hour, minute, 0); }

CQso networkQso(const std::string& call, std::int64_t time, const std::string& number, int band)
{
    return CQso(time, call, 599, "10M", 599, number, number.substr(0, 2), 0, "", 0, band, 0, 2, 1, 2,
                "OP2", "");
}

class RateFeed : public ::testing::Test {
protected:
    RateFeed() : station("[Profile]\nCallsign=JA1ZZZ\n") { station.start(); }

    RateWindow& rates() { return station.frame->rateWindow(); }
    void clockAt(int hour, int minute) { station.host.wallClock = jst(hour, minute) - kJst; }
    // What the window shows after the clock's next tick.
    std::vector<std::string> shown()
    {
        station.host.fireTimer(CMainFrame::kClockTimer);
        return rates().rows();
    }
    void logAtConsole(int hour, int minute, const std::string& call, const std::string& number)
    {
        clockAt(hour, minute);
        station.console().setFieldText(ConsoleField::Callsign, call);
        station.console().setFieldText(ConsoleField::ReceivedNumber, number);
        station.frame->sendMessage(UM_LOG_QSO, 0, 0);
        station.process();
    }
    void netLine(const std::string& line)
    {
        Message m;
        m.id = UM_NET_LINE;
        m.text = line;
        station.frame->sendTextMessage(m);
    }
    std::size_t indexOf(const std::string& call) const
    {
        for (std::size_t i = 0; i < station.doc->count(); ++i)
            if (station.doc->qso(i).callsign == call)
                return i;
        ADD_FAILURE() << call;
        return 0;
    }

    Station station;
};

TEST_F(RateFeed, EveryChangeOfTheLogMovesTheFigures)
{
    // Two QSOs at the console on 3.5 MHz, two from the network on 7 MHz.
    logAtConsole(21, 0, "JA1AAA", "13M");
    const CQso fromNet2 = networkQso("JA2BBB", jst(21, 10), "10H", k7);
    const CQso fromNet3 = networkQso("JA3CCC", jst(21, 20), "10M", k7);
    netLine("3 Q: " + fromNet2.toLine());
    netLine("3 Q: " + fromNet3.toLine());
    logAtConsole(21, 40, "JA4DDD", "11L");
    ASSERT_EQ(station.doc->count(), 4u);
    ASSERT_EQ(station.doc->qso(indexOf("JA4DDD")).band, k35);

    clockAt(21, 45);
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "10分レート\t6 局/時",
                           "60分レート\t4 局/時",
                           "最高の60分\t4 局  11/02 21:00〜21:40",
                           "21時台 (JST)\t4 局  3 マルチ",
                           "合計\t4 局  3 マルチ",
                       }));
    // The console's operator (none) and the network's OP2: a multi-operator station.
    EXPECT_EQ(rates().operatorRows(), (std::vector<std::string>{"(なし)\t2\t2", "OP2\t2\t1"}));

    // An edit from the network moves JA3CCC to 20:50: it gains 7 MHz "10"
    // before JA2BBB, in the hour before.
    CQso edited = fromNet3;
    edited.time = jst(20, 50);
    netLine("3 B: " + fromNet3.toLine());
    netLine("3 A: " + edited.toLine());
    std::vector<std::string> rows = shown();
    EXPECT_EQ(rows[2], "最高の60分\t4 局  11/02 20:50〜21:40");
    EXPECT_EQ(rows[3], "21時台 (JST)\t3 局  2 マルチ");

    // A delete from the network gives JA2BBB its multiplier back.
    netLine("3 D: " + edited.toLine());
    rows = shown();
    EXPECT_EQ(rows[3], "21時台 (JST)\t3 局  3 マルチ");
    EXPECT_EQ(rows[4], "合計\t3 局  3 マルチ");

    // An edit here, in the QSO dialog: JA4DDD back to 21:20 leaves the last
    // ten minutes empty.
    station.host.dialogScript.push_back([](Dialog& d) {
        auto& edit = dynamic_cast<QsoEditDialog&>(d);
        edit.minute = 20;
        return true;
    });
    ASSERT_TRUE(station.doc->editQso(indexOf("JA4DDD")));
    rows = shown();
    EXPECT_EQ(rows[0], "10分レート\t0 局/時");
    EXPECT_EQ(rows[1], "60分レート\t3 局/時");

    // A delete here.
    station.doc->deleteQso(indexOf("JA1AAA"));
    rows = shown();
    EXPECT_EQ(rows[4], "合計\t2 局  2 マルチ");
    EXPECT_EQ(rates().model().size(), 2u);

    // The figures follow the clock alone too: an hour later nothing is recent.
    clockAt(22, 45);
    rows = shown();
    EXPECT_EQ(rows[1], "60分レート\t0 局/時");
    EXPECT_EQ(rows[3], "22時台 (JST)\t0 局  0 マルチ");

    // A new log empties the window.
    station.doc->newLog();
    EXPECT_EQ(shown()[4], "合計\t0 局  0 マルチ");
    EXPECT_TRUE(rates().chart().empty());
}

TEST_F(RateFeed, ALogAttachedIsReadOnceAndAUtcLogCountsInUtc)
{
    logAtConsole(21, 0, "JA1AAA", "13M");
    logAtConsole(21, 5, "JA2BBB", "10M");
    station.frame->setDocument(nullptr);
    clockAt(21, 10);
    EXPECT_EQ(shown()[4], "合計\t0 局  0 マルチ");
    // A QSO added while the frame looks elsewhere is in the log it reads back.
    station.doc->appendQso(std::make_unique<CQso>(networkQso("JA3CCC", jst(21, 7), "11H", k7)));
    station.frame->setDocument(station.doc.get());
    EXPECT_EQ(shown()[4], "合計\t3 局  3 マルチ");
    EXPECT_EQ(shown()[0], "10分レート\t12 局/時");   // 21:00 itself is ten minutes ago

    // The same QSO times read as UTC: now is the machine's UTC time, 12:10,
    // nine hours before the QSOs.
    station.doc->header.utc = true;
    const std::vector<std::string> rows = shown();
    EXPECT_EQ(rows[0], "10分レート\t0 局/時");
    EXPECT_EQ(rows[3], "12時台 (UTC)\t0 局  0 マルチ");
    EXPECT_TRUE(rates().chart().utc);
}

TEST_F(RateFeed, CtrlRShowsAndHidesItWithoutTakingTheKeyboard)
{
    CMainFrame& frame = *station.frame;
    ASSERT_FALSE(frame.window(kWindowRate).visible);   // hidden at the first start
    frame.sendMessage(UM_FOCUS_WINDOW, kWindowConsole, 0);
    station.press(letter('R', false, true));
    EXPECT_TRUE(frame.window(kWindowRate).visible);
    EXPECT_EQ(frame.activeWindow(), kWindowConsole);
    station.press(letter('R', false, true));
    EXPECT_FALSE(frame.window(kWindowRate).visible);
    // Ctrl+Shift+R still steps the received RST down.
    EXPECT_TRUE(station.console().claimsKey(letter('R', true, true)));

    // From another window the same; in the rate window its own key hides it.
    EXPECT_TRUE(frame.assistantKey(kWindowScore, letter('R', false, true)));
    station.process();
    EXPECT_TRUE(frame.window(kWindowRate).visible);
    EXPECT_TRUE(frame.assistantKey(kWindowRate, letter('R', false, true)));
    EXPECT_FALSE(frame.window(kWindowRate).visible);
    // The menu's toggle brings it forward.
    frame.toggleWindow(kWindowRate);
    EXPECT_TRUE(frame.window(kWindowRate).visible);
    EXPECT_EQ(frame.takeActivationRequest(), kWindowRate);
    // Ctrl+H opens its page; Escape goes back to the console.
    EXPECT_TRUE(frame.assistantKey(kWindowRate, letter('H', false, true)));
    station.process();
    EXPECT_EQ(station.host.helpPages.back(), (station.dir / "manual/rate.html").string());
    EXPECT_TRUE(frame.assistantKey(kWindowRate, key(Key::Escape)));
    station.process();
    EXPECT_EQ(frame.activeWindow(), kWindowConsole);
}

TEST(RatePlacement, IsStoredAndRestoredLikeTheOthers)
{
    {
        Station station("[Window]\nRate=100,120,740,520,1\n");
        station.start();
        EXPECT_TRUE(station.frame->window(kWindowRate).visible);
        ASSERT_TRUE(station.frame->window(kWindowRate).geometry);
        EXPECT_EQ(station.frame->window(kWindowRate).geometry->left, 100);
        station.frame->toggleWindow(kWindowRate);
        station.frame->destroy();
        Settings reread(station.dir / "Hanto.ini");
        EXPECT_EQ(reread.getString("Window", "Rate"), "100,120,740,520,0");
    }
}

} // namespace
} // namespace hanto::test
