// ADIF: the export read field by field by a parser of this test's own, the
// reader's rules, hostile files, and which files detection takes for ADIF.
#include "document/ExportFlow.h"
#include "formats/AdifReader.h"
#include "log/LogFormatDetect.h"
#include "log/QsoCodes.h"
#include "text/Cp932.h"

#include "contest/MultiplierTable.h"
#include "FormatsFixture.h"

#include <map>
#include <random>

using namespace hanto;
using namespace hanto::test;

namespace {

using Fields = std::map<std::string, std::string>;

// Header fields and record fields are kept in maps, so the comparisons check names and values but
// not the order of fields.
struct ParsedAdif {
    std::string preamble;
    Fields header;
    std::vector<Fields> records;
};

// A strict reader of what the export writes: a free-text line, one header
// field per line, <EOH>, then one record per line, fields "<NAME:LENGTH>" with
// exactly LENGTH bytes behind and parted by one blank, closed by " <EOR>".
// Anything else fails the test.
ParsedAdif parseExport(const std::string& s)
{
    ParsedAdif out;
    // The first CRLF ends the free-text line. It must hold no '<' so a reader cannot take part of
    // it for a tag.
    std::size_t p = s.find("\r\n");
    EXPECT_NE(p, std::string::npos);
    out.preamble = s.substr(0, p);
    EXPECT_EQ(out.preamble.find('<'), std::string::npos);
    p += 2;
    // Points at the header until <EOH>, then at the record being built.
    Fields* fields = &out.header;
    Fields record;
    while (p < s.size()) {
        // Single blanks and CRLFs between fields are skipped, and nothing else is allowed between
        // them.
        if (s.compare(p, 2, "\r\n") == 0 || s[p] == ' ') {
            p += s[p] == ' ' ? 1 : 2;
            continue;
        }
        if (s.compare(p, 5, "<EOH>") == 0) {
            // A second <EOH> would arrive with fields already pointing at the record.
            EXPECT_EQ(fields, &out.header) << "second <EOH>";
            fields = &record;
            p += 5;
            continue;
        }
        if (s.compare(p, 5, "<EOR>") == 0) {
            EXPECT_EQ(fields, &record) << "<EOR> in the header";
            // The record must close with exactly " <EOR>\r\n": one blank before the tag and a line
            // end after it.
            EXPECT_EQ(s.compare(p - 1, 8, " <EOR>\r\n"), 0) << "record end at " << p;
            // The finished record is copied out and then cleared for the next one.
            out.records.push_back(record);
            record.clear();
            p += 5;
            continue;
        }
        // The colon must come before the '>' of the same tag. Otherwise the tag has no length, or
        // the colon belongs to a later field.
        std::size_t colon = s.find(':', p);
        std::size_t close = s.find('>', p);
        if (s[p] != '<' || colon == std::string::npos || close == std::string::npos ||
            colon > close) {
            ADD_FAILURE() << "not a field at " << p << ": " << s.substr(p, 20);
            return out;
        }
        std::string name = s.substr(p + 1, colon - p - 1);
        // stoul would accept "06" or " 6". Comparing the digits with to_string of the parsed value
        // rejects any form but the plain one.
        std::size_t length = std::stoul(s.substr(colon + 1, close - colon - 1));
        EXPECT_EQ(std::to_string(length), s.substr(colon + 1, close - colon - 1));
        // substr stops at the end of the text, so a length running past the end shows up as a
        // shorter value.
        std::string value = s.substr(close + 1, length);
        EXPECT_EQ(value.size(), length) << name;
        p = close + 1 + length;
        // The byte after the value must be a blank or CR. A length one too short or too long lands
        // on a value byte instead.
        EXPECT_TRUE(p < s.size() && (s[p] == ' ' || s[p] == '\r')) << name << " ends badly";
        // emplace reports false when the name is already in this header or record.
        EXPECT_TRUE(fields->emplace(name, value).second) << name << " twice";
    }
    // Bytes after the last <EOR> that started a record would leave it non-empty here.
    EXPECT_TRUE(record.empty()) << "last record without <EOR>";
    return out;
}

// Gives the expected operator and comment texts as the literals' own bytes, which the export must
// match exactly.
std::string utf8(const char* s) { return s; }

// The golden log's records, Japan time taken back nine hours; the QSO at
// 00:05 on the 4th is on the 3rd in UTC.
std::vector<Fields> expectedJstRecords()
{
    // Every record carries the same station callsign and sent number. insert adds them to each map
    // below, none of which has these keys already.
    const Fields common = {{"STATION_CALLSIGN", "JA1ZLO"}, {"STX_STRING", "10H"}};
    std::vector<Fields> r = {
        {{"CALL", "JA1ABC/1"}, {"QSO_DATE", "20051103"}, {"TIME_ON", "123000"}, {"BAND", "40m"},
         {"MODE", "CW"}, {"RST_SENT", "599"}, {"RST_RCVD", "599"}, {"SRX_STRING", "1005H"}},
        {{"CALL", "JH1XYZ"}, {"QSO_DATE", "20051103"}, {"TIME_ON", "123500"}, {"BAND", "2m"},
         {"MODE", "SSB"}, {"RST_SENT", "59"}, {"RST_RCVD", "59"}, {"SRX_STRING", "100110M"},
         {"OPERATOR", utf8("田中")}, {"COMMENT", utf8("移動運用 test")}},
        {{"CALL", "7K1AAA"}, {"QSO_DATE", "20051103"}, {"TIME_ON", "130000"}, {"BAND", "13cm"},
         {"MODE", "FM"}, {"RST_SENT", "59"}, {"RST_RCVD", "59"}, {"SRX_STRING", "12L"},
         {"OPERATOR", "OP1"}},
        {{"CALL", "JA2QRP"}, {"QSO_DATE", "20051103"}, {"TIME_ON", "150500"}, {"BAND", "80m"},
         {"MODE", "AM"}, {"RST_SENT", "59"}, {"RST_RCVD", "59"}, {"SRX_STRING", "1203P"},
         {"COMMENT", "[QTC1/10 DL1ABC 2005-11-04 0005 599]"}},
        // Other has no ADIF mode: no MODE at all.
        {{"CALL", "W1AW"}, {"QSO_DATE", "20051104"}, {"TIME_ON", "005900"}, {"BAND", "3cm"},
         {"RST_SENT", "599"}, {"RST_RCVD", "599"}, {"SRX_STRING", "05"}, {"OPERATOR", "HIRO"},
         {"COMMENT", "QSL"}},
        // The dupe goes out like the rest, its marker in the comment.
        {{"CALL", "JA1ZZZ/QRP"}, {"QSO_DATE", "20051104"}, {"TIME_ON", "010000"}, {"BAND", "10m"},
         {"MODE", "RTTY"}, {"RST_SENT", "599"}, {"RST_RCVD", "599"}, {"SRX_STRING", "1001H"},
         {"COMMENT", "-DUPE- "}},
    };
    for (auto& f : r)
        f.insert(common.begin(), common.end());
    return r;
}

// A log that keeps UTC goes out with its own times.
std::vector<Fields> expectedUtcRecords()
{
    // Only the date and time differ. For example, the first QSO at 21:30 on the 3rd goes out as
    // 123000 from a Japan-time log but as 213000 from a UTC log.
    std::vector<Fields> r = expectedJstRecords();
    const std::pair<const char*, const char*> when[] = {
        {"20051103", "213000"}, {"20051103", "213500"}, {"20051103", "220000"},
        {"20051104", "000500"}, {"20051104", "095900"}, {"20051104", "100000"}};
    // Indices follow the order of expectedJstRecords, one time per golden QSO.
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i]["QSO_DATE"] = when[i].first;
        r[i]["TIME_ON"] = when[i].second;
    }
    return r;
}

