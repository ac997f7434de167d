#include "contest/Scoring.h"
#include "contest/Tally.h"
#include "FakeHost.h"
#include "TempDir.h"
#include "platform/Settings.h"
#include "document/CHantoDoc.h"
#include "document/DocumentDialogs.h"
#include "QsoFactory.h"

#include <gtest/gtest.h>

#include <random>

namespace hanto {
namespace {

using test::makeQso;
using test::QsoSpec;

constexpr int k7 = 2, k14 = 4, k21 = 6;

class TallyTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FakeHost host;
    Settings settings;
    std::unique_ptr<CHantoDoc> doc;

    void SetUp() override
    {
        std::filesystem::create_directories(dir / "dat");
        dir.write("dat/aja.dat", "10 Tokyo\n11 Kanagawa\n12 Chiba\n101 Soya\n");
        dir.write("dat/zlog.spc", "JA1ABC 10H\nJA2XYZ 20M\n");
        doc = std::make_unique<CHantoDoc>(host, settings, AppPaths(dir.path()));
    }
    Tally& tally() { return doc->tally; }

    // Logs a QSO the way the console does: scored, then appended.
    CQso& log(QsoSpec s, bool dupe = false)
    {
        auto q = makeQso(s);
        scoreQso(doc->rules, tally(), *q, dupe);
        return doc->appendQso(std::move(q));
    }
    std::vector<std::string> problems()
    {
        doc->verifyTally();   // stops a debug build at the first drift
        return doc->checkTallyConsistency();
    }
    const MultiplierEntry& multi(const char* code) { return *tally().multipliers.findEntry(code); }
};

TEST_F(TallyTest, TablesAreLoadedWithTheLog)
{
    EXPECT_EQ(tally().multipliers.size(), 4u);
    EXPECT_EQ(tally().callsigns.size(), 2u);
    EXPECT_EQ(tally().callsigns.findByBaseCall("JA2XYZ")->info, "20M");
    EXPECT_TRUE(tally().bandEnabled[k7]);
    EXPECT_FALSE(tally().bandEnabled[0]);
    // While QSOs are counted a reload is refused and the tables stay.
    log({});
    EXPECT_FALSE(tally().loadTables(dir / "dat/none.dat", dir / "dat/none.spc"));
    EXPECT_EQ(tally().multipliers.size(), 4u);
    doc->loadProfile();
    EXPECT_EQ(tally().multipliers.size(), 4u);
    EXPECT_TRUE(problems().empty());
}

TEST_F(TallyTest, ScoringNewMultipliersPerBand)
{
    CQso& a = log({.call = "JA1AAA", .band = k7, .rcvd = "10H"});
    CQso& b = log({.call = "JA1BBB", .band = k7, .rcvd = "10M"});
    CQso& c = log({.call = "JA1CCC", .band = k14, .rcvd = "10L"});
    CQso& d = log({.call = "JA1DDD", .band = k7, .rcvd = "99H"});   // no such multiplier
    EXPECT_EQ(a.multi1, "10");
    EXPECT_EQ(a.newMulti1, 1);
    EXPECT_EQ(b.newMulti1, 0);
    EXPECT_EQ(c.newMulti1, 1);
    EXPECT_EQ(d.multi1, "99");
    EXPECT_EQ(d.newMulti1, 0);
    EXPECT_EQ(a.points + b.points + c.points + d.points, 4);
    EXPECT_EQ(tally().stats.multipliers[k7], 1);
    EXPECT_EQ(tally().stats.multipliers[k14], 1);
    EXPECT_EQ(tally().stats.multipliers[kSumSlot], 2);
    EXPECT_EQ(multi("10").worked[k7], 2);
    EXPECT_EQ(multi("10").qsos[k7], (std::vector<CQso*>{&a, &b}));
    EXPECT_TRUE(problems().empty());
}

TEST_F(TallyTest, DupesScoreNothingButMayCarryTheFlag)
{
    CQso& a = log({.call = "JA1AAA", .band = k7, .rcvd = "11H"}, true);
    EXPECT_EQ(a.points, 0);
    EXPECT_EQ(a.newMulti1, 1);
    EXPECT_EQ(tally().stats.points[k7], 0);
    EXPECT_EQ(tally().stats.multipliers[k7], 1);
}

TEST_F(TallyTest, DisabledBandScoresNothingButCountsInTheSum)
{
    ASSERT_FALSE(tally().bandEnabled[0]);
    CQso& a = log({.call = "JA1AAA", .band = 0, .rcvd = "10H"});
    EXPECT_EQ(a.points, 0);
    EXPECT_EQ(a.multi1, "");
    EXPECT_EQ(a.newMulti1, 0);
    EXPECT_EQ(tally().stats.qsos[0], 1);
    EXPECT_EQ(tally().stats.qsos[kSumSlot], 1);
    EXPECT_EQ(multi("10").worked[0], 0);
    // Band codes outside 0..15 are not counted at all.
    auto q = makeQso({.band = -1});
    scoreQso(doc->rules, tally(), *q, false);
    EXPECT_EQ(q->points, 0);
    doc->appendQso(std::move(q));
    EXPECT_EQ(tally().stats.qsos[kSumSlot], 1);
    EXPECT_TRUE(problems().empty());
}

TEST_F(TallyTest, DeletingTheNewMultiplierMovesTheFlag)
{
    log({.call = "JA1AAA", .band = k7, .rcvd = "10H", .time = 100});
    CQso& b = log({.call = "JA1BBB", .band = k7, .rcvd = "10H", .time = 200});
    CQso& c = log({.call = "JA1CCC", .band = k7, .rcvd = "10H", .time = 300});
    doc->deleteQso(0);
    EXPECT_EQ(b.newMulti1, 1);
    EXPECT_EQ(c.newMulti1, 0);
    EXPECT_EQ(tally().stats.multipliers[k7], 1);
    EXPECT_TRUE(problems().empty());
    doc->deleteQso(1);   // c: no flag
    EXPECT_EQ(tally().stats.multipliers[k7], 1);
    doc->deleteQso(0);   // b, the last one: the multiplier is gone
    EXPECT_EQ(tally().stats.multipliers[k7], 0);
    EXPECT_EQ(tally().stats.multipliers[kSumSlot], 0);
    EXPECT_EQ(multi("10").worked[k7], 0);
    EXPECT_TRUE(problems().empty());
}

TEST_F(TallyTest, FlagMovesOntoAQsoThatAlreadyHasOneKeepTotalsExact)
{
    // Imported logs carry the flag on every QSO with a multiplier: the log
    // keeps it on the first one only, so the multiplier counts once.
    CQso& a = doc->appendQso(makeQso({.call = "JA1AAA", .band = k7, .multi1 = "10", .newMulti1 = 1}));
    CQso& b = doc->appendQso(makeQso({.call = "JA1BBB", .band = k7, .multi1 = "10", .newMulti1 = 1}));
    EXPECT_EQ(tally().stats.multipliers[k7], 1);
    EXPECT_EQ(a.newMulti1, 1);
    EXPECT_EQ(b.newMulti1, 0);
    doc->deleteQso(0);
    EXPECT_EQ(tally().stats.multipliers[k7], 1);
    EXPECT_EQ(b.newMulti1, 1);
    EXPECT_TRUE(problems().empty());
}

TEST_F(TallyTest, FlagWithoutAMatchingEntryComesOutAsItWentIn)
{
    doc->appendQso(makeQso({.band = k7, .multi1 = "77", .newMulti1 = 1}));
    EXPECT_EQ(tally().stats.multipliers[k7], 1);
    doc->deleteQso(0);
    EXPECT_EQ(tally().stats.multipliers[k7], 0);
    EXPECT_EQ(tally().stats.multipliers[kSumSlot], 0);
}

// Two stations of a team each log multiplier 10 on 7 MHz as their first and
// both send a flagged QSO: every log keeps one flag, on the first QSO by time,
// then callsign, then TX number, whichever arrived first.
TEST_F(TallyTest, TwoStationsFlaggedQsosCountTheMultiplierOnce)
{
    struct Arrival {
        const char* what;
        std::vector<QsoSpec> order;
        const char* holder;
    };
    const QsoSpec early{.call = "JA1EEE", .band = k7, .multi1 = "10", .newMulti1 = 1, .time = 100, .tx = 2};
    const QsoSpec late{.call = "JA1AAA", .band = k7, .multi1 = "10", .newMulti1 = 1, .time = 200, .tx = 1};
    QsoSpec sameTime = late;
    sameTime.time = 100;   // same second: the callsign decides
    QsoSpec sameCall = early;
    sameCall.tx = 1;       // same second and call: the TX number decides
    sameCall.memo = "other transmitter";
    const Arrival arrivals[] = {
        {"own first", {late, early}, "JA1EEE"},
        {"other first", {early, late}, "JA1EEE"},
        {"same second", {early, sameTime}, "JA1AAA"},
        {"same second and call", {early, sameCall}, "other transmitter"},
        {"same second and call, other order", {sameCall, early}, "other transmitter"},
    };
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.what);
        doc->clearLog();
        doc->loadProfile();
        for (const QsoSpec& spec : a.order)
            doc->appendQso(makeQso(spec));
        EXPECT_EQ(tally().stats.multipliers[k7], 1);
        EXPECT_EQ(tally().stats.multipliers[kSumSlot], 1);
        int flags = 0;
        for (std::size_t i = 0; i < doc->count(); ++i) {
            flags += doc->qso(i).newMulti1;
            if (doc->qso(i).newMulti1)
                EXPECT_TRUE(doc->qso(i).callsign == a.holder || doc->qso(i).memo == a.holder);
        }
        EXPECT_EQ(flags, 1);
        EXPECT_TRUE(problems().empty());
    }
}

