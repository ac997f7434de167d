// The JARL electronic log: log-sheet lines from an awkward log, a whole file
// for a short ALL JA log read back field by field by a parser of its own, and
// values that would break the tags.
#include "contest/DupeCheck.h"
#include "contest/Scoring.h"
#include "document/ExportFlow.h"
#include "document/JarlDialog.h"
#include "document/JarlSubmission.h"
#include "formats/JarlLogWriter.h"
#include "platform/SettingsSchema.h"
#include "text/Cp932.h"

#include "FormatsFixture.h"

#include <map>
#include <sstream>

using namespace hanto;
using namespace hanto::test;

namespace {

// Band indices as the QSO's band field takes them; the expected lines show 0 as 1.9, 1 as 3.5, 2
// as 7, 4 as 14, 6 as 21, 9 as 50 and 15 as 10G.
constexpr int k19 = 0, k35 = 1, k7 = 2, k14 = 4, k21 = 6, k50 = 9, k10G = 15;

// One QSO and the log-sheet line expected from it; "what" names the case in failure output.
struct LineCase {
    const char* what;
    int year, month, day, hour, minute;
    const char* call;
    int band;
    // Mode numbers as the expected lines show them: 0 CW, 1 SSB, 2 FM, 4 RTTY, 5 Other.
    int mode;
    int sentRst;
    const char* sent;
    int receivedRst;
    const char* received;
    const char* multi;
    // 1 makes the multiplier appear as the tenth of eleven words; 0 leaves it out, giving ten.
    int newMulti;
    int points;
    const char* memo;
    const char* line;
};

// Cases pair awkward input with exact output; the dupe cases print 0 points whether the QSO holds
// 0 or the memo starts with the dupe marker, and an empty received number prints as "-" so the
// line keeps its field count.
const LineCase kLineCases[] = {
    {"portable call, new multiplier", 2025, 4, 26, 21, 0, "JA1ABC/3", k7, 0, 599, "10H", 599, "25M",
     "25", 1, 1, "", "2025-04-26 21:00 7 CW JA1ABC/3 599 10H 599 25M 25 1"},
    {"the same multiplier again: not written", 2025, 4, 26, 21, 5, "JA3XYZ", k7, 0, 599, "10H", 599,
     "25P", "25", 0, 1, "", "2025-04-26 21:05 7 CW JA3XYZ 599 10H 599 25P 1"},
    {"a dupe is worth nothing", 2025, 4, 26, 21, 7, "JA1ABC", k7, 0, 599, "10H", 599, "25M", "25", 0,
     0, "-DUPE- ", "2025-04-26 21:07 7 CW JA1ABC 599 10H 599 25M 0"},
    {"a dupe marked in the memo only", 2025, 4, 26, 21, 8, "JA1ABC", k7, 0, 599, "10H", 599, "25M",
     "25", 1, 1, "-DUPE- again", "2025-04-26 21:08 7 CW JA1ABC 599 10H 599 25M 0"},
    {"leading zeros of the multiplier stay", 2025, 4, 26, 23, 59, "JA7AAA", k35, 1, 59, "10H", 59,
     "02L", "02", 1, 1, "", "2025-04-26 23:59 3.5 SSB JA7AAA 59 10H 59 02L 02 1"},
    {"just after midnight: the next day", 2025, 4, 27, 0, 1, "JK2ABC", k19, 0, 599, "10M", 599, "21P",
     "21", 1, 1, "", "2025-04-27 00:01 1.9 CW JK2ABC 599 10M 599 21P 21 1"},
    {"10 GHz as JARL writes it", 2025, 8, 2, 9, 30, "JA1ZZZ/1", k10G, 2, 59, "1001H", 59, "100110M",
     "100110", 1, 1, "", "2025-08-02 09:30 10G FM JA1ZZZ/1 59 1001H 59 100110M 100110 1"},
    {"points from the contest", 2025, 6, 7, 15, 0, "JA9AAA", k50, 0, 599, "10H", 599, "31H", "31", 1,
     2, "", "2025-06-07 15:00 50 CW JA9AAA 599 10H 599 31H 31 2"},
    {"a record without points counts none", 2025, 6, 7, 15, 1, "JA9AAB", k14, 4, 599, "001", 599,
     "002", "", 0, -1, "", "2025-06-07 15:01 14 RTTY JA9AAB 599 001 599 002 0"},
    {"blanks, tabs and a line feed in a word are dropped", 2025, 6, 7, 15, 2, "JA9 AAC", k21, 0,
     599, "10\tH", 599, "31\nH", "", 0, 1, "", "2025-06-07 15:02 21 CW JA9AAC 599 10H 599 31H 1"},
    {"an empty number keeps its field", 2025, 6, 7, 15, 3, "JA9AAD", k21, 5, 599, "10H", 599, "", "",
     0, 1, "", "2025-06-07 15:03 21 Other JA9AAD 599 10H 599 - 1"},
    {"Japanese typed into the call field becomes ?", 2025, 6, 7, 15, 4, "JA\x82\x60" "1", k21, 0,
     599, "10H", 599, "20H", "", 0, 1, "", "2025-06-07 15:04 21 CW JA?1 599 10H 599 20H 1"},
};

// Seconds are fixed at 42 and never reach the line, which shows minutes only; power is fixed too.
std::unique_ptr<CQso> qsoOf(const LineCase& c)
{
    auto q = std::make_unique<CQso>();
    q->setDateTime(c.year, c.month, c.day, c.hour, c.minute, 42);
    q->callsign = c.call;
    q->band = c.band;
    q->mode = c.mode;
    q->sentRst = c.sentRst;
    q->sentNumber = c.sent;
    q->receivedRst = c.receivedRst;
    q->receivedNumber = c.received;
    q->multi1 = c.multi;
    q->newMulti1 = c.newMulti;
    q->points = c.points;
    q->memo = c.memo;
    q->power = 3;
    return q;
}

// ---- a reader of the electronic log, written from JARL's description ----

struct ParsedJarlLog {
    // Kept in file order so tests can compare order and count repeats of one name.
    std::vector<std::pair<std::string, std::string>> tags;   // UTF-8, in file order
    std::string logSheetType;
    std::string logSheetHeader;
    std::vector<std::vector<std::string>> lines;   // the words of each QSO line
    std::vector<std::string> errors;

