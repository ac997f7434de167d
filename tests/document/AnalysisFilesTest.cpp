/*
 * Checks the bytes of each of the eight analysis files, line by line, against a hand-worked
 * six-QSO log. The fixture builds CQso records it owns and points an AnalysisLog at them, together
 * with five named multipliers (codes 10 to 14) and the continent table from the source dat folder.
 * file() renders one file with the current options and splits it into UTF-8 lines. Further tests
 * flip the four options, scale the ZAG graph, switch the time label to UTC, empty the log, stretch
 * it past a month and check the CP932 and CR LF encoding; japanCallArea is checked on its own.
 */
#include "contest/ContinentTable.h"
#include "document/AnalysisFiles.h"
#include "log/CQso.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hanto {
namespace {

// Band indices as stored in CQso::band; the files label 2 as 7 (MHz) and 4 as 14.
constexpr int k7 = 2, k14 = 4;
constexpr int kCw = 0, kSsb = 1;

// One QSO of kLog: day of November 2024 and clock time, band and mode index, call, multiplier code
// and operator (empty for none).
struct Row {
    int day, hour, minute, band, mode;
    const char* call;
    const char* multi;
    const char* op;
};

// Six QSOs over four hours, one of them empty, across midnight: two bands,
// CW and phone, JA areas by the call and by a portable digit, two DX
// stations, two operators and one QSO logged without an operator. Given out
// of time order; the files put them in order.
const Row kLog[] = {
    {3, 0, 5, k7, kCw, "JA0AAA", "13", ""},
    {2, 21, 0, k7, kCw, "JA1ABC", "10", "OP1"},
    {2, 21, 5, k7, kSsb, "JH2DEF/3", "11", "OP1"},
    {2, 21, 10, k14, kCw, "K1ABC", "10", "OP2"},
    {2, 21, 30, k7, kCw, "7K4XYZ", "10", "OP2"},
    {2, 22, 20, k14, kSsb, "DL1ABC", "12", "OP1"},
};

std::vector<std::string> linesOf(const std::string& bytes)
{
    // Every line ends in CR LF; the lines come back as UTF-8.
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const auto end = bytes.find("\r\n", from);
        // A last piece without CR LF fails the test and is dropped rather than returned; empty
        // input gives no lines.
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        if (end == std::string::npos)
            break;
        lines.push_back(text::fromCp932(bytes.substr(from, end - from)));
        from = end + 2;
    }
    return lines;
}

class AnalysisFilesTest : public ::testing::Test {
protected:
    // records owns the QSOs and log.qsos holds raw pointers to them, so both must change together,
    // as the graph test does.
    std::vector<std::unique_ptr<CQso>> records;
    ContinentTable continents;
    AnalysisLog log;
    AnalysisOptions options;   // the document's defaults: empty hours, running totals, CW

    void SetUp() override
    {
        // load returns the number of entries read; more than 100 shows the real table was found.
        ASSERT_GT(continents.load(std::filesystem::path(HANTO_SOURCE_DIR) / "dat" / "continent.dat"),
                  100u);
        for (const auto& r : kLog) {
            auto q = std::make_unique<CQso>();
            q->time = secondsFromCalendar(2024, 11, r.day, r.hour, r.minute, 0);
            q->band = r.band;
            q->mode = r.mode;
            q->callsign = r.call;
            q->multi1 = r.multi;
            q->newMulti1 = 1;
            q->operatorName = r.op;
            // Each QSO is worth one point, which is why Points equals QSOs in the ZAF band table.
            q->points = 1;
            log.qsos.push_back(q.get());
            records.push_back(std::move(q));
        }
        log.contestName = text::toCp932("ALL JAコンテスト");
        log.stationCallsign = "JA1XYZ";
        // The code is taken from the list size before the push, giving 10 for 東京都 up to 14 for
        // 茨城県.
        for (const char* name : {"東京都", "神奈川県", "千葉県", "埼玉県", "茨城県"})
            log.multipliers.push_back({std::to_string(10 + log.multipliers.size()),
                                       text::toCp932(name)});
        log.continents = &continents;
    }

    std::vector<std::string> file(AnalysisFile which) const
    {
        return linesOf(analysisFileBytes(which, log, options));
    }
};

void expectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i)
        EXPECT_EQ(i < actual.size() ? actual[i] : "<none>",
                  i < expected.size() ? expected[i] : "<none>")
            << "line " << i + 1;
}

