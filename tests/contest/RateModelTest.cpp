/*
 * Tests RateModel, which keeps one RateQso (time, band, CW flag, operator, multiplier text) per
 * caller-chosen id and derives from them the trailing rates, the best sixty-minute stretch, rows
 * per clock hour with running totals, per-band and per-operator counts and the list of gained
 * multipliers. A multiplier is a band and multiplier-text pair, gained by its earliest QSO. The
 * fixture feeds ten scripted QSOs through add. Later tests edit them with change and remove and
 * check that every figure follows. The last test requires the running figures after random edits
 * to equal those of a model built fresh from the surviving QSOs.
 */
#include "contest/RateModel.h"
#include "log/CQso.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace hanto {
namespace {

// Band codes index the per-band arrays, such as Hour::qsos and bandQsos().
constexpr int k7 = 2, k14 = 4, k21 = 6;

// Stored time of a wall-clock moment on 2 and 3 November 2024.
std::int64_t at(int day, int hour, int minute, int second = 0)
{
    // Every expected time goes through the same conversion as the logged times, so the tests rely
    // only on differences between them.
    return secondsFromCalendar(2024, 11, day, hour, minute, second);
}

// cw defaults to true, so only QSOs 2 and 5 in kLog are not CW.
struct Scripted {
    RateModel::Id id;
    std::int64_t time;
    int band;
    const char* op;
    const char* multi;
    bool cw = true;
};

// The log of the figures below: a busy first hour, a quieter second one, an
// hour with nothing, and two QSOs after midnight.
const std::vector<Scripted> kLog = {
    {1, at(2, 21, 0), k7, "JA1AAA", "10"},
    {2, at(2, 21, 5), k7, "JA1AAA", "11", false},
    {3, at(2, 21, 10), k14, "JA1BBB", "10"},
    {4, at(2, 21, 30), k7, "JA1BBB", "10"},
    {5, at(2, 21, 55), k14, "JA1BBB", "12", false},
    {6, at(2, 22, 20), k7, "JA1AAA", "12"},
    {7, at(2, 22, 25), k7, "JA1AAA", "13"},
    {8, at(2, 22, 29), k21, "JA1BBB", "10"},
    {9, at(3, 0, 5), k7, "JA1AAA", "14"},
    {10, at(3, 0, 10), k7, "JA1AAA", "11"},
};

RateQso rateQso(const Scripted& s)
{
    // RateQso is built positionally in the order time, band, cw, op, multi; the braced
    // initializers further down rely on that same order.
    return RateQso{s.time, s.band, s.cw, s.op, s.multi};
}

class RateModelTest : public ::testing::Test {
protected:
    RateModel model;

    void SetUp() override
    {
        for (const auto& s : kLog)
            model.add(s.id, rateQso(s));
    }
    // Relies on kLog holding ids 1 to 10 in order.
    RateQso scripted(RateModel::Id id) const { return rateQso(kLog[id - 1]); }
};

TEST_F(RateModelTest, RatesOverTheLastTenAndSixtyMinutes)
{
    struct Case {
        std::int64_t now;
        int rate10, rate60;
    };
    // Each window is (now - minutes, now], scaled to an hour. At 22:29 the ten minutes (22:19,
    // 22:29] hold three QSOs, 3 × 6 = 18, and the hour (21:29, 22:29] holds five.
    const Case cases[] = {
        // (22:20, 22:30] holds 22:25 and 22:29; (21:30, 22:30] adds 21:55 and 22:20.
        {at(2, 22, 30), 12, 4},
        {at(2, 22, 29), 18, 5},   // 22:20 inside the ten minutes, 21:30 inside the hour
        {at(2, 21, 0), 6, 1},     // a QSO at "now" counts
        {at(2, 20, 59), 0, 0},    // before the first QSO
        {at(2, 23, 40), 0, 0},    // the empty hour
        {at(3, 0, 12), 12, 2},    // across midnight
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model.ratePerHour(c.now, 10), c.rate10) << c.now;
        EXPECT_EQ(model.ratePerHour(c.now, 60), c.rate60) << c.now;
    }
}

