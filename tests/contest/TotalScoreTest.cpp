// The total score of whole logs against counts made by hand: QSOs are logged
// the way the console logs them (points and multiplier from the contest's
// rules, dupes worth nothing), and the total the document, the score window
// and the status line show is compared with the sum worked out on paper.
#include "contest/DupeCheck.h"
#include "contest/ScoreWindow.h"
#include "contest/Scoring.h"
#include "document/CHantoDoc.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "FakeHost.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace hanto {
namespace {

constexpr int k19 = 0, k35 = 1, k7 = 2, k10 = 3, k14 = 4, k21 = 6, k50 = 9, k144 = 10, k430 = 11;

// A log started for the contest of a definition file, in its own folder.
class ContestLog {
public:
    test::TempDir dir;
    test::FakeHost host;
    Settings settings{dir / "Hanto.ini"};
    std::unique_ptr<CHantoDoc> doc;

    // `definition` and `multipliers` are the texts of the contest's files.
    ContestLog(const std::string& definition, const std::string& multipliers)
    {
        std::filesystem::create_directories(dir / "dat");
        const auto cfg = dir.write("dat/contest.cfg", definition);
        const auto dat = dir.write("dat/contest.dat", multipliers);
        settings.setString("Category", "CfgFile", cfg.string());
        settings.setString("Category", "DatFile", dat.string());
        doc = std::make_unique<CHantoDoc>(host, settings, AppPaths(dir.path()));
    }