// Compares only what ADIF carries. Points and multipliers are recomputed on reading and are
// checked by the calling test.
void expectSameQsos(const CHantoDoc& original, const CHantoDoc& back)
{
    ASSERT_EQ(back.count(), original.count());
    for (std::size_t i = 0; i < original.count(); ++i) {
        SCOPED_TRACE("QSO " + std::to_string(i));
        const CQso& o = original.qso(i);
        const CQso& r = back.qso(i);
        EXPECT_EQ(r.callsign, o.callsign);
        EXPECT_EQ(r.time, o.time);
        EXPECT_EQ(r.band, o.band);
        EXPECT_EQ(r.mode, o.mode);
        EXPECT_EQ(r.sentRst, o.sentRst);
        EXPECT_EQ(r.receivedRst, o.receivedRst);
        EXPECT_EQ(r.sentNumber, o.sentNumber);
        EXPECT_EQ(r.receivedNumber, o.receivedNumber);
        EXPECT_EQ(r.operatorName, o.operatorName);
        EXPECT_EQ(r.memo, o.memo);
        // ADIF keeps no power: it comes back from the sent number's last letter.
        EXPECT_EQ(r.powerText(), "H");
    }
}

// What the reader handed over and found, gathered for the checks.
struct AdifRead : TextLogHeader {
    // Each QSO the reader handed to the callback, in file order.
    std::vector<CQso> qsos;
};