// Each file of the log above with the document's default options, after its
// three title lines. Hours: 21 (four QSOs), 22 (one), 23 (none), 00 (one).
const std::vector<std::string> kZaf = {
    "Band         QSOs     CW Points  Multi",
    "7               4      3      4      3",
    "14              2      1      2      2",
    "Total           6      4      6      5",
    "",
    "総得点  6 x 5 = 30",
    "",
    "時間・バンドごとの交信局数",
    "Time            7          14       Total        累計",
    "11/02 21        3(  2)      1(  1)      4(  3)      4",
    "11/02 22        0(  0)      1(  0)      1(  0)      5",
    "11/02 23        0(  0)      0(  0)      0(  0)      5",
    "11/03 00        1(  1)      0(  0)      1(  1)      6",
    "Total           4(  3)      2(  1)      6(  4)",
    "",
    "マルチ獲得状況",
    "Time            7     14  Total   累計",
    "11/02 21        2      1      3      3",
    "11/02 22        0      1      1      4",
    "11/02 23        0      0      0      4",
    "11/03 00        1      0      1      5",
    "Total           3      2      5",
};

// JA calls count under their area digit, JH2DEF/3 under 3 by its portable digit, and K1ABC and
// DL1ABC under 他. The bracketed figure is the CW count: 2 of the three 7 MHz QSOs at 21, since
// JH2DEF/3 is phone.
const std::vector<std::string> kZaa = {
    "[7MHz]",
    "Time            1      2      3      4      5      6      7      8      9      0     他  Total        累計",
    "11/02 21        1      0      1      1      0      0      0      0      0      0      0      3(  2)      3",
    "11/02 22        0      0      0      0      0      0      0      0      0      0      0      0(  0)      3",
    "11/02 23        0      0      0      0      0      0      0      0      0      0      0      0(  0)      3",
    "11/03 00        0      0      0      0      0      0      0      0      0      1      0      1(  1)      4",
    "Total           1      0      1      1      0      0      0      0      0      1      0      4(  3)",
    "",
    "[14MHz]",
    "Time            1      2      3      4      5      6      7      8      9      0     他  Total        累計",
    "11/02 21        0      0      0      0      0      0      0      0      0      0      1      1(  1)      1",
    "11/02 22        0      0      0      0      0      0      0      0      0      0      1      1(  0)      2",
    "11/02 23        0      0      0      0      0      0      0      0      0      0      0      0(  0)      2",
    "11/03 00        0      0      0      0      0      0      0      0      0      0      0      0(  0)      2",
    "Total           0      0      0      0      0      0      0      0      0      0      2      2(  1)",
    "",
};

// One star per QSO on the hour's row; each band's heading states the star scale.
const std::vector<std::string> kZag = {
    "[7MHz]  * = 1 QSO",
    "Time         QSOs        累計",
    "11/02 21        3(  2)      3 ***",
    "11/02 22        0(  0)      3",
    "11/02 23        0(  0)      3",
    "11/03 00        1(  1)      4 *",
    "",
    "[14MHz]  * = 1 QSO",
    "Time         QSOs        累計",
    "11/02 21        1(  1)      1 *",
    "11/02 22        1(  0)      2 *",
    "11/02 23        0(  0)      2",
    "11/03 00        0(  0)      2",
    "",
};

// A multiplier is listed in the hour it was first worked on that band: 7K4XYZ's 10 at 21:30
// repeats JA1ABC's, so 7 MHz shows 10 11 at 21 and 13 at 00.
const std::vector<std::string> kZam = {
    "[7MHz]",
    "Time        Multi   累計  取得マルチ",
    "11/02 21        2      2  10 11",
    "11/02 22        0      2",
    "11/02 23        0      2",
    "11/03 00        1      3  13",
    "Total           3",
    "",
    "[14MHz]",
    "Time        Multi   累計  取得マルチ",
    "11/02 21        1      1  10",
    "11/02 22        1      2  12",
    "11/02 23        0      2",
    "11/03 00        0      2",
    "Total           2",
    "",
};

// One column per hour, with the date above the first hour of each day; an hour without QSOs shows
// a dot, and 累計 carries the running total through the empty hour 23.
const std::vector<std::string> kZaq = {
    "          11/02       11/03",
    "Band        21  22  23   0",
    "7            3   .   .   1",
    "14           1   1   .   .",
    "Total        4   1   .   1",
    "累計         4   5   5   6",
};

// Each band heading gives worked out of the five multipliers; the list gives the first QSO of
// each, the map stars worked codes, and 未獲得 is the rest, 5 - 3 = 2 on 7 MHz.
const std::vector<std::string> kZad = {
    "[7MHz]  3 / 5",
    "  No.  Multi  Name                  Time         Call",
    "    1  10     東京都                11/02 21:00  JA1ABC",
    "    2  11     神奈川県              11/02 21:05  JH2DEF/3",
    "    3  13     埼玉県                11/03 00:05  JA0AAA",
    "",
    "マルチマップ (* 獲得済み)",
    "*10    *11     12    *13     14",
    "未獲得  2",
    "",
    "[14MHz]  2 / 5",
    "  No.  Multi  Name                  Time         Call",
    "    1  10     東京都                11/02 21:10  K1ABC",
    "    2  12     千葉県                11/02 22:20  DL1ABC",
    "",
    "マルチマップ (* 獲得済み)",
    "*10     11    *12     13     14",
    "未獲得  3",
    "",
};