    // Returns the first value with this name, or "(missing)" when no tag has it; has() relies on
    // that text.
    std::string tag(const std::string& name) const
    {
        for (const auto& [t, v] : tags)
            if (t == name)
                return v;
        return "(missing)";
    }
    bool has(const std::string& name) const { return tag(name) != "(missing)"; }
};

// Records every rule broken in errors and keeps going; it returns early only when no log sheet
// follows the summary.
ParsedJarlLog parseJarlLog(const std::string& bytes)
{
    ParsedJarlLog p;
    // Every line ends in CR LF, and nothing else ends a line.
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t lf = bytes.find('\n', at);
        if (lf == std::string::npos) {
            p.errors.push_back("last line without a line end");
            break;
        }
        // lf == at is a line consisting of a bare LF; otherwise the byte before LF must be CR.
        if (lf == at || bytes[lf - 1] != '\r')
            p.errors.push_back("LF without CR at byte " + std::to_string(lf));
        // Drops the CR only when present, so a line missing its CR is still kept whole.
        std::string line = bytes.substr(at, lf - at - (lf > at && bytes[lf - 1] == '\r' ? 1 : 0));
        if (line.find('\r') != std::string::npos)
            p.errors.push_back("CR inside a line");
        // Lines become UTF-8 here, so every comparison below uses UTF-8 text.
        lines.push_back(text::fromCp932(line));
        at = lf + 1;
    }
    std::size_t i = 0;
    if (lines.empty() || lines[i++] != "<SUMMARYSHEET VERSION=R2.1>")
        p.errors.push_back("no summary sheet first");
    // Summary: "<TAG>value</TAG>", a value possibly running over lines.
    while (i < lines.size() && lines[i] != "</SUMMARYSHEET>") {
        std::string line = lines[i++];
        if (line.size() < 3 || line[0] != '<') {
            p.errors.push_back("summary line not starting with a tag: " + line);
            continue;
        }
        // The name runs from after '<' to the first '>'; the rest of the line starts the value.
        const std::size_t close = line.find('>');
        const std::string name = line.substr(1, close - 1);
        std::string value = line.substr(close + 1);
        const std::string end = "</" + name + ">";
        // A value runs on over following lines, joined by "\n", until it ends with its closing
        // tag, but never past the end of the summary.
        while (!value.ends_with(end) && i < lines.size() && lines[i] != "</SUMMARYSHEET>")
            value += "\n" + lines[i++];
        if (!value.ends_with(end)) {
            p.errors.push_back("tag not closed: " + name);
            continue;
        }
        value.resize(value.size() - end.size());
        // Any angle bracket left in the value means a tag escaped into it.
        if (value.find('<') != std::string::npos || value.find('>') != std::string::npos)
            p.errors.push_back("a tag inside the value of " + name);
        p.tags.emplace_back(name, value);
    }
    // The summary loop stops on "</SUMMARYSHEET>" or the end of the lines; i++ steps past that
    // close tag.
    if (i++ >= lines.size())
        p.errors.push_back("summary sheet not closed");
    if (i >= lines.size() || !lines[i].starts_with("<LOGSHEET TYPE=") || !lines[i].ends_with(">")) {
        p.errors.push_back("no log sheet after the summary");
        return p;
    }
    // Skips the 15 characters of "<LOGSHEET TYPE=" and the final '>': a 21-character "<LOGSHEET
    // TYPE=Hanto>" gives substr(15, 5), "Hanto".
    p.logSheetType = lines[i].substr(15, lines[i].size() - 16);
    ++i;
    // The column header is optional and is told apart by its "DATE(" start.
    if (i < lines.size() && lines[i].starts_with("DATE("))
        p.logSheetHeader = lines[i++];
    for (; i < lines.size() && lines[i] != "</LOGSHEET>"; ++i) {
        const std::string& line = lines[i];
        std::vector<std::string> words;
        std::size_t from = 0;
        // Splits on each single blank, so two blanks in a row yield an empty word that the next
        // loop reports.
        for (;;) {
            const std::size_t blank = line.find(' ', from);
            words.push_back(line.substr(from, blank - from));
            if (blank == std::string::npos)
                break;
            from = blank + 1;
        }
        for (const std::string& w : words)
            if (w.empty())
                p.errors.push_back("two blanks or an empty field: " + line);
        // Every byte of a QSO line must be printable ASCII, 0x20 to 0x7E.
        for (unsigned char c : line)
            if (c < 0x20 || c >= 0x7F)
                p.errors.push_back("not half-width ASCII: " + line);
        if (words.size() != 10 && words.size() != 11)
            p.errors.push_back("not 10 or 11 fields: " + line);
        p.lines.push_back(words);
    }
    // "</LOGSHEET>" must be present and must be the last line.
    if (i >= lines.size())
        p.errors.push_back("log sheet not closed");
    else if (i + 1 != lines.size())
        p.errors.push_back("lines after the log sheet");
    return p;
}