TEST_F(TallyTest, RecountCatchesTwoFlagsOnOneMultiplier)
{
    CQso& a = log({.call = "JA1AAA", .band = k7, .rcvd = "10H", .time = 100});
    CQso& b = log({.call = "JA1BBB", .band = k7, .rcvd = "10H", .time = 200});
    ASSERT_TRUE(problems().empty());
    // A flag set behind the tally's back, with the count following it, as a
    // tally that trusted incoming flags would have done.
    b.newMulti1 = 1;
    tally().stats.multipliers[k7] += 1;
    tally().stats.multipliers[kSumSlot] += 1;
    auto found = doc->checkTallyConsistency();
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found.front().find("2 QSOs carry the new-multiplier flag"), std::string::npos) << found.front();
    // The flag on the wrong one of the two is caught as well.
    a.newMulti1 = 0;
    tally().stats.multipliers[k7] -= 1;
    tally().stats.multipliers[kSumSlot] -= 1;
    found = doc->checkTallyConsistency();
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found.front().find("not on the first QSO"), std::string::npos) << found.front();
    a.newMulti1 = 1;
    b.newMulti1 = 0;
    EXPECT_TRUE(doc->checkTallyConsistency().empty());
}

TEST_F(TallyTest, FlagChangesOfOtherQsosAreReportedForTheFile)
{
    CQso& late = doc->appendQso(makeQso({.call = "JA1LLL", .band = k7, .time = 200}));
    tally().takeFlagChanges();
    CQso& early = doc->appendQso(makeQso({.call = "JA1EEE", .band = k7, .time = 100}));
    const auto changed = tally().takeFlagChanges();
    EXPECT_NE(std::find(changed.begin(), changed.end(), &late), changed.end());
    EXPECT_NE(std::find(changed.begin(), changed.end(), &early), changed.end());
    EXPECT_TRUE(tally().takeFlagChanges().empty());
}