// readAdifLog returns the header part, including the unreadable count, and passes each kept QSO to
// the callback. Assigning through the base reference fills the header part of r without touching
// qsos. utc false means times are moved from UTC to Japan time.
AdifRead read(const std::string& adif, bool utc = false)
{
    AdifRead r;
    static_cast<TextLogHeader&>(r) =
        readAdifLog(adif, utc, [&r](CQso&& q) { r.qsos.push_back(std::move(q)); });
    return r;
}

// A minimal record the reader keeps: call, date and four-digit time. Cases are placed between
// copies of it to show a bad record does not swallow its neighbours.
const char* const kGoodRecord = "<CALL:6>JA1GOD<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>\n";

} // namespace

TEST_F(FormatsTest, AdifExportFieldByFieldAndBackForJstAndUtcLogs)
{
    // A fixed host clock makes the export's creation timestamp known, and it appears as 20261212
    // 210509.
    host.wallClock = secondsFromCalendar(2026, 12, 12, 21, 5, 9);
    for (bool utc : {false, true}) {
        SCOPED_TRACE(utc ? "UTC log" : "JST log");
        auto d = newDoc();
        fillGolden(*d, utc);
        std::string file = write(utc ? "utc.adi" : "jst.adi", exportBytes(*d, kExportAdif));
        ParsedAdif parsed = parseExport(TempDir::read(file));
        EXPECT_FALSE(parsed.preamble.empty());
        EXPECT_EQ(parsed.header.at("ADIF_VER"), "3.1.4");
        EXPECT_EQ(parsed.header.at("PROGRAMID"), "Hanto");
        EXPECT_FALSE(parsed.header.at("PROGRAMVERSION").empty());
        EXPECT_EQ(parsed.header.at("CREATED_TIMESTAMP"), "20261212 210509");
        // Exactly four header fields: nothing beyond the version, program id, version and
        // timestamp.
        EXPECT_EQ(parsed.header.size(), 4u);
        EXPECT_EQ(parsed.records, utc ? expectedUtcRecords() : expectedJstRecords());

        // Back into a log of the same zone gives the same QSOs.
        auto back = newDoc();
        // The reading log takes the same zone, so times read back unchanged.
        back->header.utc = utc;
        ASSERT_TRUE(back->load(file, LoadMode::Append));
        expectSameQsos(*d, *back);
        // ADIF carries no points or multipliers: the contest's rules give them,
        // nothing on a band that does not count.
        for (const auto& q : back->qsos()) {
            // A QSO earns one point and a multiplier from its received number only on a real band
            // enabled in the tally. Otherwise both are empty.
            const bool counts = isRealBand(q->band) && back->tally.bandEnabled[q->band];
            EXPECT_EQ(q->points, counts ? 1 : 0) << q->callsign;
            EXPECT_EQ(q->multi1, counts ? multiplierOf(q->receivedNumber) : "") << q->callsign;
            EXPECT_TRUE(q->multi2.empty());
        }
        // No message means every exported record was read back.
        EXPECT_TRUE(host.messages.empty()) << host.lastMessage();
    }
}

