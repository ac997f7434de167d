// The contest rules as small definition files in a temporary data folder give
// them, question by question, and the rules a log is started with.
#include "contest/ContestRules.h"
#include "contest/Scoring.h"
#include "contest/Tally.h"
#include "document/CHantoDoc.h"
#include "platform/Settings.h"
#include "FakeHost.h"
#include "QsoFactory.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hanto {
namespace {

using test::TempDir;

// Band slot indices shared by ContestRules and Tally. Slots with no name here appear as bare
// numbers in the JARL cases further down.
constexpr int k19 = 0, k35 = 1, k7 = 2, k10 = 3, k14 = 4, k28 = 8, k50 = 9, k144 = 10, k430 = 11, k10G = 15;

// Sets exactly the listed mode indices. Every other index stays false from value-initialisation,
// so modes({}) is the empty set the cases compare against.
ModeSet modes(std::initializer_list<int> on)
{
    ModeSet set{};
    for (int m : on)
        set[m] = true;
    return set;
}

// Mode indices into ModeSet. Index 3 has no name here and is never expected on.
constexpr int kCw = 0, kSsb = 1, kFm = 2, kRtty = 4;

// Every question is asked of rules read from a file of this text.
class ContestRulesFile : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, so a definition written by one test never shows up
    // in another's data folder.
    TempDir dir;
    AppPaths paths{dir.path()};

    // rulesOf writes into dat/, so the folder must exist before the first case is read.
    void SetUp() override { std::filesystem::create_directories(dir / "dat"); }

    // Writes the text after a first line of "#Contest" and parses it, so each case spells out only
    // its rule lines. Every call overwrites the same dat/contest.cfg, so cases in a loop are read
    // one after another from one path. A failed parse is recorded as a failure and
    // default-constructed rules come back, so the remaining expectations still run.
    ContestRules rulesOf(const std::string& text)
    {
        const auto file = dir.write("dat/contest.cfg", "#Contest\n" + text);
        auto rules = ContestRules::fromDefinitionFile(file, paths);
        EXPECT_TRUE(rules.has_value());
        return rules ? *rules : ContestRules();
    }
};

// With no "modes" line the built-in rules allow CW and SSB on every band and add FM from 28 MHz
// up. A "modes" line replaces the set only for its single band or range. Text after ";" is dropped
// and the keyword's case does not matter, as the MODES line shows.
TEST_F(ContestRulesFile, ModesABandAllows)
{
    struct Case {
        std::string definition;
        int band;
        ModeSet allowed;
    };
    const Case cases[] = {
        {"nr $V$P\n", k19, modes({kCw, kSsb})},
        {"nr $V$P\n", k7, modes({kCw, kSsb})},
        {"nr $V$P\n", k28, modes({kCw, kSsb, kFm})},   // FM from 28 MHz up
        {"nr $V$P\n", k10G, modes({kCw, kSsb, kFm})},
        {"modes 1.9-24=CW\nmodes 28-10G=CW,SSB,FM\n", k14, modes({kCw})},
        {"modes 1.9-24=CW\nmodes 28-10G=CW,SSB,FM\n", k50, modes({kCw, kSsb, kFm})},
        {"modes 7=CW,RTTY\n", k7, modes({kCw, kRtty})},
        {"modes 7=CW,RTTY\n", k14, modes({kCw, kSsb})},        // other bands keep theirs
        {"MODES 144=FM;repeaters only\n", k144, modes({kFm})},
        {"modes 430=\n", k430, modes({})},                     // nothing offered
        {"modes 50-7=CW\n", k7, modes({kCw, kSsb})},           // a range backwards: ignored
        {"modes 99=CW\n", k7, modes({kCw, kSsb})},             // no such band: ignored
        {"modes 7\n", k7, modes({kCw, kSsb})},                 // no "=": ignored
        {"modes 7=CW,XX,ssb\n", k7, modes({kCw})},             // mode texts as the log writes them
    };
    // Each case checks modesOnBand as a whole set and bandAllowsMode one mode at a time, so the
    // two queries cannot disagree.
    for (const Case& c : cases) {
        const ContestRules rules = rulesOf(c.definition);
        EXPECT_EQ(rules.modesOnBand(c.band), c.allowed) << c.definition << " band " << c.band;
        for (int m = 0; m < kModeCount; ++m)
            EXPECT_EQ(rules.bandAllowsMode(c.band, m), c.allowed[m]) << c.definition << " mode " << m;
    }
    // A negative band, the sum slot, and a mode index at kModeCount give an empty set or false.
    EXPECT_EQ(ContestRules().modesOnBand(-1), modes({}));
    EXPECT_EQ(ContestRules().modesOnBand(kSumSlot), modes({}));
    EXPECT_FALSE(ContestRules().bandAllowsMode(k7, kModeCount));
}