TEST_F(TallyTest, EditThatKeepsTheMultiplierChangesNoFlags)
{
    CQso& a = log({.call = "JA1AAA", .band = k7, .rcvd = "10H", .time = 100});
    CQso& b = log({.call = "JA1BBB", .band = k7, .rcvd = "10H", .time = 200});
    doc->changeQso(0, [](CQso& q) { q.memo = "edited"; q.callsign = "JA1AAB"; });
    EXPECT_EQ(a.newMulti1, 1);
    EXPECT_EQ(b.newMulti1, 0);
    EXPECT_EQ(tally().stats.multipliers[k7], 1);
    EXPECT_EQ(multi("10").qsos[k7], (std::vector<CQso*>{&a, &b}));   // place kept
    EXPECT_TRUE(problems().empty());
}

TEST_F(TallyTest, EditThatMovesTheQsoAwayMovesTheFlag)
{
    CQso& a = log({.call = "JA1AAA", .band = k7, .rcvd = "10H", .time = 100});
    CQso& b = log({.call = "JA1BBB", .band = k7, .rcvd = "10H", .time = 200});
    doc->changeQso(0, [](CQso& q) { q.band = k14; });
    EXPECT_EQ(b.newMulti1, 1);
    EXPECT_EQ(a.newMulti1, 1);   // it keeps its own flag on the new band
    EXPECT_EQ(tally().stats.multipliers[k7], 1);
    EXPECT_EQ(tally().stats.multipliers[k14], 1);
    EXPECT_EQ(multi("10").worked[k14], 1);
    doc->changeQso(1, [](CQso& q) { q.multi1 = "11"; });
    EXPECT_EQ(multi("10").worked[k7], 0);
    EXPECT_EQ(multi("11").worked[k7], 1);
    EXPECT_EQ(tally().stats.multipliers[k7], 1);
    EXPECT_TRUE(problems().empty());
}