TEST_F(FormatsTest, AdifOpenedGivesAJapanTimeLogWithTheStationCallsign)
{
    // The golden log in UTC, so opening it shows the move to Japan time.
    fillGolden(*doc, true);
    std::string file = write("utc.adi", exportBytes(*doc, kExportAdif));
    auto back = newDoc();
    ASSERT_TRUE(back->load(file, LoadMode::Open));
    ASSERT_EQ(back->count(), doc->count());
    EXPECT_FALSE(back->header.utc);
    for (std::size_t i = 0; i < doc->count(); ++i)
        EXPECT_EQ(back->qso(i).time, doc->qso(i).time + 9 * 3600) << i;
    EXPECT_EQ(back->header.stationCallsign, "JA1ZLO");
    // The opened log is renamed with the .zlo extension, so a later save writes a new file.
    EXPECT_EQ(back->fileName(), path("utc.zlo"));   // a save must not write over the ADIF file
    EXPECT_FALSE(back->isModified());
}

TEST(AdifReader, FieldsInAnyOrderAndCaseUnknownOnesIgnored)
{
    // The free-text line holds '<' and '>' and must not be read as tags. Field names come in mixed
    // case, and App_Other_Thing and foo are unknown and dropped.
    auto r = read("Exported by somebody <with> angle brackets\n"
                  "<adif_ver:5>3.1.0 <programid:3>ABC <EOH>\n"
                  "<time_on:6>213059<Call:6>JA1ABC<App_Other_Thing:3>abc<qso_date:8>20240102"
                  "<band:3>20M<mode:2>cw<rst_sent:3>599<Rst_Rcvd:3>579<stx_string:3>10H"
                  "<srx_string:4>1005<operator:4>TARO<comment:5>hello<foo:2>xx<eor>");
    ASSERT_EQ(r.qsos.size(), 1u);
    EXPECT_EQ(r.unreadable, 0u);
    const CQso& q = r.qsos[0];
    EXPECT_EQ(q.callsign, "JA1ABC");
    // 21:30:59 UTC on 2 January is 06:30:59 on 3 January in Japan time.
    EXPECT_EQ(q.time, secondsFromCalendar(2024, 1, 3, 6, 30, 59));   // 21:30:59 UTC in Japan
    // The ADIF band 20M becomes the log's band text "14".
    EXPECT_EQ(q.bandText(), "14");
    EXPECT_EQ(q.modeText(), "CW");
    EXPECT_EQ(q.sentRst, 599);
    EXPECT_EQ(q.receivedRst, 579);
    EXPECT_EQ(q.sentNumber, "10H");
    EXPECT_EQ(q.receivedNumber, "1005");
    // No power field is read. H comes from the last letter of the sent number 10H.
    EXPECT_EQ(q.powerText(), "H");
    EXPECT_EQ(q.operatorName, "TARO");
    EXPECT_EQ(q.memo, "hello");
    // Into a UTC log the time stays as written.
    EXPECT_EQ(read("<CALL:6>JA1ABC<QSO_DATE:8>20240102<TIME_ON:4>2130<EOR>", true).qsos.at(0).time,
              secondsFromCalendar(2024, 1, 2, 21, 30, 0));
}