// sendsPowerLetter follows the template: "$V$P" and "$Q$P" end in "$P" and say yes. With no number
// line the template is "$V$P", and a "sendnr" line loses its text after ";".
TEST_F(ContestRulesFile, WhetherTheSentNumberCarriesAPowerLetter)
{
    struct Case {
        std::string definition;
        bool powerLetter;
        std::string sendTemplate;
    };
    const Case cases[] = {
        {"nr $V$P\n", true, "$V$P"},
        {"nr $Q$P\n", true, "$Q$P"},
        {"sendnr 001;serial\n", false, "001"},
        {"nr 599\n", false, "599"},
        {"nr $P$V\n", false, "$P$V"},        // the letter goes at the end or not at all
        {"dat aja\n", true, "$V$P"},         // no number line: the built-in template
        {"nr $V$P\nnr 100\n", false, "100"}, // the later line wins
    };
    for (const Case& c : cases) {
        const ContestRules rules = rulesOf(c.definition);
        EXPECT_EQ(rules.sendsPowerLetter(), c.powerLetter) << c.definition;
        EXPECT_EQ(rules.sendTemplate(), c.sendTemplate) << c.definition;
    }
    // The operator's own contest number decides once it is set.
    ContestRules rules = rulesOf("nr $V$P\n");
    rules.setSendTemplate("599");
    EXPECT_FALSE(rules.sendsPowerLetter());
    rules.setSendTemplate("$Q$P");
    EXPECT_TRUE(rules.sendsPowerLetter());
}

// Only two row strings occur, one for a band that counts and one for a band that does not; they
// differ only in the first field. A "bands" line decides which bands count, unknown names in it
// are skipped, and the sum slot never counts.
TEST_F(ContestRulesFile, DefaultCategoryRows)
{
    const std::string on = "1,0,1,1,1,1,0,1,1,1,1,0";
    const std::string off = "0,0,1,1,1,1,0,1,1,1,1,0";
    struct Case {
        std::string definition;
        int band;
        std::string row;
    };
    const Case cases[] = {
        {"", k19, off}, {"", k35, on},  {"", k7, on},   {"", k10, off}, {"", k14, on},
        {"", k28, on},  {"", k50, on},  {"", k144, off}, {"", kSumSlot, off},
        {"bands 144,430\n", k144, on},  {"bands 144,430\n", k430, on},
        {"bands 144,430\n", k7, off},   {"bands 144,430\n", kSumSlot, off},
        {"BANDS 1.9,nonsense,10G\n", k19, on}, {"BANDS 1.9,nonsense,10G\n", k10G, on},
        {"bands\n", k7, off},           // an empty list: no band counts by default
    };
    for (const Case& c : cases)
        EXPECT_EQ(rulesOf(c.definition).defaultCategoryRow(c.band), c.row)
            << c.definition << " band " << c.band;
    // The free function gives the built-in rows, the same ones rules get from a file with no
    // "bands" line.
    EXPECT_EQ(defaultCategoryRow(k7), on);
    EXPECT_EQ(defaultCategoryRow(k10), off);
}

