// "10) レート" as the core keeps it: fed record by record, its texts at a given
// time, the chart's hours, and the redraw marker a view watches.
#include "contest/RateWindow.h"
#include "QsoFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hanto::test {
namespace {

constexpr int k7 = 2, k14 = 4, k21 = 6;

// Stored time of a wall-clock moment on 2 and 3 November 2024.
std::int64_t at(int day, int hour, int minute, int second = 0)
{
    return secondsFromCalendar(2024, 11, day, hour, minute, second);
}

// A busy first hour, three QSOs in the second, nothing from 23:00, two after
// midnight. The figures at 22:30 by hand:
//   last 10 minutes (22:20:00 excluded .. 22:30]: 22:25, 22:29       -> 12/h
//   last 60 minutes (21:30:00 excluded .. 22:30]: 21:55 .. 22:29 = 4  -> 4/h
//   best 60 minutes: 21:00 .. 21:55 holds five (21:30 .. 22:29 too, later)
//   22 o'clock: three QSOs, each a new multiplier on its band
//   in all: 7 MHz 10 11 12 13 14, 14 MHz 10 12, 21 MHz 10 = 8 multipliers
struct Scripted {
    std::int64_t time;
    int band;
    const char* op;
    const char* multi;
};
const std::vector<Scripted> kLog = {
    {at(2, 21, 0), k7, "JA1AAA", "10"},   {at(2, 21, 5), k7, "JA1AAA", "11"},
    {at(2, 21, 10), k14, "JA1BBB", "10"}, {at(2, 21, 30), k7, "JA1BBB", "10"},
    {at(2, 21, 55), k14, "JA1BBB", "12"}, {at(2, 22, 20), k7, "JA1AAA", "12"},
    {at(2, 22, 25), k7, "JA1AAA", "13"},  {at(2, 22, 29), k21, "JA1BBB", "10"},
    {at(3, 0, 5), k7, "JA1AAA", "14"},    {at(3, 0, 10), k7, "JA1AAA", "11"},
};

class RateWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& s : kLog) {
            records.push_back(makeQso({.band = s.band, .multi1 = s.multi, .time = s.time, .op = s.op}));
            window.added(*records.back());
        }
    }
    std::vector<std::unique_ptr<CQso>> records;
    RateWindow window;
};

TEST_F(RateWindowTest, FiguresAndTextsAtAGivenTime)
{
    window.refresh(at(2, 22, 30));
    const auto& f = window.figures();
    EXPECT_EQ(f.rateTenMinutes, 12);
    EXPECT_EQ(f.rateSixtyMinutes, 4);
    EXPECT_EQ(f.best.qsos, 5);
    EXPECT_EQ(f.best.start, at(2, 21, 0));
    EXPECT_EQ(f.hourStart, at(2, 22, 0));
    EXPECT_EQ(f.currentHour, (RateModel::HourFigures{3, 3}));
    EXPECT_EQ(f.qsos, 10);
    EXPECT_EQ(f.multipliers, 8);
    EXPECT_EQ(window.rows(), (std::vector<std::string>{
                                 "10分レート\t12 局/時",
                                 "60分レート\t4 局/時",
                                 "最高の60分\t5 局  11/02 21:00〜21:55",
                                 "22時台 (JST)\t3 局  3 マルチ",
                                 "合計\t10 局  8 マルチ",
                             }));
    // After midnight in a quiet stretch the rates fall to nothing.
    window.refresh(at(3, 0, 40));
    EXPECT_EQ(window.rows()[0], "10分レート\t0 局/時");
    EXPECT_EQ(window.rows()[1], "60分レート\t2 局/時");
    EXPECT_EQ(window.rows()[3], "0時台 (JST)\t2 局  1 マルチ");
}