TEST(AdifReader, BandFromBandOrElseFrequency)
{
    struct Case {
        const char* band;   // nullptr: no BAND field
        const char* freq;   // nullptr: no FREQ field
        int expect;
    };
    // A known BAND wins over FREQ ("40M" with 14.2 gives 2), and an unknown BAND falls back to
    // FREQ ("bogus" with 21.3 gives 6). Frequencies the log has no band for, negative values, text
    // and a missing field all give -1, yet the record is still kept.
    const Case cases[] = {
        {"40m", nullptr, 2},     {"40M", "14.2", 2},      {nullptr, "7.025", 2},
        {nullptr, "1.9100", 0},  {nullptr, "3.5", 1},     {nullptr, "10.125", 3},
        {nullptr, "50.1", 9},    {nullptr, "144.2", 10},  {nullptr, "433.02", 11},
        {nullptr, "1294.5", 12}, {nullptr, "2400.1", 13}, {nullptr, "5760.1", 14},
        {nullptr, "10368.1", 15}, {"70CM", nullptr, 11},  {"23cm", nullptr, 12},
        {"60m", "5.357", -1},    {nullptr, "5.357", -1},  {"bogus", "21.3", 6},
        {nullptr, "abc", -1},    {nullptr, "-7.0", -1},   {nullptr, nullptr, -1},
        {"6cm", nullptr, 14},    {"17m", nullptr, 5},     {"12m", nullptr, 7},
    };
    for (const auto& c : cases) {
        // Every record has call, date and time, so it is kept whatever its band.
        std::string rec = "<CALL:4>W1AW<QSO_DATE:8>20240101<TIME_ON:4>0000";
        if (c.band)
            rec += "<BAND:" + std::to_string(strlen(c.band)) + ">" + c.band;
        if (c.freq)
            rec += "<FREQ:" + std::to_string(strlen(c.freq)) + ">" + c.freq;
        auto r = read(rec + "<EOR>");
        ASSERT_EQ(r.qsos.size(), 1u) << rec;
        EXPECT_EQ(r.qsos[0].band, c.expect) << rec;
    }
}

TEST(AdifReader, ModesAndExchanges)
{
    // Modes match in any case, USB and LSB become SSB, and a mode the log lacks, or no MODE at
    // all, becomes Other.
    const std::pair<const char*, const char*> modes[] = {
        {"CW", "CW"}, {"ssb", "SSB"}, {"USB", "SSB"}, {"LSB", "SSB"}, {"FM", "FM"},
        {"AM", "AM"}, {"RTTY", "RTTY"}, {"FT8", "Other"}, {"PSK", "Other"}, {nullptr, "Other"}};
    for (auto [mode, expect] : modes) {
        std::string rec = "<CALL:4>W1AW<QSO_DATE:8>20240101<TIME_ON:4>0000";
        if (mode)
            rec += "<MODE:" + std::to_string(strlen(mode)) + ">" + mode;
        auto r = read(rec + "<EOR>");
        ASSERT_EQ(r.qsos.size(), 1u);
        EXPECT_EQ(r.qsos[0].modeText(), expect) << (mode ? mode : "none");
    }
    // Serial numbers stand in for missing exchange texts; the texts win.
    auto r = read("<CALL:4>W1AW<QSO_DATE:8>20240101<TIME_ON:4>0000<STX:3>001<SRX:2>12<EOR>"
                  "<CALL:4>W1AW<QSO_DATE:8>20240101<TIME_ON:4>0001<STX:3>001<STX_STRING:3>10M"
                  "<SRX_STRING:2>AB<SRX:1>9<RST_SENT:3>5NN<EOR>");
    ASSERT_EQ(r.qsos.size(), 2u);
    EXPECT_EQ(r.qsos[0].sentNumber, "001");
    EXPECT_EQ(r.qsos[0].receivedNumber, "12");
    EXPECT_EQ(r.qsos[0].powerText(), "P");
    EXPECT_EQ(r.qsos[1].sentNumber, "10M");
    EXPECT_EQ(r.qsos[1].receivedNumber, "AB");
    EXPECT_EQ(r.qsos[1].powerText(), "M");
    EXPECT_EQ(r.qsos[1].sentRst, 5);
}