// A short ALL JA log, logged the way the console does it.
class JarlAllJaLog : public FormatsTest {
protected:
    // Writes a contest definition and a multiplier file, points the settings at them, and only
    // then makes the document, so it is built under these rules.
    void SetUp() override
    {
        std::filesystem::create_directories(dir / "dat");
        dir.write("dat/allja.cfg", "#ALLJA\nnr $V$P\ndat aja\n");
        dir.write("dat/aja.dat", "02 Aomori\n10 Tokyo\n25 Shiga\n101 Soya\n");
        hanto::write(settings, keys::ContestDefinitionFile, (dir / "dat/allja.cfg").string());
        hanto::write(settings, keys::MultiplierFile, (dir / "dat/aja.dat").string());
        doc = newDoc();
        doc->header.stationCallsign = "JA1ZLO/1";
        // Stored as CP932 bytes; the parser reads it back as UTF-8.
        doc->header.contestName = text::toCp932("ALL JAコンテスト");
        log(2025, 4, 26, 21, 0, "JA1AAA", k7, "10H");
        log(2025, 4, 26, 21, 3, "JA2BBB", k7, "10M");
        log(2025, 4, 26, 21, 4, "JA1AAA", k7, "10H");   // dupe
        log(2025, 4, 26, 23, 59, "JA7CCC", k35, "02L");
        log(2025, 4, 27, 0, 2, "JA3DDD/3", k14, "25P");
        log(2025, 4, 27, 0, 3, "JH8EEE", k14, "101H");
    }

    // Logs one QSO as the console would: the dupe check runs before scoreQso, so the QSO is
    // compared only with earlier ones; a dupe gets the marker in its memo.
    void log(int y, int mo, int d, int h, int mi, const char* call, int band, const char* received)
    {
        auto q = std::make_unique<CQso>();
        q->setDateTime(y, mo, d, h, mi, 0);
        q->callsign = call;
        q->band = band;
        q->mode = 0;
        q->power = 3;
        q->sentRst = q->receivedRst = 599;
        q->sentNumber = "10H";
        q->receivedNumber = received;
        const bool dupe = findDupe(doc->tally, call, band) != nullptr;
        if (dupe)
            q->memo = std::string(kDupeMarker);
        scoreQso(doc->rules, doc->tally, *q, dupe);
        doc->appendQso(std::move(q));
    }