// The four JA calls fall in AS, DL1ABC in EU and K1ABC in NA, by the loaded continent table.
const std::vector<std::string> kZcn = {
    "Cont            7          14       Total",
    "AS              4(  3)      0(  0)      4(  3)",
    "EU              0(  0)      1(  0)      1(  0)",
    "NA              0(  0)      1(  1)      1(  1)",
    "Total           4(  3)      2(  1)      6(  4)",
};

// The QSO without an operator counts as (なし). The % column is the share of QSOs, OP1 with 3 of 6 =
// 50.0, and the Multi column adds up to the total of 5.
const std::vector<std::string> kZop = {
    "Operator              7          14       Total       Multi      %",
    "(なし)                1(  1)      0(  0)      1(  1)      1   16.7",
    "OP1                   2(  1)      1(  0)      3(  1)      3   50.0",
    "OP2                   1(  1)      1(  1)      2(  2)      1   33.3",
    "Total                 4(  3)      2(  1)      6(  4)      5  100.0",
};

TEST_F(AnalysisFilesTest, EveryFileLineByLine)
{
    // In ZAF the score is points times multipliers, 6 x 5 = 30, with Multi counting each code once
    // per band: 10, 11, 13 on 7 MHz and 10, 12 on 14 MHz.
    const std::pair<AnalysisFile, const std::vector<std::string>*> cases[] = {
        {AnalysisFile::Zaf, &kZaf}, {AnalysisFile::Zaa, &kZaa}, {AnalysisFile::Zag, &kZag},
        {AnalysisFile::Zam, &kZam}, {AnalysisFile::Zaq, &kZaq}, {AnalysisFile::Zad, &kZad},
        {AnalysisFile::Zcn, &kZcn}, {AnalysisFile::Zop, &kZop},
    };
    // Indexed like cases, in kAnalysisFiles order: the second title line of each file.
    const char* descriptions[] = {
        "ZAF  結果表、時間・バンドごとの交信局数、マルチ獲得状況",
        "ZAA  バンド別、時間・JAエリアごとの交信局数",
        "ZAG  バンド別、時間ごとの交信局数の簡易グラフ",
        "ZAM  バンド別、時間ごとの取得マルチプライヤー",
        "ZAQ  バンド・時間ごとの横形タイムチャート",
        "ZAD  バンド別の獲得マルチ、マルチマップ",
        "ZCN  大陸・バンドごとの交信局数",
        "ZOP  オペレータごとの交信局数、取得マルチ",
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [which, expected] = cases[i];
        SCOPED_TRACE(std::string(analysisExtension(which)));
        const auto lines = file(which);
        ASSERT_GE(lines.size(), 3u);
        // The period runs from the earliest to the latest QSO although kLog lists JA0AAA first;
        // the clock times show as given to secondsFromCalendar, labelled JST.
        EXPECT_EQ(lines[0], "ALL JAコンテスト  JA1XYZ  2024/11/02 21:00 - 2024/11/03 00:05 JST");
        EXPECT_EQ(lines[1], descriptions[i]);
        EXPECT_EQ(lines[2], "");
        expectLines(std::vector<std::string>(lines.begin() + 3, lines.end()), *expected);
    }
}

TEST_F(AnalysisFilesTest, TheOptionsActAsTheirLabelsSay)
{
    // 総得点を2倍に on; no empty hours, no running totals, no CW counts.
    options = AnalysisOptions{true, false, false, false};
    auto body = [this](AnalysisFile f) {
        const auto lines = file(f);
        return std::vector<std::string>(lines.begin() + 3, lines.end());
    };
    // With empty hours off, 23 leaves both hourly tables; without running totals and CW counts,
    // the 累計 column and the bracketed counts go, while the band table keeps its CW column and
    // doubleTotal adds x 2 to the score.
    expectLines(body(AnalysisFile::Zaf), {
        "Band         QSOs     CW Points  Multi",
        "7               4      3      4      3",
        "14              2      1      2      2",
        "Total           6      4      6      5",
        "",
        "総得点  6 x 5 x 2 = 60",
        "",
        "時間・バンドごとの交信局数",
        "Time            7     14  Total",
        "11/02 21        3      1      4",
        "11/02 22        0      1      1",
        "11/03 00        1      0      1",
        "Total           4      2      6",
        "",
        "マルチ獲得状況",
        "Time            7     14  Total",
        "11/02 21        2      1      3",
        "11/02 22        0      1      1",
        "11/03 00        1      0      1",
        "Total           3      2      5",
    });
    // Per band, an hour without QSOs on that band is left out.
    expectLines(body(AnalysisFile::Zag), {
        "[7MHz]  * = 1 QSO",
        "Time         QSOs",
        "11/02 21        3 ***",
        "11/03 00        1 *",
        "",
        "[14MHz]  * = 1 QSO",
        "Time         QSOs",
        "11/02 21        1 *",
        "11/02 22        1 *",
        "",
    });
    // ZAQ also drops hour 23 and its 累計 row.
    expectLines(body(AnalysisFile::Zaq), {
        "          11/02   11/03",
        "Band        21  22   0",
        "7            3   .   1",
        "14           1   1   .",
        "Total        4   1   1",
    });
}