TEST(AdifReader, TextsBecomeCp932AndLoseControlCharacters)
{
    // Shift-JIS bytes such as an older logger writes. They are not valid UTF-8 and are kept as
    // they are.
    const std::string kanji = text::toCp932("移動");   // as an older Japanese logger writes it
    // The comment's 10 bytes are a, CR, LF, b, TAB, c, NUL, x, DEL, d. Each control byte becomes a
    // blank, giving "a  b c x d". 田中 is 6 UTF-8 bytes and is stored in CP932.
    auto r = read("<CALL:4>W1AW<QSO_DATE:8>20240101<TIME_ON:4>0000<OPERATOR:6>田中"
                  "<COMMENT:10>a\r\nb\tc" + std::string("\0x", 2) + "\x7F" + "d<EOR>"
                  "<CALL:4>W1AW<QSO_DATE:8>20240101<TIME_ON:4>0001<COMMENT:" +
                  std::to_string(kanji.size()) + ">" + kanji + "<EOR>"
                  "<CALL:4>W1AW<QSO_DATE:8>20240101<TIME_ON:4>0002<COMMENT:400>" +
                  std::string(400, 'm') + "<EOR>");
    ASSERT_EQ(r.qsos.size(), 3u);
    EXPECT_EQ(r.qsos[0].operatorName, text::toCp932("田中"));
    EXPECT_EQ(r.qsos[0].memo, "a  b c x d");
    EXPECT_EQ(r.qsos[1].memo, kanji);
    // A 400-byte comment is cut to the memo's limit of 255 bytes.
    EXPECT_EQ(r.qsos[2].memo, std::string(255, 'm'));
}