TEST_F(RateModelTest, BestHourSlidesOverQsoTimes)
{
    // [21:00, 22:00) and [21:30, 22:30) both hold five; the earlier one stands.
    EXPECT_EQ(model.bestStretch(), (RateModel::Stretch{5, at(2, 21, 0), at(2, 21, 55)}));
    // Without 21:00 the later window is the best.
    model.remove(1);
    // After QSO 1 goes, [21:05, 22:05) holds only four, so [21:30, 22:30) with five wins. The
    // stretch ends at its last QSO, 22:29.
    EXPECT_EQ(model.bestStretch(), (RateModel::Stretch{5, at(2, 21, 30), at(2, 22, 29)}));
    // A new QSO at 22:00 makes [21:30, 22:30) six.
    model.add(11, {at(2, 22, 0), k7, false, "JA1AAA", ""});
    EXPECT_EQ(model.bestStretch(), (RateModel::Stretch{6, at(2, 21, 30), at(2, 22, 29)}));
}

TEST_F(RateModelTest, HoursIncludeTheEmptyHourAndCrossMidnight)
{
    // Cumulative multipliers: 21 o'clock gains 7 MHz 10 and 11 and 14 MHz 10 and 12, so 4. 22
    // o'clock gains 7 MHz 12 and 13 and 21 MHz 10, so 7. 0 o'clock gains only 7 MHz 14, since 11
    // is already worked, so 8.
    const auto rows = model.hours();
    ASSERT_EQ(rows.size(), 4u);
    struct Expected {
        std::int64_t start;
        int q7, q14, q21, cw, m7, m14, m21, cumQ, cumM;
    };
    const Expected expected[] = {
        {at(2, 21, 0), 3, 2, 0, 3, 2, 2, 0, 5, 4},
        {at(2, 22, 0), 2, 0, 1, 3, 2, 0, 1, 8, 7},
        {at(2, 23, 0), 0, 0, 0, 0, 0, 0, 0, 8, 7},
        {at(3, 0, 0), 2, 0, 0, 2, 1, 0, 0, 10, 8},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        const auto& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.start, e.start);
        EXPECT_EQ(r.qsos[k7], e.q7);
        EXPECT_EQ(r.qsos[k14], e.q14);
        EXPECT_EQ(r.qsos[k21], e.q21);
        EXPECT_EQ(r.totalCw(), e.cw);
        EXPECT_EQ(r.multipliers[k7], e.m7);
        EXPECT_EQ(r.multipliers[k14], e.m14);
        EXPECT_EQ(r.multipliers[k21], e.m21);
        EXPECT_EQ(r.cumulativeQsos, e.cumQ);
        EXPECT_EQ(r.cumulativeMultipliers, e.cumM);
    }
    // Without empty hours the 23 o'clock row is dropped, but the running totals still count every
    // earlier QSO.
    const auto busy = model.hours(false);
    ASSERT_EQ(busy.size(), 3u);
    EXPECT_EQ(busy[2].start, at(3, 0, 0));
    EXPECT_EQ(busy[2].cumulativeMultipliers, 8);
}

TEST_F(RateModelTest, CurrentHourAndTotals)
{
    // HourFigures is {QSOs, multipliers gained} in the clock hour holding the given time. 23:59:59
    // lies in the empty hour.
    EXPECT_EQ(model.currentHour(at(2, 22, 30)), (RateModel::HourFigures{3, 3}));
    EXPECT_EQ(model.currentHour(at(2, 23, 59, 59)), (RateModel::HourFigures{0, 0}));
    EXPECT_EQ(model.currentHour(at(3, 0, 0)), (RateModel::HourFigures{2, 1}));
    EXPECT_EQ(model.size(), 10u);
    EXPECT_EQ(model.totalMultipliers(), 8);
    // On 7 MHz there are QSOs 1, 2, 4, 6, 7, 9 and 10. On 14 MHz only QSO 3 is CW.
    EXPECT_EQ(model.bandQsos()[k7], 7);
    EXPECT_EQ(model.bandMultipliers()[k7], 5);
    EXPECT_EQ(model.bandCw()[k14], 1);
    EXPECT_EQ(model.firstTime(), at(2, 21, 0));
    EXPECT_EQ(model.lastTime(), at(3, 0, 10));
}

TEST_F(RateModelTest, CountsPerOperator)
{
    const auto ops = model.operators();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].name, "JA1AAA");
    // A multiplier counts for the operator whose QSO gained it.
    EXPECT_EQ(ops[0].qsos, 6);
    EXPECT_EQ(ops[0].cw, 5);
    EXPECT_EQ(ops[0].multipliers, 5);   // 7 MHz 10, 11, 12, 13, 14
    EXPECT_EQ(ops[1].name, "JA1BBB");
    EXPECT_EQ(ops[1].qsos, 4);
    EXPECT_EQ(ops[1].multipliers, 3);   // 14 MHz 10, 12 and 21 MHz 10
    EXPECT_EQ(ops[1].bandQsos[k14], 2);
}