    void fillSummary()
    {
        // Fills every summary field the golden file expects; the address spans two lines.
        doc->jarl.categoryCode = "CAM";
        doc->jarl.opCallsign = "JA1ZLO";   // the same station: not written
        doc->jarl.name = "山田 太郎";
        doc->jarl.address = "〒100-8799\n東京都千代田区丸の内2-7-2";
        doc->jarl.email = "ja1zlo@example.jp";
        doc->jarl.power = "100";
        doc->jarl.date = "2025年4月28日";
        doc->jarl.signature = "山田 太郎";
    }
};

} // namespace

TEST(JarlLogSheet, LinesOfAnAwkwardLog)
{
    // Each case is one QSO on its own, written with no summary.
    for (const LineCase& c : kLineCases)
        EXPECT_EQ(jarlLogSheetLine(*qsoOf(c)), c.line) << c.what;
}

TEST(JarlLogSheet, UtcLogsSayUtcAndKeepTheirTimes)
{
    std::vector<std::unique_ptr<CQso>> qsos;
    // Case 5 is at 00:01 on the 27th.
    qsos.push_back(qsoOf(kLineCases[5]));   // 00:01 stays 00:01 on its own day
    JarlSummary summary;
    summary.categoryCode = "XMA";
    const std::string utc = writeJarlLog(qsos, summary, true);
    const std::string jst = writeJarlLog(qsos, summary, false);
    const ParsedJarlLog u = parseJarlLog(utc), j = parseJarlLog(jst);
    EXPECT_TRUE(u.errors.empty()) << u.errors.front();
    EXPECT_EQ(u.logSheetHeader, "DATE(UTC) TIME BAND MODE CALLSIGN SENTNo RCVNo Multi PTS");
    EXPECT_EQ(j.logSheetHeader, "DATE(JST) TIME BAND MODE CALLSIGN SENTNo RCVNo Multi PTS");
    ASSERT_EQ(u.lines.size(), 1u);
    EXPECT_EQ(u.lines[0][0], "2025-04-27");
    EXPECT_EQ(u.lines[0][1], "00:01");
    // The UTC flag changes only the header; the QSO lines are the same either way.
    EXPECT_EQ(u.lines, j.lines);
}

// A check log scores nothing in the summary, whatever total it is given.
TEST(JarlLogSheet, ACheckLogScoresNothing)
{
    std::vector<std::unique_ptr<CQso>> qsos;
    qsos.push_back(qsoOf(kLineCases[0]));
    // The category code is matched regardless of case and surrounding blanks, and is always
    // written as "CHECKLOG".
    for (const char* code : {"CHECKLOG", "checklog", " CheckLog "}) {
        JarlSummary summary;
        summary.categoryCode = code;
        summary.totalScore = 1234;
        const ParsedJarlLog p = parseJarlLog(writeJarlLog(qsos, summary, false));
        EXPECT_TRUE(p.errors.empty()) << code;
        EXPECT_EQ(p.tag("CATEGORYCODE"), "CHECKLOG") << code;
        EXPECT_EQ(p.tag("TOTALSCORE"), "0") << code;
        // The QSOs themselves are written as they are.
        ASSERT_EQ(p.lines.size(), 1u);
        EXPECT_EQ(p.lines[0].back(), "1");
    }
}