TEST_F(TallyTest, EditOntoABandWhereTheMultiplierIsWorkedCountsItOnce)
{
    CQso& a = log({.call = "JA1AAA", .band = k7, .rcvd = "10H", .time = 100});
    CQso& b = log({.call = "JA1BBB", .band = k7, .rcvd = "10H", .time = 200});
    CQso& c = log({.call = "JA1CCC", .band = k14, .rcvd = "10H", .time = 300});
    ASSERT_EQ(a.newMulti1 + b.newMulti1 + c.newMulti1, 2);
    // The operator moves the first QSO from 7 to 14 in the edit dialog.
    host.dialogScript.push_back([](Dialog& dialog) {
        dynamic_cast<QsoEditDialog&>(dialog).band = "14";
        return true;
    });
    ASSERT_TRUE(doc->editQso(0));
    EXPECT_EQ(a.band, k14);
    EXPECT_EQ(tally().stats.multipliers[k7], 1);
    EXPECT_EQ(tally().stats.multipliers[k14], 1);
    EXPECT_EQ(tally().stats.multipliers[kSumSlot], 2);
    EXPECT_EQ(b.newMulti1, 1);
    EXPECT_EQ(a.newMulti1 + c.newMulti1, 1);
    EXPECT_TRUE(problems().empty());

    // Back to 7: the multiplier is worked there by b, so a counts no new one.
    doc->changeQso(0, [](CQso& q) { q.band = k7; });
    EXPECT_EQ(tally().stats.multipliers[k7], 1);
    EXPECT_EQ(tally().stats.multipliers[k14], 1);
    EXPECT_EQ(c.newMulti1, 1);
    EXPECT_TRUE(problems().empty());
    // A new multiplier text on the same band is worked out afresh as well.
    doc->changeQso(1, [](CQso& q) { q.multi1 = "12"; });
    EXPECT_EQ(b.newMulti1, 1);
    EXPECT_EQ(tally().stats.multipliers[k7], 2);
    EXPECT_TRUE(problems().empty());
}

TEST_F(TallyTest, ANewQsoInADeletedQsosMemoryIsNotTakenForItsPutBack)
{
    // The allocator may hand a deleted record's block to the next QSO; only an
    // edit's own token says a QSO is being put back.
    Tally t;
    CQso first = *makeQso({.call = "JA1ABC", .band = k7, .time = 100});
    CQso second = *makeQso({.call = "JA1ABC", .band = k7, .time = 200});
    t.countIn(first);
    t.countIn(second);
    t.countOut(first);                                                 // deleted
    first = *makeQso({.call = "JA1ABC/1", .band = k7, .time = 300});   // the next QSO, same block
    t.countIn(first);
    const CallsignEntry* station = t.callsigns.findByBaseCall("JA1ABC");
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->qsos[k7], (std::vector<CQso*>{&second, &first}));
    const CQso* log[] = {&second, &first};
    EXPECT_TRUE(t.checkConsistency(log).empty());

    // A token from another edit does not put a QSO back in its old place either.
    const std::uint64_t token = t.takeOut(second);
    t.putBack(second, token + 1000);
    EXPECT_EQ(station->qsos[k7], (std::vector<CQso*>{&first, &second}));
}

TEST_F(TallyTest, ConsistencyCheckComparesListOrder)
{
    CQso& a = log({.call = "JA1AAA", .band = k7, .rcvd = "10H", .time = 100});
    CQso& b = log({.call = "JA1AAA/1", .band = k7, .rcvd = "10H", .time = 200});
    ASSERT_TRUE(problems().empty());
    CallsignEntry* station = tally().callsigns.findByBaseCall("JA1AAA");
    std::swap(station->qsos[k7][0], station->qsos[k7][1]);   // same set, wrong order
    auto found = doc->checkTallyConsistency();
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found.front().find("out of order"), std::string::npos) << found.front();
    std::swap(station->qsos[k7][0], station->qsos[k7][1]);
    auto& m = const_cast<MultiplierEntry&>(multi("10"));
    EXPECT_EQ(m.qsos[k7], (std::vector<CQso*>{&a, &b}));
    std::swap(m.qsos[k7][0], m.qsos[k7][1]);
    EXPECT_FALSE(doc->checkTallyConsistency().empty());
    std::swap(m.qsos[k7][0], m.qsos[k7][1]);
    EXPECT_TRUE(problems().empty());
}