TEST_F(RateModelTest, AnEditMovesTheQsoAndTheMultiplierItGained)
{
    // QSO 4 (JA1BBB, 7 MHz "10") moved to 20:50 now gains 7 MHz "10" from QSO 1.
    RateQso moved = scripted(4);
    moved.time = at(2, 20, 50);
    // QSO 4 now opens a 20 o'clock row, so there are five rows. The 21 o'clock row keeps QSOs 1,
    // 2, 3 and 5, and JA1AAA's count of multipliers drops from 5 to 4.
    model.change(4, moved);
    const auto rows = model.hours();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].start, at(2, 20, 0));
    EXPECT_EQ(rows[0].totalQsos(), 1);
    EXPECT_EQ(rows[0].multipliers[k7], 1);
    EXPECT_EQ(rows[1].totalQsos(), 4);
    EXPECT_EQ(rows[1].multipliers[k7], 1);   // only "11" now
    EXPECT_EQ(model.operators()[0].multipliers, 4);
    EXPECT_EQ(model.operators()[1].multipliers, 4);
    // The old best window lost a QSO: [20:50, 21:50) holds four, the earliest of three.
    EXPECT_EQ(model.bestStretch(), (RateModel::Stretch{4, at(2, 20, 50), at(2, 21, 10)}));
    EXPECT_EQ(model.totalMultipliers(), 8);

    // A band change moves the count and the multiplier to the new band.
    RateQso onFourteen = scripted(7);
    onFourteen.band = k14;
    // QSO 7 takes 7 MHz "13" with it. 14 MHz then holds 10, 12 and 13, and 7 MHz keeps 10, 11, 12
    // and 14.
    model.change(7, onFourteen);
    EXPECT_EQ(model.bandQsos()[k14], 3);
    EXPECT_EQ(model.bandMultipliers()[k14], 3);
    EXPECT_EQ(model.bandMultipliers()[k7], 4);
}

TEST_F(RateModelTest, DeletesChangeTheFigures)
{
    // QSO 2 gained 7 MHz "11"; QSO 10 after midnight holds it now.
    model.remove(2);
    // Without QSO 2, the 21 o'clock hour holds QSOs 1, 3, 4 and 5, gaining 7 MHz 10 and 14 MHz 10
    // and 12. After midnight both 14 and 11 are gained.
    EXPECT_EQ(model.currentHour(at(2, 21, 0)), (RateModel::HourFigures{4, 3}));
    EXPECT_EQ(model.currentHour(at(3, 0, 0)), (RateModel::HourFigures{2, 2}));
    EXPECT_EQ(model.totalMultipliers(), 8);
    EXPECT_EQ(model.ratePerHour(at(2, 21, 59), 60), 4);
    // The last QSO of a multiplier takes it with it.
    model.remove(9);
    // QSO 9 was the only 7 MHz "14".
    EXPECT_EQ(model.totalMultipliers(), 7);
    EXPECT_EQ(model.currentHour(at(3, 0, 0)), (RateModel::HourFigures{1, 1}));
    // Unknown ids change nothing.
    model.remove(99);
    EXPECT_EQ(model.size(), 8u);
    // Removing everything leaves nothing behind.
    for (const auto& s : kLog)
        model.remove(s.id);
    EXPECT_TRUE(model.empty());
    EXPECT_TRUE(model.hours().empty());
    EXPECT_TRUE(model.operators().empty());
    // An empty model reports a value-initialised Stretch.
    EXPECT_EQ(model.bestStretch(), RateModel::Stretch{});
    EXPECT_EQ(model.totalMultipliers(), 0);
}

TEST_F(RateModelTest, GainedMultipliersInTimeOrder)
{
    const auto list = model.gained();
    // Entries are {multiplier, band, time, id}, sorted by time. list[2] is QSO 3 at 21:10.
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0], (RateModel::GainedMultiplier{"10", k7, at(2, 21, 0), 1}));
    EXPECT_EQ(list[2], (RateModel::GainedMultiplier{"10", k14, at(2, 21, 10), 3}));
    EXPECT_EQ(list[7], (RateModel::GainedMultiplier{"14", k7, at(3, 0, 5), 9}));
}