TEST_F(JarlAllJaLog, GoldenFileReadBackFieldByField)
{
    fillSummary();
    // The exact bytes must match the fixture; parsing then checks the same bytes field by field.
    const std::string bytes = exportBytes(*doc, kExportJarl);
    EXPECT_EQ(bytes, readFixture("golden-allja.jarl.txt"));

    const ParsedJarlLog p = parseJarlLog(bytes);
    for (const std::string& e : p.errors)
        ADD_FAILURE() << e;
    // Points 5 (the dupe scores nothing), multipliers 10 and 02 and 25 and 101
    // (the second Tokyo is no new one): 5 x 4.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CONTESTNAME", "ALL JAコンテスト"},
        {"CATEGORYCODE", "CAM"},
        {"CALLSIGN", "JA1ZLO/1"},
        {"TOTALSCORE", "20"},
        {"ADDRESS", "〒100-8799\n東京都千代田区丸の内2-7-2"},
        {"NAME", "山田 太郎"},
        {"EMAIL", "ja1zlo@example.jp"},
        {"POWER", "100"},
        {"OATH", std::string(kJarlOath)},
        {"DATE", "2025年4月28日"},
        {"SIGNATURE", "山田 太郎"},
    };
    EXPECT_EQ(p.tags, expected);
    EXPECT_EQ(p.logSheetType, "Hanto");
    EXPECT_EQ(p.logSheetHeader, "DATE(JST) TIME BAND MODE CALLSIGN SENTNo RCVNo Multi PTS");
    // One log-sheet line for every QSO, the dupe included.
    ASSERT_EQ(p.lines.size(), doc->count());
    int points = 0, multipliers = 0;
    for (std::size_t i = 0; i < p.lines.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::string>& w = p.lines[i];
        const CQso& q = doc->qso(i);
        // Builds the date and time text each line should carry from the QSO's own fields.
        char date[16], time[8];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", q.year(), q.month(), q.day());
        std::snprintf(time, sizeof time, "%02d:%02d", q.hour(), q.minute());
        EXPECT_EQ(w[0], date);
        EXPECT_EQ(w[1], time);
        EXPECT_EQ(w[2], q.bandText());
        EXPECT_EQ(w[3], "CW");
        EXPECT_EQ(w[4], q.callsign);
        EXPECT_EQ(w[5], "599");
        EXPECT_EQ(w[6], "10H");
        EXPECT_EQ(w[7], "599");
        EXPECT_EQ(w[8], q.receivedNumber);
        // The multiplier stands exactly on the QSOs that made one new.
        EXPECT_EQ(w.size() == 11, q.newMulti1 == 1);
        if (w.size() == 11) {
            EXPECT_EQ(w[9], q.multi1);
            ++multipliers;
        }
        // The last word is the points whether the line has 10 or 11 words.
        points += std::stoi(w.back());
    }
    EXPECT_EQ(points, 5);
    EXPECT_EQ(multipliers, 4);
    // The summary total must equal points times multipliers: 5 × 4 = 20.
    EXPECT_EQ(std::to_string(points * multipliers), p.tag("TOTALSCORE"));
    EXPECT_EQ(p.lines[2].back(), "0");   // the dupe
}

// Tabs become blanks, angle brackets become full-width, CR LF and lone CR become line ends inside
// multi-line tags, and line ends are dropped or blanked in one-line tags.
TEST_F(JarlAllJaLog, ValuesThatWouldBreakATagStayInsideIt)
{
    fillSummary();
    doc->jarl.name = "Taro\t<NAME>Evil</NAME>";
    doc->jarl.address = "line 1\r\nline 2\rline 3\n</ADDRESS><TOTALSCORE>999999</TOTALSCORE>";
    doc->jarl.power = "100\n";
    doc->jarl.email = "<a@b>";
    doc->jarl.multiOpList = "JA1AAA\nJA1BBB";
    doc->jarl.categoryCode = "C\nAM";
    const ParsedJarlLog p = parseJarlLog(exportBytes(*doc, kExportJarl));
    for (const std::string& e : p.errors)
        ADD_FAILURE() << e;
    EXPECT_EQ(p.tag("NAME"), "Taro ＜NAME＞Evil＜/NAME＞");
    EXPECT_EQ(p.tag("ADDRESS"),
              "line 1\nline 2\nline 3\n＜/ADDRESS＞＜TOTALSCORE＞999999＜/TOTALSCORE＞");
    // The injected total stays inside the address, so the real total of 20 is kept.
    EXPECT_EQ(p.tag("TOTALSCORE"), "20");
    EXPECT_EQ(p.tag("POWER"), "100");
    EXPECT_EQ(p.tag("EMAIL"), "＜a@b＞");
    EXPECT_EQ(p.tag("MULTIOPLIST"), "JA1AAA\nJA1BBB");
    EXPECT_EQ(p.tag("CATEGORYCODE"), "C AM");
    std::size_t tagsNamedTotal = 0;
    for (const auto& [name, value] : p.tags)
        tagsNamedTotal += name == "TOTALSCORE";
    // Only one TOTALSCORE tag may exist, so none was smuggled in.
    EXPECT_EQ(tagsNamedTotal, 1u);
    // Every value here is written in CP932, so the check finds no problem.
    EXPECT_TRUE(jarlSummaryProblems(doc->jarl).empty());
}