TEST(AdifReader, RecordsWithoutCallOrValidDateAndTimeAreCounted)
{
    struct Case {
        const char* record;
        bool kept;
    };
    // Dropped records are counted as unreadable. The cases are a missing or blank call, a call
    // with an inner blank, a missing date or time, a malformed date, 29 February 2023, month 13,
    // day 0, a year before 1930, hour 24, minute or second 60, and times of 3 or 5 digits or with
    // a letter. A leap day, and a date or call padded with blanks, are kept.
    const Case cases[] = {
        {"<QSO_DATE:8>20240101<TIME_ON:4>1200", false},
        {"<CALL:3>   <QSO_DATE:8>20240101<TIME_ON:4>1200", false},
        {"<CALL:7>JA1 ABC<QSO_DATE:8>20240101<TIME_ON:4>1200", false},
        {"<CALL:6>JA1ABC<TIME_ON:4>1200", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>20240101", false},
        {"<CALL:6>JA1ABC<QSO_DATE:7>2024010<TIME_ON:4>1200", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>20230229<TIME_ON:4>1200", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>20241301<TIME_ON:4>1200", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>20240100<TIME_ON:4>1200", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>19291231<TIME_ON:4>1200", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>2024-1-1<TIME_ON:4>1200", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>20240101<TIME_ON:4>2400", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>20240101<TIME_ON:4>1260", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>20240101<TIME_ON:6>120060", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>20240101<TIME_ON:3>120", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>20240101<TIME_ON:5>12000", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>20240101<TIME_ON:4>12a0", false},
        {"<CALL:6>JA1ABC<QSO_DATE:8>20240229<TIME_ON:6>235959", true},
        {"<CALL:6>JA1ABC<QSO_DATE:10> 19300101 <TIME_ON:6>000000", true},
        {"<CALL:8> JA1ABC <QSO_DATE:8>20991231<TIME_ON:4>0000", true},
    };
    for (const auto& c : cases) {
        // Placed between two good records, a kept case gives 3 QSOs and a dropped one gives 2 with
        // one counted unreadable.
        auto r = read(std::string(kGoodRecord) + c.record + "<EOR>" + kGoodRecord);
        EXPECT_EQ(r.qsos.size(), c.kept ? 3u : 2u) << c.record;
        EXPECT_EQ(r.unreadable, c.kept ? 0u : 1u) << c.record;
    }
    EXPECT_EQ(read("<CALL:8> JA1ABC <QSO_DATE:8>20240101<TIME_ON:4>0000<EOR>").qsos.at(0).callsign,
              "JA1ABC");
}

TEST(AdifReader, BadInputKeepsTheWholeRecords)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t kept;
        std::size_t unreadable;
    };
    const std::string good = kGoodRecord;
    // A length past the end, and a value missing at the end, count the record as unreadable. A
    // length running over <EOR> loses only its own record, and reading goes on at the next one. A
    // tag cut off at the end counts nothing. A final record without <EOR> is still kept. A huge
    // length, a type indicator, and junk or binary bytes between or inside fields do no harm.
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"header only", "text\n<EOH>\n", 0, 0},
        {"empty records", "<EOR><eor>\n<EOR>", 0, 0},
        {"no final <EOR>", good + "<CALL:6>JA1XYZ<QSO_DATE:8>20240101<TIME_ON:4>1200\r\n", 2, 0},
        {"length past the end", good + "<CALL:6>JA1XYZ<QSO_DATE:8>20240101<TIME_ON:4>1200"
                                       "<COMMENT:500>cut short",
         1, 1},
        {"length past the end in the first field", "<CALL:60>JA1", 0, 1},
        {"length over the <EOR>", good + "<CALL:6>JA1XYZ<COMMENT:300>abc<EOR>" + good + good, 3, 1},
        {"length over the <EOH>", "<PROGRAMID:300>x<EOH>" + good, 1, 0},
        {"huge length", good + "<COMMENT:99999999999999999999999>x<EOR>" + good, 2, 1},
        {"negative length", "<CALL:-6>JA1ABC<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>" + good, 1, 1},
        {"tags without lengths", "<CALL>JA1ABC<QSO_DATE>20240101<TIME_ON>1200<EOR>" + good, 1, 1},
        {"length not a number", "<CALL:x>JA1ABC<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>" + good,
         1, 1},
        {"type indicator", "<CALL:6:S>JA1ABC<QSO_DATE:8:D>20240101<TIME_ON:4:T>1200<EOR>", 1, 0},
        {"junk between fields", "<CALL:6>JA1ABC junk > < <<< <QSO_DATE:8>20240101 \x01\xff"
                                "<TIME_ON:4>1200<EOR>",
         1, 0},
        {"binary value", good + "<CALL:4>W1AW<QSO_DATE:8>20240101<TIME_ON:4>1200<COMMENT:4>" +
                             std::string("\0\xff\x80<", 4) + "<EOR>",
         2, 0},
        {"lone '<' at the end", good + "<", 1, 0},
        {"open tag at the end", good + "<CALL:", 1, 0},
        {"no '>' at the end", good + "<CALL:6", 1, 0},
        {"value missing at the end", good + "<CALL:6>", 1, 1},
    };
    for (const auto& c : cases) {
        auto r = read(c.bytes);
        EXPECT_EQ(r.qsos.size(), c.kept) << c.name;
        EXPECT_EQ(r.unreadable, c.unreadable) << c.name;
        for (const auto& q : r.qsos) {
            // No kept callsign holds a blank or NUL, and no kept memo holds a NUL, whatever the
            // input.
            EXPECT_EQ(q.callsign.find_first_of(std::string(" \0", 2)), std::string::npos) << c.name;
            EXPECT_EQ(q.memo.find('\0'), std::string::npos) << c.name;
        }
    }
}

TEST_F(FormatsTest, EveryCutOfAnExportKeepsItsWholeRecords)
{
    fillGolden(*doc);
    const std::string full = exportBytes(*doc, kExportAdif);
    // Cuts the export at every byte. Each record whose <EOR> arrived must be kept with its memo
    // intact. At most one more is allowed: the partial last record, kept when its call, date and
    // time arrived.
    for (std::size_t cut = 0; cut <= full.size(); ++cut) {
        const std::string part = full.substr(0, cut);
        std::size_t whole = 0;
        for (std::size_t at = part.find("<EOR>"); at != std::string::npos;
             at = part.find("<EOR>", at + 1))
            ++whole;
        auto r = read(part);
        ASSERT_GE(r.qsos.size(), whole) << cut;
        ASSERT_LE(r.qsos.size(), whole + 1) << cut;
        for (std::size_t i = 0; i < whole; ++i)
            ASSERT_EQ(r.qsos[i].memo, doc->qso(i).memo) << cut;
    }
}