TEST_F(ContestRulesFile, PointsPerQso)
{
    // A "points" line sets the value only when it holds a whole non-negative number, so -1, x and
    // 2x keep the default of 1. 0 is kept, and the later of two lines wins.
    const std::pair<std::string, int> cases[] = {
        {"", 1}, {"points 2\n", 2}, {"POINTS 3;per QSO\n", 3}, {"points 0\n", 0},
        {"points -1\n", 1}, {"points x\n", 1}, {"points 2x\n", 1}, {"points 2\npoints 5\n", 5},
    };
    for (const auto& [definition, points] : cases)
        EXPECT_EQ(rulesOf(definition).pointsPerQso(), points) << definition;
}

// Scores add only bands with bandEnabled set: 10+6 = 16 points and 5+3 = 8 multipliers. The large
// 1.9 MHz values and the sum slot are there so that counting either of them would visibly change
// every total.
TEST_F(ContestRulesFile, TotalScore)
{
    Tally tally;
    tally.bandEnabled[k7] = tally.bandEnabled[k14] = true;
    tally.stats.points[k7] = 10;
    tally.stats.multipliers[k7] = 5;
    tally.stats.points[k14] = 6;
    tally.stats.multipliers[k14] = 3;
    // A band that does not count adds nothing, and the sum slot is no band.
    tally.stats.points[k19] = 100;
    tally.stats.multipliers[k19] = 50;
    tally.stats.points[kSumSlot] = 116;
    tally.stats.multipliers[kSumSlot] = 58;

    struct Case {
        std::string definition;
        int coefficient;
        TotalScoreRule rule;
        std::int64_t total;
    };
    // The default rule, and any unknown "score" word, is 16*8 = 128, while "P" gives 16 alone. The
    // coefficient multiplies in only under PxMxC and only when positive: 3 gives 384, and 0 or -2
    // fall back to 128. Under PxM the coefficient 5 changes nothing.
    const Case cases[] = {
        {"", 0, TotalScoreRule::PointsTimesMultipliers, 16 * 8},
        {"score PxM\n", 5, TotalScoreRule::PointsTimesMultipliers, 16 * 8},
        {"score P\n", 5, TotalScoreRule::Points, 16},
        {"score pxmxc\n", 3, TotalScoreRule::PointsTimesMultipliersTimesCoefficient, 16 * 8 * 3},
        {"score PxMxC\n", 0, TotalScoreRule::PointsTimesMultipliersTimesCoefficient, 16 * 8},
        {"score PxMxC\n", -2, TotalScoreRule::PointsTimesMultipliersTimesCoefficient, 16 * 8},
        {"score bogus\n", 3, TotalScoreRule::PointsTimesMultipliers, 16 * 8},
    };
    for (const Case& c : cases) {
        const ContestRules rules = rulesOf(c.definition);
        EXPECT_EQ(rules.totalScoreRule(), c.rule) << c.definition;
        EXPECT_EQ(rules.totalScore(tally, c.coefficient), c.total) << c.definition;
    }
    // scoreParts gives the two enabled-band sums on their own, whatever the score rule.
    const ScoreParts parts = ContestRules().scoreParts(tally);
    EXPECT_EQ(parts.points, 16);
    EXPECT_EQ(parts.multipliers, 8);
    // An empty tally totals 0 even with a coefficient of 1.
    EXPECT_EQ(ContestRules().totalScore(Tally(), 1), 0);
}

TEST(ContestRulesShipped, TheShippedDefinitionsKeepTheBuiltInRules)
{
    // Rooting AppPaths at HANTO_SOURCE_DIR reads the dat folder of the source tree itself, so the
    // shipped definitions are checked directly.
    const AppPaths shipped(HANTO_SOURCE_DIR);
    const ContestRules builtIn;
    for (const char* name : {"allja.cfg", "acag.cfg", "serial.cfg"}) {
        auto rules = ContestRules::fromDefinitionFile(shipped.dat() / name, shipped);
        ASSERT_TRUE(rules) << name;
        EXPECT_EQ(rules->pointsPerQso(), 1) << name;
        EXPECT_EQ(rules->totalScoreRule(), TotalScoreRule::PointsTimesMultipliers) << name;
        // Every band slot is compared, so a change to a shipped file or to the built-in defaults
        // alone makes the two disagree here.
        for (int b = 0; b < kBandSlots; ++b) {
            EXPECT_EQ(rules->modesOnBand(b), builtIn.modesOnBand(b)) << name << " band " << b;
            EXPECT_EQ(rules->defaultCategoryRow(b), builtIn.defaultCategoryRow(b)) << name << " band " << b;
        }
    }
    // These dereference without a check; the ASSERT in the loop above has already shown that both
    // files load.
    EXPECT_TRUE(ContestRules::fromDefinitionFile(shipped.dat() / "allja.cfg", shipped)->sendsPowerLetter());
    EXPECT_FALSE(ContestRules::fromDefinitionFile(shipped.dat() / "serial.cfg", shipped)->sendsPowerLetter());
}