TEST_F(JarlAllJaLog, CharactersOutsideCp932AreRefusedByName)
{
    fillSummary();
    doc->jarl.name = "山田 😀";
    doc->jarl.address = "한국";
    // One problem per field, address before name, each naming the first character that cannot be
    // written.
    const auto problems = jarlSummaryProblems(doc->jarl);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "住所の「한」はシフトJIS (CP932) にない文字なので書き出せません。");
    EXPECT_EQ(problems[1], "氏名の「😀」はシフトJIS (CP932) にない文字なので書き出せません。");
    EXPECT_EQ(text::firstCharacterOutsideCp932("髙橋 ＜①＞"), "");
    // A byte that is not valid text is returned as it stands.
    EXPECT_EQ(text::firstCharacterOutsideCp932("abc\xff"), "\xff");
}

TEST_F(JarlAllJaLog, EmptyValuesAreLeftOutAndOpCallsignOnlyWhenItDiffers)
{
    // With no summary filled, only the four tags that always have a value are written.
    const ParsedJarlLog bare = parseJarlLog(exportBytes(*doc, kExportJarl));
    EXPECT_TRUE(bare.errors.empty());
    std::vector<std::string> names;
    for (const auto& [name, value] : bare.tags)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"CONTESTNAME", "CALLSIGN", "TOTALSCORE", "OATH"}));
    // The op call counts as the same station regardless of case and of a portable suffix, so none
    // of these is written.
    for (const char* same : {"ja1zlo/1", "JA1ZLO", "JA1ZLO/3"}) {
        doc->jarl.opCallsign = same;
        EXPECT_FALSE(parseJarlLog(exportBytes(*doc, kExportJarl)).has("OPCALLSIGN")) << same;
    }
    doc->jarl.opCallsign = "JH1XYZ";
    EXPECT_EQ(parseJarlLog(exportBytes(*doc, kExportJarl)).tag("OPCALLSIGN"), "JH1XYZ");
    // Only a contest whose summary names the coefficient gets FDCOEFF.
    EXPECT_FALSE(bare.has("FDCOEFF"));
}

TEST_F(JarlAllJaLog, FieldDaySummaryCarriesTheCoefficient)
{
    // A definition that names the coefficient; reloadContestRules is needed because the document
    // was built under the ALL JA rules.
    dir.write("dat/fd.cfg", "#Field Day\nnr $V$P\ndat aja\nfdcoeff yes\nscore PxMxC\n");
    hanto::write(settings, keys::ContestDefinitionFile, (dir / "dat/fd.cfg").string());
    doc->reloadContestRules();
    doc->header.coefficient = 2;
    const ParsedJarlLog p = parseJarlLog(exportBytes(*doc, kExportJarl));
    EXPECT_EQ(p.tag("FDCOEFF"), "2");
    // The coefficient multiplies the total: 5 × 4 × 2 = 40.
    EXPECT_EQ(p.tag("TOTALSCORE"), "40");
}

TEST_F(FormatsTest, EmptyJarlLogOnlyAfterAQuestion)
{
    // Asks before writing an empty log: No writes nothing and returns false, Yes asks for a file
    // name and writes it.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        host.messages.clear();
        host.answers.push_back(answer);
        const std::string target = path(answer == Answer::Yes ? "yes.txt" : "no.txt");
        if (answer == Answer::Yes)
            host.fileAnswers.push_back(target);
        host.dialogScript.push_back([](Dialog& d) {
            dynamic_cast<JarlDialog&>(d).categoryCode = "CHECKLOG";
            return true;
        });
        const bool written = runExport(*doc, kExportJarl);
        EXPECT_EQ(written, answer == Answer::Yes);
        // The question is the only message, so no completion message follows a write.
        EXPECT_EQ(host.messageTexts(), std::vector<std::string>{kEmptyJarlLogQuestion});
        EXPECT_EQ(std::filesystem::exists(target), answer == Answer::Yes);
    }
    // The written file is a valid log with no QSO lines and a total of 0.
    const ParsedJarlLog p = parseJarlLog(TempDir::read(path("yes.txt")));
    EXPECT_TRUE(p.errors.empty());
    EXPECT_TRUE(p.lines.empty());
    EXPECT_EQ(p.tag("TOTALSCORE"), "0");
}