TEST(AdifReader, NoiseReadsSafely)
{
    // A fixed seed makes every run see the same noise.
    std::mt19937 random(14);
    const char* pieces[] = {"<CALL:6>", "<QSO_DATE:8>", "<TIME_ON:4>", "<EOR>", "<EOH>",
                            "<COMMENT:", "20240101", "1200", "JA1ABC", ">", "<", ":", "9"};
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        // About one piece in three is an ADIF fragment and the rest are random bytes, so tags,
        // lengths and records come up often enough to reach the reader's paths.
        for (int i = 0; i < 400; ++i) {
            if (random() % 3 == 0)
                bytes += pieces[random() % std::size(pieces)];
            else
                bytes += static_cast<char>(random());
        }
        // Rounds alternate between a Japan-time and a UTC read.
        auto r = read(bytes, round % 2 == 0);
        for (const auto& q : r.qsos) {
            EXPECT_FALSE(q.callsign.empty());
            EXPECT_LE(q.memo.size(), 255u);
        }
    }
}

TEST_F(FormatsTest, DetectionTakesAdifAndNothingElseForIt)
{
    fillGolden(*doc);
    // A fixed clock keeps the export's bytes the same from run to run.
    host.wallClock = 0;
    const std::string exported = exportBytes(*doc, kExportAdif);
    struct Case {
        const char* name;
        std::string bytes;
        int expect;
    };
    // ADIF is taken with or without a header, with leading blanks, a byte order mark or lowercase
    // tags. An <EOH> inside other formats' text does not make them ADIF. Text after <EOH>, HTML,
    // ADX and a tag without a length count as unreadable.
    const Case cases[] = {
        {"our export", exported, kFormatAdif},
        {"no header", kGoodRecord, kFormatAdif},
        {"no header, blanks first", "\r\n  <call:6>JA1ABC", kFormatAdif},
        {"header tags without text", "<ADIF_VER:5>3.1.0<EOH>", kFormatAdif},
        {"free text header", "Log of JA1ZLO, 2024, ten, commas, here, too, , , , , ,\n<eoh>\n" +
                                 std::string(kGoodRecord),
         kFormatAdif},
        {"byte order mark", "\xEF\xBB\xBFHeader\n<EOH>\n<CALL:1>A", kFormatAdif},
        {"header and no records", "Header\n<EOH>\r\n", kFormatAdif},
        {"windows text", readFixture("golden.all"), kFormatZlogWinText},
        {"dos text", readFixture("golden.txt"), kFormatZlogDosText},
        {"cabrillo", readFixture("golden.cbr"), kFormatCabrillo},
        {"csv", readFixture("golden.logtaro.csv"), kFormatCommaSeparated},
        {"hamlog csv", readFixture("golden.hamlog-500.txt"), kFormatCommaSeparated},
        {"binary", readFixture("golden.zlo"), kFormatZlogBinary},
        {"windows text with <EOH> in a memo",
         "zLog for Windows \r\n2005/11/03 21:30 JA1ABC       599 10H     599 1005H   1005  -     "
         "7    CW   1  <EOH>\r\n<CALL:1>A",
         kFormatZlogWinText},
        {"dos text with <EOH>", "mon day\r\n<EOH>\r\n", kFormatZlogDosText},
        {"<EOH> followed by text", "Header\n<EOH>\nhello", kFormatUnreadable},
        {"html", "<html><body>", kFormatUnreadable},
        {"xml (ADX)", "<?xml version=\"1.0\"?><ADX>", kFormatUnreadable},
        {"tag without length first", "<CALL>JA1ABC", kFormatUnreadable},
    };
    for (const auto& c : cases) {
        // A new host per case keeps messages from one detection out of the next. All cases share
        // one name, so the results differ by content alone.
        FakeHost quiet;
        EXPECT_EQ(detectLogFormat(c.bytes, "x.dat", quiet), c.expect) << c.name;
    }
}