TEST_F(TallyTest, FieldsChangedBehindTheTallysBackStillCountOutCleanly)
{
    // A QSO whose fields change without being counted out first (a bulk command)
    // must still leave the lists when it is deleted: nothing may point at it.
    CQso& a = log({.call = "JA1AAA", .band = k7, .rcvd = "10H"});
    a.multi1 = "11";
    a.callsign = "JA9ZZZ";
    a.band = k21;
    doc->deleteQso(0);
    EXPECT_TRUE(multi("10").qsos[k7].empty());
    EXPECT_EQ(tally().callsigns.findByBaseCall("JA1AAA")->count[k7], 0);
    EXPECT_EQ(tally().stats, BandStatistics{});
    // Counting twice in or out of turn changes nothing.
    CQso& b = log({.call = "JA1BBB"});
    tally().countIn(b);
    EXPECT_EQ(tally().stats.qsos[kSumSlot], 1);
    CQso loose;
    loose.band = k7;
    tally().countOut(loose);
    EXPECT_EQ(tally().stats.qsos[kSumSlot], 1);
}

TEST_F(TallyTest, PortableCallsShareTheStationEntry)
{
    log({.call = "JA3QQQ/1", .band = k7});
    log({.call = "JA3QQQ/P", .band = k7});
    log({.call = "JA3QQQ", .band = k14});
    const CallsignEntry* e = tally().callsigns.findByBaseCall("JA3QQQ");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->callsign, "JA3QQQ/1");
    EXPECT_EQ(e->count[k7], 2);
    EXPECT_EQ(e->count[k14], 1);
    EXPECT_EQ(tally().callsigns.size(), 3u);
    // A seeded super-check entry takes the QSOs of its station.
    log({.call = "JA1ABC/2", .band = k7});
    EXPECT_EQ(tally().callsigns.findByBaseCall("JA1ABC")->count[k7], 1);
    EXPECT_EQ(tally().callsigns.size(), 3u);
    EXPECT_TRUE(problems().empty());
}

TEST_F(TallyTest, StatisticsCountCwAndPoints)
{
    for (int i = 0; i < 10; ++i)
        log({.call = "JA1A" + std::string(1, char('A' + i)), .band = k7, .mode = i < 4 ? 0 : 1});
    EXPECT_EQ(tally().stats.qsos[k7], 10);
    EXPECT_EQ(tally().stats.cw[k7], 4);
    EXPECT_EQ(tally().stats.points[k7], 10);
    EXPECT_EQ(tally().stats.cw[kSumSlot], 4);
}

TEST_F(TallyTest, WantedFlagClearsWhenWorked)
{
    MultiplierEntry& m = *tally().multipliers.findEntry("12");
    m.wanted[k7] = true;
    m.wanted[k14] = true;
    log({.band = k7, .rcvd = "12H"});
    EXPECT_FALSE(m.wanted[k7]);
    EXPECT_TRUE(m.wanted[k14]);
}

TEST_F(TallyTest, ConsistencyCheckSeesDrift)
{
    log({.call = "JA1AAA", .band = k7, .rcvd = "10H"});
    tally().stats.points[k7] += 1;
    EXPECT_FALSE(doc->checkTallyConsistency().empty());
    tally().stats.points[k7] -= 1;
    EXPECT_TRUE(problems().empty());
    doc->qso(0).newMulti1 = 0;   // changed without counting out
    EXPECT_FALSE(doc->checkTallyConsistency().empty());
}

TEST_F(TallyTest, CopyingNumbersIntoMultipliersKeepsTheTotalsExact)
{
    doc->appendQso(makeQso({.call = "JA1AAA", .band = k7, .rcvd = "10H", .multi1 = ""}));
    doc->appendQso(makeQso({.call = "JA1BBB", .band = k7, .rcvd = "11M", .multi1 = ""}));
    EXPECT_EQ(multi("10").worked[k7], 0);
    doc->copyNumberToMulti(1, false);
    EXPECT_EQ(doc->qso(0).multi1, "10");
    EXPECT_EQ(multi("10").worked[k7], 1);
    EXPECT_EQ(multi("11").worked[k7], 1);
    EXPECT_TRUE(problems().empty());
}