TEST_F(RateWindowTest, EditsAndDeletesOfRecordsMoveTheFigures)
{
    // 22:20 moved back to 21:20: the first hour holds six now.
    CQso& moved = *records[5];
    moved.time = at(2, 21, 20);
    window.changed(moved);
    window.refresh(at(2, 22, 30));
    EXPECT_EQ(window.figures().best.qsos, 6);
    EXPECT_EQ(window.figures().rateSixtyMinutes, 3);
    EXPECT_EQ(window.figures().currentHour, (RateModel::HourFigures{2, 2}));
    EXPECT_EQ(window.figures().qsos, 10);

    // The first 7 MHz "10" moved to 14 MHz: 21:00 gains 14 MHz "10" from 21:10,
    // 21:30 gains 7 MHz "10"; the total stays.
    CQso& first = *records[0];
    first.band = k14;
    window.changed(first);
    window.refresh(at(2, 22, 30));
    EXPECT_EQ(window.figures().multipliers, 8);
    const auto gained = window.model().gained();
    ASSERT_FALSE(gained.empty());
    EXPECT_EQ(gained[0].band, k14);
    EXPECT_EQ(gained[0].time, at(2, 21, 0));

    // 22:29 on 21 MHz deleted: one QSO and one multiplier fewer.
    window.removed(*records[7]);
    window.refresh(at(2, 22, 30));
    EXPECT_EQ(window.figures().rateTenMinutes, 6);
    EXPECT_EQ(window.figures().multipliers, 7);
    EXPECT_EQ(window.figures().qsos, 9);
    // Removing it again, or a record never seen, changes nothing.
    window.removed(*records[7]);
    CQso stranger;
    window.removed(stranger);
    window.refresh(at(2, 22, 30));
    EXPECT_EQ(window.figures().qsos, 9);

    // A record whose band is no band leaves the figures until it has one again.
    CQso& last = *records[9];
    last.band = -1;
    window.changed(last);
    window.refresh(at(3, 0, 30));
    EXPECT_EQ(window.figures().qsos, 8);
    last.band = k7;
    window.changed(last);
    window.refresh(at(3, 0, 30));
    EXPECT_EQ(window.figures().qsos, 9);

    window.clear();
    window.refresh(at(3, 0, 30));
    EXPECT_EQ(window.figures(), RateWindow::Figures{.hourStart = at(3, 0, 0)});
    EXPECT_EQ(window.rows()[2], "最高の60分\t-");
    EXPECT_TRUE(window.chart().empty());
}

TEST_F(RateWindowTest, TheChartRunsOverEmptyHoursAndMidnight)
{
    window.refresh(at(3, 0, 30));
    RateChart chart = window.chart();
    ASSERT_EQ(chart.hours.size(), 4u);   // 21, 22, 23 (empty), 0
    const int qsos[] = {5, 3, 0, 2};
    const int cumulative[] = {4, 7, 7, 8};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(chart.hours[i].start, at(2, 21, 0) + static_cast<std::int64_t>(i) * 3600) << i;
        EXPECT_EQ(chart.hours[i].totalQsos(), qsos[i]) << i;
        EXPECT_EQ(chart.hours[i].cumulativeMultipliers, cumulative[i]) << i;
    }
    EXPECT_EQ(chart.hours[0].qsos[k7], 3);
    EXPECT_EQ(chart.hours[0].qsos[k14], 2);
    EXPECT_EQ(chart.bands, (std::vector<int>{k7, k14, k21}));
    EXPECT_EQ(chart.maxHourQsos, 5);
    EXPECT_EQ(chart.totalQsos, 10);
    EXPECT_EQ(chart.totalMultipliers, 8);
    EXPECT_FALSE(chart.utc);
    // Two operators: a multi-operator station.
    ASSERT_EQ(chart.operators.size(), 2u);
    EXPECT_EQ(chart.operators[0].name, "JA1AAA");
    EXPECT_EQ(chart.operators[0].qsos, 6);
    EXPECT_EQ(window.operatorRows(), (std::vector<std::string>{"JA1AAA\t6\t5", "JA1BBB\t4\t3"}));

    // A contest still on: the quiet hours up to now are drawn empty.
    window.refresh(at(3, 3, 15));
    chart = window.chart();
    ASSERT_EQ(chart.hours.size(), 7u);
    EXPECT_EQ(chart.hours.back().start, at(3, 3, 0));
    EXPECT_EQ(chart.hours.back().totalQsos(), 0);
    EXPECT_EQ(chart.hours.back().cumulativeMultipliers, 8);
    EXPECT_EQ(chart.hours.back().cumulativeQsos, 10);
    // Long after the last QSO the contest is over: its own hours only.
    window.refresh(at(3, 0, 10) + RateWindow::kContestGap + 3600);
    EXPECT_EQ(window.chart().hours.size(), 4u);
}