TEST(RateModel, QsosWithoutABandOrATimeAreNotCounted)
{
    RateModel model;
    // A band of -1 or a time of -1 keeps the QSO out of every figure, though the id is still known
    // to change.
    model.add(1, {at(2, 21, 0), -1, false, "", "10"});
    model.add(2, {-1, k7, false, "", "10"});
    EXPECT_TRUE(model.empty());
    // Changed to a real band it counts.
    model.change(1, {at(2, 21, 0), k7, false, "", "10"});
    EXPECT_EQ(model.size(), 1u);
    EXPECT_EQ(model.totalMultipliers(), 1);
}

TEST(RateModel, AUtcLogWorksOnItsStoredTimes)
{
    // A UTC log's stored times are UTC: its hours are UTC hours.
    RateModel model(true);
    EXPECT_STREQ(model.zoneLabel(), "UTC");
    EXPECT_STREQ(RateModel().zoneLabel(), "JST");
    const auto late = secondsFromCalendar(2024, 11, 2, 23, 58, 0);
    const auto early = secondsFromCalendar(2024, 11, 3, 0, 1, 0);
    model.add(1, {late, k7, true, "", "10"});
    model.add(2, {early, k7, true, "", "11"});
    const auto rows = model.hours();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].start, secondsFromCalendar(2024, 11, 3, 0, 0, 0));
    // The window (23:51, 00:01] holds both QSOs, 2 × 6 = 12. They fall in different hours, so the
    // current hour holds one.
    EXPECT_EQ(model.ratePerHour(early, 10), 12);
    EXPECT_EQ(model.currentHour(early), (RateModel::HourFigures{1, 1}));
}

TEST(RateModel, EqualTimesGiveTheMultiplierToTheLowerId)
{
    RateModel model;
    model.add(5, {at(2, 21, 0), k7, true, "B", "10"});
    // The lower id gains the multiplier even though it was added second. The two operators are
    // listed as A, then B.
    model.add(3, {at(2, 21, 0), k7, true, "A", "10"});
    EXPECT_EQ(model.operators()[0].multipliers, 1);
    EXPECT_EQ(model.operators()[1].multipliers, 0);
    EXPECT_EQ(model.bestStretch(), (RateModel::Stretch{2, at(2, 21, 0), at(2, 21, 0)}));
}

TEST(RateModel, RunningFiguresEqualAFreshCountAfterRandomEdits)
{
    // Any sequence of adds, changes and removes ends where counting the
    // surviving QSOs into a new model ends.
    std::mt19937 rng(7);
    RateModel running;
    std::vector<std::optional<RateQso>> alive(200);
    const std::int64_t base = at(2, 21, 0);
    for (int step = 0; step < 3000; ++step) {
        // Ids run from 0 to 199. change both adds an unknown id and replaces a known one, and
        // remove may hit an id that is absent.
        const auto id = rng() % alive.size();
        if (rng() % 4 == 0) {
            running.remove(id);
            alive[id].reset();
            continue;
        }
        // The band code is 0, 2 or 4, the time falls within six hours of base, and there are three
        // operators and eight multiplier texts, so collisions are frequent.
        RateQso q{base + static_cast<std::int64_t>(rng() % (6 * 3600)),
                  static_cast<int>(rng() % 3) * 2, rng() % 2 == 0,
                  std::string(1, static_cast<char>('A' + rng() % 3)),
                  std::to_string(rng() % 8)};
        running.change(id, q);
        alive[id] = q;
    }
    RateModel fresh;
    for (std::size_t id = 0; id < alive.size(); ++id)
        if (alive[id])
            fresh.add(id, *alive[id]);
    EXPECT_EQ(running.size(), fresh.size());
    EXPECT_EQ(running.bestStretch(), fresh.bestStretch());
    EXPECT_EQ(running.operators(), fresh.operators());
    EXPECT_EQ(running.gained(), fresh.gained());
    const auto a = running.hours(), b = fresh.hours();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast compares only the Hour part of each row; cumulativeMultipliers is checked on
        // its own line.
        EXPECT_EQ(static_cast<const RateModel::Hour&>(a[i]), static_cast<const RateModel::Hour&>(b[i]));
        EXPECT_EQ(a[i].cumulativeMultipliers, b[i].cumulativeMultipliers);
    }
}

} // namespace
} // namespace hanto