    // Logs a QSO as the console does.
    void log(const std::string& call, int band, const std::string& received)
    {
        auto q = std::make_unique<CQso>();
        q->time = 1700000000 + static_cast<std::int64_t>(doc->count()) * 60;
        q->callsign = call;
        q->band = band;
        q->mode = 0;
        q->power = 3;
        q->sentRst = q->receivedRst = 599;
        q->sentNumber = "10H";
        q->receivedNumber = received;
        const bool dupe = findDupe(doc->tally, call, band) != nullptr;
        scoreQso(doc->rules, doc->tally, *q, dupe);
        doc->appendQso(std::move(q));
    }
};

const std::string kAllJaDefinition = "#ALL JA\nnr $V$P\ndat contest\nbands 3.5,7,14,21,28,50\n";
const std::string kPrefectures = "10 Tokyo\n11 Kanagawa\n20 Nagano\n25 Shiga\n101 Soya\n";

TEST(TotalScoreByHand, AllJa)
{
    ContestLog c(kAllJaDefinition, kPrefectures);
    c.log("JA1AAA", k7, "10H");     // 7 MHz: Tokyo new
    c.log("JA1BBB", k7, "10M");     //        Tokyo again, a point but no multiplier
    c.log("JA2CCC", k7, "20P");     //        Nagano new
    c.log("JA1AAA/1", k7, "10H");   //        dupe (same base call): nothing
    c.log("JA1AAA", k14, "10H");    // 14 MHz: Tokyo new on this band
    c.log("JA3DDD", k14, "25L");    //        Shiga new
    c.log("JH8FFF", k35, "101M");   // 3.5 MHz: Soya new
    c.log("JA4EEE", k19, "10H");    // 1.9 MHz is no ALL JA band: nothing
    // Points 3 + 2 + 1 = 6, multipliers 2 + 2 + 1 = 5.
    const ScoreParts parts = c.doc->rules.scoreParts(c.doc->tally);
    EXPECT_EQ(parts.points, 6);
    EXPECT_EQ(parts.multipliers, 5);
    EXPECT_EQ(c.doc->totalScore(), 30);

    ScoreWindow window;
    window.setScoring(&c.doc->rules, &c.doc->header);
    window.refresh(c.doc->tally);
    EXPECT_EQ(window.rows.back(), "得点\t30");
    // The sum row still counts every QSO logged.
    EXPECT_EQ(window.rows[window.rows.size() - 2], "sum\t8\t6\t5\t100");
}

TEST(TotalScoreByHand, FieldDayTimesTheStationCoefficient)
{
    ContestLog c("#Field Day\nnr $V$P\ndat contest\nscore PxMxC\n"
                 "bands 1.9,3.5,7,14,21,28,50,144,430,1200,2400,5600,10G\n",
                 kPrefectures);
    c.doc->header.coefficient = 3;
    c.log("JA1AAA", k19, "10H");    // 1.9 MHz: Tokyo
    c.log("JA1BBB", k19, "11M");    //          Kanagawa
    c.log("JA1AAA", k144, "10H");   // 144 MHz: Tokyo
    c.log("JA2CCC", k430, "20P");   // 430 MHz: Nagano
    c.log("JA2CCC", k430, "20P");   //          dupe
    c.log("JA9ZZZ", k430, "99H");   //          no such multiplier: a point only
    // Points 2 + 1 + 2 = 5, multipliers 2 + 1 + 1 = 4, coefficient 3.
    EXPECT_EQ(c.doc->totalScore(), 5 * 4 * 3);
    c.doc->header.coefficient = 1;
    EXPECT_EQ(c.doc->totalScore(), 5 * 4);
    // A log whose header never set a coefficient counts it as 1, not 0.
    c.doc->header.coefficient = 0;
    EXPECT_EQ(c.doc->totalScore(), 5 * 4);
}

// The Field Day definition shipped in dat/, with its own multiplier table.
TEST(TotalScoreByHand, ShippedFieldDay)
{
    const std::filesystem::path dat = std::filesystem::path(HANTO_SOURCE_DIR) / "dat";
    ContestLog c(test::TempDir::read(dat / "fd.cfg"), test::TempDir::read(dat / "aja.dat"));
    c.doc->header.coefficient = 2;
    c.log("JA1AAA", k19, "10H");     // 1.9 MHz: Tokyo
    c.log("JA1AAA", k144, "10H");    // 144 MHz: Tokyo
    c.log("JA2BBB", 12, "20M");      // 1200 MHz: Nagano
    c.log("JA2BBC", 12, "20M");      //           Nagano again
    c.log("JA3CCC", k10, "25H");     // 10 MHz is no Field Day band
    // Points 1 + 1 + 2 = 4, multipliers 1 + 1 + 1 = 3, coefficient 2.
    EXPECT_EQ(c.doc->totalScore(), 4 * 3 * 2);
}

TEST(TotalScoreByHand, QsosOnBandsThatDoNotCountAddNothing)
{
    ContestLog c(kAllJaDefinition, kPrefectures);
    c.log("JA1AAA", k21, "10H");   // 21 MHz: Tokyo
    c.log("JA2CCC", k21, "20H");   //         Nagano
    c.log("JA3DDD", k50, "25H");   // 50 MHz: Shiga
    // Records read from another log carry their own points and new marks,
    // whatever the band: 10 MHz and 144 MHz do not count in ALL JA.
    for (int band : {k10, k144}) {
        auto q = std::make_unique<CQso>();
        q->time = 1700009000 + band;
        q->callsign = "JA5WRC";
        q->band = band;
        q->mode = 0;
        q->receivedNumber = "11H";
        q->multi1 = "11";
        q->newMulti1 = 1;
        q->points = 1;
        c.doc->appendQso(std::move(q));
    }
    // Points 2 + 1 = 3, multipliers 2 + 1 = 3; the two other records count in
    // the sum row only.
    EXPECT_EQ(c.doc->tally.stats.points[kSumSlot], 5);
    EXPECT_EQ(c.doc->tally.stats.multipliers[kSumSlot], 5);
    EXPECT_EQ(c.doc->totalScore(), 9);
    // Turning a band off takes its points and multipliers out of the total.
    c.doc->tally.bandEnabled[k50] = false;
    EXPECT_EQ(c.doc->totalScore(), 4);
    c.doc->tally.bandEnabled[k10] = true;
    EXPECT_EQ(c.doc->totalScore(), 3 * 3);
}

TEST(TotalScoreByHand, NoLogNoTotalRow)
{
    Tally tally;
    ScoreWindow window;
    window.refresh(tally);
    EXPECT_NE(window.rows.back().rfind("sum", 0), std::string::npos);
    EXPECT_EQ(totalScoreRow(1234567890123), "得点\t1234567890123");
}

} // namespace
} // namespace hanto