TEST_F(ContestRulesFile, SubmissionRules)
{
    // With no submission lines there are no categories and no Cabrillo name, times default to
    // local time, and the summary carries no station coefficient.
    const ContestRules none = rulesOf("nr $V$P\n");
    EXPECT_TRUE(none.categories().empty());
    EXPECT_EQ(none.cabrilloContest(), "");
    EXPECT_FALSE(none.utcByDefault());
    EXPECT_FALSE(none.summaryHasStationCoefficient());

    // A "category" line gives a code and an optional quoted description. Text after ";" is dropped
    // before the quote is sought, so C7H has no description, and a bare "category" line adds
    // nothing. That leaves three entries in file order.
    const ContestRules r = rulesOf("category CAM \"CW all bands 100W\"\ncategory PA\n"
                                   "CATEGORY C7H;comment \"not a description\"\ncategory\n"
                                   "cabrillo JA-TEST-CW\nzone utc\nfdcoeff ON\n");
    ASSERT_EQ(r.categories().size(), 3u);
    EXPECT_EQ(r.categories()[0].code, "CAM");
    EXPECT_EQ(r.categories()[0].description, "CW all bands 100W");
    EXPECT_EQ(r.categories()[1].code, "PA");
    EXPECT_EQ(r.categories()[1].description, "");
    EXPECT_EQ(r.categories()[2].code, "C7H");
    EXPECT_EQ(r.categories()[2].description, "");
    EXPECT_EQ(r.cabrilloContest(), "JA-TEST-CW");
    EXPECT_TRUE(r.utcByDefault());
    EXPECT_TRUE(r.summaryHasStationCoefficient());

    // fdcoeff reads 1, yes and on as true, and 0, no and off as false; with two lines the later
    // one decides.
    const std::pair<std::string, bool> coefficients[] = {
        {"fdcoeff 1\n", true}, {"fdcoeff yes\n", true}, {"fdcoeff off\n", false},
        {"fdcoeff 0\n", false}, {"fdcoeff on\nfdcoeff no\n", false}};
    for (const auto& [text, on] : coefficients)
        EXPECT_EQ(rulesOf(text).summaryHasStationCoefficient(), on) << text;
    // Cabrillo is ASCII: a Japanese name is no Cabrillo name.
    EXPECT_EQ(rulesOf("cabrillo \x83R\x83\x93\n").cabrilloContest(), "");
    // Only "utc" turns UTC on; another zone name leaves local time.
    EXPECT_FALSE(rulesOf("zone JST\n").utcByDefault());
}