TEST_F(TallyTest, ClearEmptiesEverything)
{
    log({});
    doc->clearLog();
    EXPECT_EQ(tally().stats, BandStatistics{});
    EXPECT_EQ(tally().countedQsos(), 0u);
    EXPECT_TRUE(tally().multipliers.empty());
    EXPECT_TRUE(tally().callsigns.empty());
}

// Random sequences of adds, deletes, edits and reorders: the running totals
// must always equal a recount of the log.
TEST_F(TallyTest, RandomAddDeleteEditKeepTotalsEqualToARecount)
{
    std::mt19937 rng(20240607);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::vector<std::string> calls = {"JA1ABC", "JA1ABC/1", "JA2XYZ", "JA3QQQ/P", "JA3QQQ",
                                            "JH1AAA", "7K1ZZZ", "JA1AB", "JA1ABC0"};
    const std::vector<std::string> numbers = {"10H", "11M", "12L", "101P", "99H", "10", "", "12"};
    const std::vector<int> bands = {0, 1, 2, 4, 6, 9, -1};
    auto randomSpec = [&]() {
        QsoSpec s;
        s.call = calls[pick(static_cast<int>(calls.size()))];
        s.band = bands[pick(static_cast<int>(bands.size()))];
        s.mode = pick(3);
        s.rcvd = numbers[pick(static_cast<int>(numbers.size()))];
        s.time = 1000 + pick(50);
        return s;
    };
    for (int step = 0; step < 3000; ++step) {
        const int action = pick(10);
        if (doc->empty() || action < 4) {
            QsoSpec s = randomSpec();
            if (pick(4) == 0) {   // a record as read from a file, flags as they come
                s.multi1 = multiplierOf(s.rcvd);
                s.newMulti1 = pick(2);
                s.points = pick(3);
                doc->appendQso(makeQso(s));
            } else {
                log(s, pick(5) == 0);
            }
        } else if (action < 6) {
            doc->deleteQso(static_cast<std::size_t>(pick(static_cast<int>(doc->count()))));
        } else if (action < 9) {
            const QsoSpec s = randomSpec();
            const int field = pick(5);
            doc->changeQso(static_cast<std::size_t>(pick(static_cast<int>(doc->count()))),
                           [&](CQso& q) {
                               switch (field) {
                               case 0: q.band = s.band; break;
                               case 1: q.multi1 = multiplierOf(s.rcvd); break;
                               case 2: q.callsign = s.call; break;
                               case 3: q.newMulti1 = q.newMulti1 ? 0 : 1; break;
                               default: q.memo += "x"; q.mode = s.mode; break;
                               }
                           });
        } else {
            auto& list = doc->qsoListForReorder();
            std::shuffle(list.begin(), list.end(), rng);
        }
        auto found = problems();
        ASSERT_TRUE(found.empty()) << "step " << step << ": " << found.front();
    }
    while (!doc->empty())
        doc->deleteQso(static_cast<std::size_t>(pick(static_cast<int>(doc->count()))));
    EXPECT_EQ(tally().stats, BandStatistics{});
    for (const auto& e : tally().multipliers.entries())
        for (int b = 0; b < kBandCount; ++b)
            EXPECT_EQ(e->worked[b], 0);
}

} // namespace
} // namespace hanto

namespace hanto {
namespace {

TEST_F(TallyTest, HugePointsFromOutsideWrapInsteadOfOverflowing)
{
    // Points of a network line are not checked; two such QSOs must neither
    // overflow the sums nor leave anything behind when they go again.
    QsoSpec big;
    big.points = 2147483647;
    QsoSpec other = big;
    other.call = "JA2XYZ";
    other.time += 60;
    doc->appendQso(makeQso(big));
    doc->appendQso(makeQso(other));
    EXPECT_TRUE(problems().empty());
    doc->deleteQso(1);
    doc->deleteQso(0);
    EXPECT_EQ(tally().stats.points[kSumSlot], 0);
    EXPECT_EQ(tally().stats.points[k7], 0);
}

} // namespace
} // namespace hanto