TEST_F(RateWindowTest, AFinishedContestIsToldWithoutTheClock)
{
    // Three hours with QSOs (21, 22, 0; 23 was silent): ten QSOs, 3 an hour.
    EXPECT_EQ(window.contestRows(), (std::vector<std::string>{
                                        "最高の60分\t5 局  11/02 21:00〜21:55",
                                        "運用時間\t3 時間  平均 3 局/時",
                                        "合計\t10 局  8 マルチ",
                                    }));
    EXPECT_EQ(window.periodText(), "2024/11/02 21:00 〜 11/03 00:10 JST");
    window.clear();
    EXPECT_EQ(window.contestRows(), std::vector<std::string>{"合計\t0 局  0 マルチ"});
    EXPECT_EQ(window.periodText(), "");
}

TEST(RateWindow, OneOperatorShowsNoOperatorRowsAndUtcIsNamed)
{
    RateWindow window;
    std::vector<std::unique_ptr<CQso>> records;
    for (int minute : {0, 1, 2})
        records.push_back(makeQso({.time = at(2, 12, minute), .op = "JA1AAA"}));
    for (const auto& r : records)
        window.added(*r);
    window.setUtc(true);
    window.refresh(at(2, 12, 5));
    EXPECT_TRUE(window.operatorRows().empty());
    EXPECT_TRUE(window.chart().operators.empty());
    EXPECT_TRUE(window.chart().utc);
    EXPECT_EQ(window.rows()[3], "12時台 (UTC)\t3 局  1 マルチ");
    // The log's time: UTC as it is for a UTC log, nine hours on for Japan time.
    EXPECT_EQ(RateWindow::logTime(1000, true), 1000);
    EXPECT_EQ(RateWindow::logTime(1000, false), 1000 + 9 * 3600);
}

TEST(RateWindow, ALogOverMoreThanAMonthDrawsOnlyItsBusyHours)
{
    RateWindow window;
    auto early = makeQso({.time = at(2, 12, 0)});
    auto late = makeQso({.time = at(2, 12, 0) + 40 * 24 * 3600});
    window.added(*early);
    window.added(*late);
    window.refresh(late->time + 60);
    EXPECT_EQ(window.chart().hours.size(), 2u);
}

TEST(RateWindow, TheRevisionChangesOnlyWithWhatIsShown)
{
    RateWindow window;
    auto q = makeQso({.time = at(2, 12, 0)});
    window.refresh(at(2, 12, 0));
    const auto start = window.revision();
    window.refresh(at(2, 12, 0));
    EXPECT_EQ(window.revision(), start);   // the clock ticked, nothing to draw
    window.added(*q);
    EXPECT_NE(window.revision(), start);
    auto r = window.revision();
    window.refresh(at(2, 12, 0));
    EXPECT_NE(window.revision(), r);   // the texts changed
    r = window.revision();
    window.refresh(at(2, 12, 0) + 30);
    EXPECT_EQ(window.revision(), r);
    window.refresh(at(2, 12, 10) + 1);   // the QSO left the 10-minute rate
    EXPECT_NE(window.revision(), r);
}

TEST(RateWindow, PictureNamesBesideTheLog)
{
    EXPECT_EQ(pictureNameBeside("/logs/ALLJA.zlo", "_rate"), "/logs/ALLJA_rate.png");
    EXPECT_EQ(pictureNameBeside("/logs/ALLJA", "_summary"), "/logs/ALLJA_summary.png");
    EXPECT_EQ(pictureNameBeside("", "_rate"), "rate.png");
}

} // namespace
} // namespace hanto::test