// The JARL contests shipped in dat/: what each counts and offers.
TEST(ContestRulesShipped, JarlContests)
{
    const AppPaths shipped(HANTO_SOURCE_DIR);
    struct Case {
        const char* file;
        TotalScoreRule score;
        bool coefficient;
        std::vector<int> bands;
        const char* sendTemplate;
        const char* multipliers;
        const char* cabrillo;
        const char* firstCategory;
    };
    // For each contest, countsByDefault must be true for exactly the listed slots.
    const std::vector<int> allJa = {k35, k7, k14, 6, k28, k50};
    const std::vector<int> fieldDay = {k19, k35, k7, k14, 6, k28, k50, k144, k430, 12, 13, 14, k10G};
    const std::vector<int> sixAndDown = {k50, k144, k430, 12, 13, 14, k10G};
    // Each case also requires the multiplier file named by the definition to exist on disk.
    // Categories start with the given code and must end with CHECKLOG.
    const Case cases[] = {
        {"allja.cfg", TotalScoreRule::PointsTimesMultipliers, false, allJa, "$V$P", "aja.dat",
         "JARL-ALLJA", "PA"},
        {"fd.cfg", TotalScoreRule::PointsTimesMultipliersTimesCoefficient, true, fieldDay, "$V$P",
         "aja.dat", "JARL-FD", "PA"},
        {"6d.cfg", TotalScoreRule::PointsTimesMultipliers, false, sixAndDown, "$Q$P", "acag.dat",
         "JARL-6D", "CHECKLOG"},
        {"acag.cfg", TotalScoreRule::PointsTimesMultipliers, false, allJa, "$Q$P", "acag.dat",
         "JARL-ACAG", "CHECKLOG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto rules = ContestRules::fromDefinitionFile(shipped.dat() / c.file, shipped);
        ASSERT_TRUE(rules);
        EXPECT_EQ(rules->totalScoreRule(), c.score);
        EXPECT_EQ(rules->summaryHasStationCoefficient(), c.coefficient);
        EXPECT_EQ(rules->pointsPerQso(), 1);
        for (int b = 0; b < kBandCount; ++b)
            EXPECT_EQ(rules->countsByDefault(b), std::count(c.bands.begin(), c.bands.end(), b) == 1) << b;
        EXPECT_EQ(rules->sendTemplate(), c.sendTemplate);
        EXPECT_EQ(std::filesystem::path(rules->definition().datFile).filename(), c.multipliers);
        EXPECT_TRUE(std::filesystem::exists(rules->definition().datFile));
        EXPECT_EQ(rules->cabrilloContest(), c.cabrillo);
        ASSERT_FALSE(rules->categories().empty());
        EXPECT_EQ(rules->categories().front().code, c.firstCategory);
        EXPECT_EQ(rules->categories().back().code, "CHECKLOG");
        EXPECT_FALSE(rules->utcByDefault());
        // Every shipped file must also yield a contest name through contestNameOf.
        EXPECT_TRUE(contestNameOf(shipped.dat() / c.file).has_value());
    }
}

// forChosenFile uses the recorded path when it exists. Otherwise it looks for the same file name
// in this data folder, which is how a Windows path or a moved path still finds dat/mine.cfg. When
// nothing is found, or the path is empty, the built-in rules stand: definitionFile is empty and
// points stay at 1.
TEST(ContestRulesChosen, TheRecordedFileIsFoundOrTheBuiltInRulesStand)
{
    TempDir dir;
    const AppPaths paths(dir.path());
    std::filesystem::create_directories(dir / "dat");
    const auto file = dir.write("dat/mine.cfg", "#Mine\nnr 599\npoints 4\n");
    struct Case {
        std::string recorded;
        std::filesystem::path found;
        int points;
    };
    const Case cases[] = {
        {file.string(), file, 4},
        {"C:\\Hanto\\dat\\mine.cfg", paths.dat() / "mine.cfg", 4},   // written on another system
        {"/gone/elsewhere/mine.cfg", paths.dat() / "mine.cfg", 4},
        {(dir / "dat/missing.cfg").string(), {}, 1},
        {"", {}, 1},
    };
    for (const Case& c : cases) {
        const ContestRules rules = ContestRules::forChosenFile(c.recorded, paths);
        EXPECT_EQ(rules.definitionFile(), c.found) << c.recorded;
        EXPECT_EQ(rules.pointsPerQso(), c.points) << c.recorded;
    }
    // fromDefinitionFile, unlike forChosenFile, gives no value for a file that does not exist.
    EXPECT_FALSE(ContestRules::fromDefinitionFile(dir / "dat/missing.cfg", paths));
}

// A log started with "Category"/"CfgFile" naming a contest gets that contest's
// rules again: its points, its default bands, its power letter.
TEST(ContestRulesAtStartUp, TheDocumentRebuildsTheRulesFromTheRecordedFile)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "dat");
    dir.write("dat/aja.dat", "10 Tokyo\n11 Kanagawa\n");
    const auto file = dir.write("dat/vhf.cfg", "#VHF\nnr $V\ndat aja\npoints 2\nbands 144,430\nmodes 144=CW,FM\n");
    test::FakeHost host;
    Settings settings(dir / "Hanto.ini");
    settings.setString("Category", "CfgFile", file.string());
    settings.setString("Category", "Send", "$V");
    // The settings already name the contest file and send template, so the constructor itself must
    // rebuild the rules from them.
    CHantoDoc doc(host, settings, AppPaths(dir.path()));

    EXPECT_EQ(doc.rules.definitionFile(), file);
    // profile.cfgFile keeps the recorded text, while rules.definitionFile is the path that was
    // resolved from it.
    EXPECT_EQ(doc.profile.cfgFile, file.string());
    EXPECT_EQ(doc.rules.pointsPerQso(), 2);
    EXPECT_FALSE(doc.rules.sendsPowerLetter());
    EXPECT_EQ(doc.rules.modesOnBand(k144), modes({kCw, kFm}));
    // No category row is stored in the settings, so the file's "bands 144,430" decides which bands
    // the tally counts, and 7 MHz stays off.
    EXPECT_TRUE(doc.tally.bandEnabled[k144]);
    EXPECT_TRUE(doc.tally.bandEnabled[k430]);
    EXPECT_FALSE(doc.tally.bandEnabled[k7]);
    EXPECT_EQ(doc.profile.categoryRows[k144], "1,0,1,1,1,1,0,1,1,1,1,0");

    // Received "10" is listed in aja.dat, so scoreQso gives the file's 2 points and a new first
    // multiplier. After appendQso the total is 2 points times 1 multiplier, which is 2.
    auto q = test::makeQso({.call = "JA1ABC", .band = k144, .rcvd = "10"});
    scoreQso(doc.rules, doc.tally, *q, false);
    EXPECT_EQ(q->points, 2);
    EXPECT_EQ(q->newMulti1, 1);
    doc.appendQso(std::move(q));
    EXPECT_EQ(doc.rules.totalScore(doc.tally, doc.header.coefficient), 2);

    // Rows already in "Hanto.ini" stand whatever the contest would default to.
    settings.setString("Category", "7", "1,0,1,1,1,1,0,1,1,1,1,0");
    settings.setString("Category", "Send", "$V$P");
    // loadProfile rereads the settings. The stored 7 MHz row enables that band although the file
    // does not list it, and the "$V$P" template now sends a power letter.
    doc.loadProfile();
    EXPECT_TRUE(doc.tally.bandEnabled[k7]);
    EXPECT_TRUE(doc.rules.sendsPowerLetter());

    // Another contest chosen on the category page is picked up without a restart.
    const auto other = dir.write("dat/other.cfg", "#Other\npoints 7\n");
    settings.setString("Category", "CfgFile", other.string());
    // reloadContestRules rereads the CfgFile entry. The send template comes from the profile, so
    // it still ends in "$P" after the switch.
    doc.reloadContestRules();
    EXPECT_EQ(doc.rules.definitionFile(), other);
    EXPECT_EQ(doc.rules.pointsPerQso(), 7);
    EXPECT_TRUE(doc.rules.sendsPowerLetter());   // the profile's template stays
}

TEST(ContestRulesAtStartUp, WithoutARecordedFileTheBuiltInRulesStand)
{
    TempDir dir;
    test::FakeHost host;
    Settings settings(dir / "Hanto.ini");
    // An empty settings file leaves the built-in rules: no definition file, a "$V$P" template, and
    // each band enabled exactly where the defaults count it.
    CHantoDoc doc(host, settings, AppPaths(dir.path()));
    EXPECT_TRUE(doc.rules.definitionFile().empty());
    EXPECT_TRUE(doc.rules.sendsPowerLetter());
    for (int b = 0; b < kBandCount; ++b)
        EXPECT_EQ(doc.tally.bandEnabled[b], ContestRules().countsByDefault(b)) << b;
}

} // namespace
} // namespace hanto