TEST_F(AnalysisFilesTest, TheGraphScalesABusyHour)
{
    // 120 QSOs in one hour: one star stands for three.
    log.qsos.clear();
    records.clear();
    // 120 QSOs 30 s apart run from 21:00 to 21:59:30, all in one hour.
    for (int i = 0; i < 120; ++i) {
        auto q = std::make_unique<CQso>();
        q->time = secondsFromCalendar(2024, 11, 2, 21, 0, 0) + i * 30;
        q->band = k7;
        q->mode = kCw;
        q->callsign = "JA1ABC";
        log.qsos.push_back(q.get());
        records.push_back(std::move(q));
    }
    const auto lines = file(AnalysisFile::Zag);
    ASSERT_GE(lines.size(), 6u);
    // lines[3] is the first body line, the band heading with the scale; lines[5] is the hour row
    // after the column heading.
    EXPECT_EQ(lines[3], "[7MHz]  * = 3 QSO");
    // 120 QSOs at three per star draw 40 stars; all are CW, hence 120(120).
    EXPECT_EQ(lines[5], "11/02 21      120(120)    120 " + std::string(40, '*'));
}

TEST_F(AnalysisFilesTest, AUtcLogSaysSoAndAnEmptyLogHasNoPeriod)
{
    // Only the label changes: the same clock times as in the JST title, now marked UTC.
    log.utc = true;
    EXPECT_EQ(file(AnalysisFile::Zaq)[0],
              "ALL JAコンテスト  JA1XYZ  2024/11/02 21:00 - 2024/11/03 00:05 UTC");
    log.qsos.clear();
    // With no QSOs every file's title has a lone dash where the period would be.
    for (AnalysisFile f : kAnalysisFiles)
        EXPECT_EQ(file(f)[0], "ALL JAコンテスト  JA1XYZ  - UTC");
    EXPECT_EQ(file(AnalysisFile::Zaf)[6], "総得点  0 x 0 = 0");
}

TEST_F(AnalysisFilesTest, ALogOfMoreThanAMonthLeavesItsEmptyHoursOut)
{
    // records.front() is JA0AAA, moved from 11/03 00:05 to 12/20 09:00; the stretched span leaves
    // empty hours out although the default options include them, so the ZAQ hour row holds only
    // 21, 22 and 9.
    records.front()->time = secondsFromCalendar(2024, 12, 20, 9, 0, 0);
    const auto lines = file(AnalysisFile::Zaq);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[4], "Band        21  22   9");
}

TEST_F(AnalysisFilesTest, FilesAreCp932WithCrLf)
{
    const std::string bytes = analysisFileBytes(AnalysisFile::Zaf, log, options);
    EXPECT_NE(bytes.find(text::toCp932("総得点")), std::string::npos);
    // The first LF sits right after the first CR, so no line before it ends in a bare LF; the file
    // also ends in CR LF.
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(JapanCallArea, TheDigitOfTheCallOrOfAOneDigitPortable)
{
    // A one-digit portable suffix replaces the call's digit, while /P, /QRP and the two-digit /10
    // leave it; K1ABC, JT1AA, JW1ABC and 7O1AA, and calls that are too short or have no digit,
    // give 0.
    const std::pair<const char*, char> cases[] = {
        {"JA1ABC", '1'},     {"JH2DEF/3", '3'}, {"7K4XYZ", '4'},   {"8J1A", '1'},
        {"JA1ABC/P", '1'},   {"JA1ABC/QRP", '1'}, {"JA1ABC/10", '1'}, {"JD1BBB", '1'},
        {"7N0ZZZ", '0'},     {"JS6AAA", '6'},   {"K1ABC", 0},      {"JT1AA", 0},
        {"JW1ABC", 0},       {"7O1AA", 0},      {"JA", 0},         {"", 0},
        {"JAABC", 0},
    };
    for (const auto& [call, area] : cases)
        EXPECT_EQ(japanCallArea(call), area) << call;
}

} // namespace
} // namespace hanto
