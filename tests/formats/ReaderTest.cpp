// The three text readers: the writers' lines read back, the header and band
// rules, and any bytes read safely.
#include "document/ExportFlow.h"
#include "formats/LogReaders.h"
#include "formats/ZlogDosTextWriter.h"
#include "formats/ZlogWinTextWriter.h"
#include "log/LogFormatDetect.h"
#include "text/Cp932.h"

#include "contest/MultiplierTable.h"
#include "FormatsFixture.h"

#include <ctime>
#include <random>
#include <utime.h>

using namespace hanto;
using namespace hanto::test;

namespace {

// Which fields survive a format.
enum Kept : unsigned {
    // Each flag is its own bit, so a test ORs together the fields its format carries and
    // expectKept checks only those; fields outside every flag are compared for all formats.
    kKeepYear = 1,
    kKeepMultipliers = 2,   // both, where their flags were set
    kKeepMulti1Only = 4,
    kKeepOperatorMemo = 8,
    kKeepPointsPower = 16,
};

// Compares a read-back QSO with the one that was written, field by field. Month, day, hour,
// minute, callsign, both reports and numbers, band and transmitter are always checked; the rest is
// checked only where the flags in kept say the format holds it.
void expectKept(const CQso& original, const CQso& read, unsigned kept, int index)
{
    // Every failure inside this call is tagged with the QSO's index and callsign, so a mismatch in
    // a loop over the whole log names the QSO it came from.
    SCOPED_TRACE("QSO " + std::to_string(index) + " " + original.callsign);
    // With the year kept, the whole time value must match, seconds and year included; without it,
    // only the calendar parts compared below are checked.
    if (kept & kKeepYear) {
        EXPECT_EQ(read.time, original.time);
    }
    EXPECT_EQ(read.month(), original.month());
    EXPECT_EQ(read.day(), original.day());
    EXPECT_EQ(read.hour(), original.hour());
    EXPECT_EQ(read.minute(), original.minute());
    EXPECT_EQ(read.callsign, original.callsign);
    EXPECT_EQ(read.sentRst, original.sentRst);
    EXPECT_EQ(read.sentNumber, original.sentNumber);
    EXPECT_EQ(read.receivedRst, original.receivedRst);
    EXPECT_EQ(read.receivedNumber, original.receivedNumber);
    EXPECT_EQ(read.band, original.band);
    EXPECT_EQ(read.txNumber, original.txNumber);
    // A format writes a multiplier only where it was new, so the expected value is empty wherever
    // the flag was clear: multi1 "1005" with newMulti1 0 must read back as "" with newMulti1 0.
    std::string m1 = original.newMulti1 ? original.multi1 : "";
    std::string m2 = original.newMulti2 ? original.multi2 : "";
    // Either flag covers the first multiplier; only kKeepMultipliers also covers the second, since
    // the DOS layout keeps just one.
    if (kept & (kKeepMultipliers | kKeepMulti1Only)) {
        EXPECT_EQ(read.multi1, m1);
        // A read multiplier counts as new exactly when one was written.
        EXPECT_EQ(read.newMulti1, m1.empty() ? 0 : 1);
    }
    if (kept & kKeepMultipliers) {
        EXPECT_EQ(read.multi2, m2);
        EXPECT_EQ(read.newMulti2, m2.empty() ? 0 : 1);
    }
    if (kept & kKeepOperatorMemo) {
        EXPECT_EQ(read.operatorName, original.operatorName);
        EXPECT_EQ(read.memo, original.memo);
    }
    if (kept & kKeepPointsPower) {
        EXPECT_EQ(read.mode, original.mode);
        EXPECT_EQ(read.points, original.points);
        // The text layouts keep no power: it comes back from the sent number's last letter.
        EXPECT_EQ(read.powerText(), original.sentNumber.substr(original.sentNumber.size() - 1));
    }
}

// Sets both the access and the modification time of the file at path to noon on 15 June of the
// given year, local time, for readers that take the year from the file.
void setModificationYear(const std::string& path, int year)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    // tm_mon counts from zero, so 5 is June; a mid-year noon keeps the stamp inside the year
    // whatever the zone offset.
    tm.tm_mon = 5;
    tm.tm_mday = 15;
    tm.tm_hour = 12;
    // A negative tm_isdst lets mktime work out whether summer time applies, so the hour is not
    // shifted by one.
    tm.tm_isdst = -1;
    utimbuf times{std::mktime(&tm), std::mktime(&tm)};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

} // namespace

TEST_F(FormatsTest, WindowsTextRoundTripFromBinary)
{
    fillGolden(*doc);
    // The chain goes log, binary export, binary load, Windows text, text load, so the text reader
    // is checked against what the binary reader made of the same QSOs.
    std::string zlo = write("golden.zlo", exportBytes(*doc, kExportZlogBinary));
    auto binary = newDoc();
    ASSERT_TRUE(binary->load(zlo, LoadMode::Open));
    std::string all = write("golden.all", winTextLogBytes(*binary));
    auto text = newDoc();
    ASSERT_TRUE(text->load(all, LoadMode::Open));
    ASSERT_EQ(text->count(), binary->count());
    for (std::size_t i = 0; i < binary->count(); ++i)
        expectKept(binary->qso(i), text->qso(i),
                   kKeepYear | kKeepMultipliers | kKeepOperatorMemo | kKeepPointsPower,
                   static_cast<int>(i));
    // Opening a text log leaves the document unmodified and named after the text file it came
    // from.
    EXPECT_FALSE(text->isModified());
    EXPECT_EQ(text->fileName(), all);
    // Written again, the text is the same bytes.
    EXPECT_EQ(winTextLogBytes(*text), winTextLogBytes(*binary));
    // Straight from the log (no binary step, so points -1 stay -1) it reads back too.
    auto direct = newDoc();
    // readFixture gives the stored bytes and write puts them in the test directory, returning the
    // path that load takes.
    ASSERT_TRUE(direct->load(write("direct.all", readFixture("golden.all")), LoadMode::Open));
    ASSERT_EQ(direct->count(), doc->count());
    for (std::size_t i = 0; i < doc->count(); ++i)
        expectKept(doc->qso(i), direct->qso(i),
                   kKeepYear | kKeepMultipliers | kKeepOperatorMemo | kKeepPointsPower,
                   static_cast<int>(i));
    // Writing the directly read log reproduces the fixture byte for byte, so the reader and writer
    // agree on every column.
    EXPECT_EQ(winTextLogBytes(*direct), readFixture("golden.all"));
}

TEST_F(FormatsTest, DosTextRoundTripTakesTheFilesYear)
{
    fillGolden(*doc);
    // Each pass builds its own document from the golden log, so the wide pass's change does not
    // leak into the narrow one.
    for (bool wide : {false, true}) {
        auto d = newDoc();
        fillGolden(*d);
        if (wide)
            d->qso(0).receivedNumber = "1234567890AB";
        std::string txt = write(wide ? "wide.txt" : "narrow.txt", dosTextLogBytes(*d));
        // The DOS layout has no year column; the reader takes the year from the file's
        // modification time, so every QSO must come back in 2011 whatever year the golden log
        // used.
        setModificationYear(txt, 2011);
        auto back = newDoc();
        ASSERT_TRUE(back->load(txt, LoadMode::Open));
        ASSERT_EQ(back->count(), d->count());
        for (std::size_t i = 0; i < d->count(); ++i) {
            expectKept(d->qso(i), back->qso(i),
                       kKeepMulti1Only | kKeepOperatorMemo | kKeepPointsPower,
                       static_cast<int>(i));
            EXPECT_EQ(back->qso(i).year(), 2011);
            // The DOS layout carries only the first multiplier, so the second always reads back
            // empty.
            EXPECT_EQ(back->qso(i).multi2, "");
        }
    }
}

TEST_F(FormatsTest, CabrilloRoundTrip)
{
    fillGolden(*doc);
    // Only the year and the fields expectKept always checks go through it; mode, points, power and
    // multipliers are checked below against the reader's own rules.
    std::string cbr = write("golden.cbr", exportBytes(*doc, kExportCabrillo));
    auto back = newDoc();
    ASSERT_TRUE(back->load(cbr, LoadMode::Open));
    ASSERT_EQ(back->count(), doc->count());
    for (std::size_t i = 0; i < doc->count(); ++i) {
        const CQso& o = doc->qso(i);
        const CQso& r = back->qso(i);
        expectKept(o, r, kKeepYear, static_cast<int>(i));
        // AM goes out as phone; a mode Cabrillo has no name for comes back as Other.
        const std::string mode = o.modeText() == "AM" ? "SSB" : o.modeText();
        EXPECT_EQ(r.modeText(), mode) << i;
        // Cabrillo carries no points or multipliers: the contest's rules give
        // them (the built-in rules here, with no multiplier table, so nothing
        // is new), nothing on a band that does not count.
        const bool counts = isRealBand(r.band) && back->tally.bandEnabled[r.band];
        EXPECT_EQ(r.points, counts ? 1 : 0) << i;
        EXPECT_EQ(r.powerText(), "P");
        // multiplierOf derives the expected multiplier from the received number; newMulti1 stays 0
        // because no multiplier table is loaded.
        EXPECT_EQ(r.multi1, counts ? multiplierOf(r.receivedNumber) : "") << i;
        EXPECT_TRUE(r.multi2.empty() && r.memo.empty() && r.operatorName.empty());
        EXPECT_EQ(r.newMulti1, 0);
    }
    // The header comes from the CALLSIGN and CONTEST lines of the exported file.
    EXPECT_EQ(back->header.stationCallsign, "JA1ZLO");
    EXPECT_EQ(back->header.contestName, "JIDX-CW");
}

TEST_F(FormatsTest, Cabrillo3ImportsExactlyLike2)
{
    // Current loggers write 3.0; its QSO lines are those of 2.0. Header lines
    // only 3.0 has (CATEGORY-OPERATOR and the like) are skipped like every
    // other line that is not a QSO.
    std::string v2 = readFixture("golden.cbr");
    // The 2.0 fixture must start with this exact header, so swapping only these bytes gives a 3.0
    // file whose remaining lines are identical.
    const std::string head = "START-OF-LOG: 2.0";
    ASSERT_TRUE(v2.starts_with(head));
    std::string v3 = "START-OF-LOG: 3.0" + v2.substr(head.size());
    // Three header lines that only 3.0 defines go just before the first QSO line, with CR LF ends
    // like the rest of the file.
    v3.insert(v3.find("QSO:"), "CATEGORY-OPERATOR: SINGLE-OP\r\nCLUB: JARL\r\nSOAPBOX: hi\r\n");
    // Both Open and Append must read the two versions alike.
    for (LoadMode mode : {LoadMode::Open, LoadMode::Append}) {
        auto a = newDoc();
        auto b = newDoc();
        ASSERT_TRUE(a->load(write("v2.log", v2), mode));
        ASSERT_TRUE(b->load(write("v3.log", v3), mode));
        // The fixture holds six QSO lines; checking the count first keeps the loop below from
        // passing on two empty logs.
        ASSERT_EQ(a->count(), 6u);
        ASSERT_EQ(b->count(), a->count());
        for (std::size_t i = 0; i < a->count(); ++i)
            EXPECT_EQ(b->qso(i), a->qso(i)) << i;
        EXPECT_EQ(b->header.stationCallsign, a->header.stationCallsign);
        EXPECT_EQ(b->header.contestName, a->header.contestName);
    }
    // Neither load may report a message to the host; the extra 3.0 lines are skipped silently.
    EXPECT_TRUE(host.messages.empty()) << host.lastMessage();
}

TEST(Readers, WindowsTextLineFields)
{
    // The line follows the Windows text columns: date, time, callsign, sent RST and number,
    // received RST and number, the two multipliers, band, mode, points, the operator between %%
    // marks, the transmitter and the memo.
    std::string line = "2005/11/03 21:35 JH1XYZ       59  10M     59  100110M 100110AB    144  "
                       "SSB  2  %%TANAKA%%         TX#2  memo text ";
    auto q = parseWinTextLine(line);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->time, secondsFromCalendar(2005, 11, 3, 21, 35, 0));
    EXPECT_EQ(q->callsign, "JH1XYZ");
    EXPECT_EQ(q->sentNumber, "10M");
    EXPECT_EQ(q->receivedNumber, "100110M");
    EXPECT_EQ(q->multi1, "100110");
    EXPECT_EQ(q->multi2, "AB");
    // Both multiplier columns hold values rather than a dash, so both are flagged new.
    EXPECT_EQ(q->newMulti1 + q->newMulti2, 2);
    // Power is the last letter of the sent number "10M", so it comes back as M.
    EXPECT_EQ(q->powerText(), "M");
    EXPECT_EQ(q->points, 2);
    EXPECT_EQ(q->operatorName, "TANAKA");
    EXPECT_EQ(q->txNumber, 2);
    // The memo keeps its trailing blank, because the reader takes the rest of the line as it is.
    EXPECT_EQ(q->memo, "memo text ");
    // The file's header line, a comment line and an empty line are not QSOs, so none of them gives
    // a result.
    EXPECT_FALSE(parseWinTextLine("zLog for Windows "));
    EXPECT_FALSE(parseWinTextLine(";comment"));
    EXPECT_FALSE(parseWinTextLine(""));
}

TEST(Readers, EmptyFieldsStayEmpty)
{
    // A QSO with no sent or received number, written and parsed by both text layouts, must leave
    // the number fields empty instead of sliding the next column into them.
    CQso q;
    q.setDateTime(2005, 11, 3, 21, 30, 0);
    q.callsign = "JA1ABC";
    q.sentRst = 599;
    q.receivedRst = 579;
    q.band = 2;
    q.mode = 0;
    q.points = 1;
    auto win = parseWinTextLine(winTextLine(q));
    ASSERT_TRUE(win);
    EXPECT_EQ(win->sentNumber, "");
    EXPECT_EQ(win->receivedRst, 579);
    EXPECT_EQ(win->receivedNumber, "");
    EXPECT_EQ(win->bandText(), "7");
    // The DOS reader needs the layout width and a year, since the line holds no year.
    auto dos = parseDosTextLine(dosTextLine(q, kDosNarrow), DosWidth::Narrow, 2005);
    ASSERT_TRUE(dos);
    EXPECT_EQ(dos->sentNumber, "");
    EXPECT_EQ(dos->receivedRst, 579);
    EXPECT_EQ(dos->receivedNumber, "");
    EXPECT_EQ(dos->bandText(), "7");
    EXPECT_EQ(dos->points, 1);
    // An unknown band and mode, both -1, survive the Windows text round trip as -1 and leave the
    // points untouched.
    q.band = -1;
    q.mode = -1;
    win = parseWinTextLine(winTextLine(q));
    EXPECT_EQ(win->band, -1);
    EXPECT_EQ(win->mode, -1);
    EXPECT_EQ(win->points, 1);
}

TEST(Readers, CabrilloBandsAndModes)
{
    struct Case {
        const char* frequency;
        const char* band;
    };
    // The table pins the edges: 6999 is still 3.5 while 7000 is 7; 431.9 is still 144 while 432 is
    // 430; 10 and 49 are both 10G; and 35000, above every HF band, still reads as 28.
    const Case cases[] = {
        {"1.2", "1200"}, {"2.3", "2400"}, {"5.7", "5600"},  {"10", "10G"},   {"49", "10G"},
        {"50", "50"},    {"144", "144"},  {"431.9", "144"}, {"432", "430"},  {"1800", "1.9"},
        {"3500", "3.5"}, {"6999", "3.5"}, {"7000", "7"},    {"10100", "10"}, {"14000", "14"},
        {"18068", "18"}, {"21000", "21"}, {"24890", "24"},  {"28000", "28"}, {"29999", "28"},
        // Cabrillo 3.0: microwave band names and VHF and up in kHz.
        {"1.2G", "1200"}, {"2.3G", "2400"}, {"5.7g", "5600"}, {"10G", "10G"},
        {"50125", "50"}, {"144200", "144"}, {"433020", "430"}, {"1294500", "1200"},
        {"2400100", "2400"}, {"5760100", "5600"}, {"10368100", "10G"}, {"35000", "28"},
    };
    for (const auto& c : cases) {
        std::string line = std::string("QSO: ") + c.frequency +
                           " CW 2005-11-03 2130 JA1ZLO 599 10H JA1ABC 599 1005H 1";
        auto q = parseCabrilloQsoLine(line);
        ASSERT_TRUE(q) << line;
        EXPECT_EQ(q->bandText(), c.band) << c.frequency;
        EXPECT_EQ(q->modeText(), "CW") << c.frequency;
        EXPECT_EQ(q->callsign, "JA1ABC") << c.frequency;
        EXPECT_EQ(q->receivedNumber, "1005H") << c.frequency;
    }
    // Mode codes are matched exactly, so DG and the lowercase cw both become Other.
    const std::pair<const char*, const char*> modes[] = {
        {"CW", "CW"}, {"PH", "SSB"}, {"FM", "FM"}, {"RY", "RTTY"}, {"DG", "Other"}, {"cw", "Other"}};
    for (auto [cabrillo, mode] : modes) {
        auto q = parseCabrilloQsoLine(std::string("QSO: 7000 ") + cabrillo +
                                      " 2005-11-03 2130 JA1ZLO 599 10H JA1ABC 599 1005H 3");
        EXPECT_EQ(q->modeText(), mode) << cabrillo;
        // The last field of a QSO line is the transmitter number; points come back as 1 and power
        // as P for every Cabrillo QSO.
        EXPECT_EQ(q->txNumber, 3);
        EXPECT_EQ(q->points, 1);
        EXPECT_EQ(q->powerText(), "P");
        EXPECT_EQ(q->callsign, "JA1ABC");
        EXPECT_EQ(q->sentNumber, "10H");
        EXPECT_EQ(q->receivedNumber, "1005H");
        EXPECT_EQ(q->time, secondsFromCalendar(2005, 11, 3, 21, 30, 0));
    }
    // A QTC line is not a QSO, and a bare QSO: tag with no fields gives nothing.
    EXPECT_FALSE(parseCabrilloQsoLine("QTC:  3500 PH 2005-11-04 0005 DL1ABC"));
    EXPECT_FALSE(parseCabrilloQsoLine("QSO:"));
    // A line without a frequency leaves the band unknown.
    EXPECT_EQ(parseCabrilloQsoLine("QSO: x CW")->band, -1);
}

TEST_F(FormatsTest, CabrilloHeaderLinesOnlyWhenOpened)
{
    const std::string cbr = "START-OF-LOG: 2.0\r\nCONTEST: CQ-WW-CW\r\nCALLSIGN: JA9XYZ\r\n"
                            "QSO: 14000 CW 2005-11-03 2130 JA9XYZ 599 25 W1AW 599 05 0\r\n"
                            "QTC: ignored\r\nEND-OF-LOG:\r\n";
    std::string file = write("a.cbr", cbr);
    // Opening the file takes the station callsign and contest name from its CALLSIGN and CONTEST
    // lines; the QTC and END-OF-LOG lines add no QSO.
    ASSERT_TRUE(doc->load(file, LoadMode::Open));
    EXPECT_EQ(doc->count(), 1u);
    EXPECT_EQ(doc->header.stationCallsign, "JA9XYZ");
    EXPECT_EQ(doc->header.contestName, "CQ-WW-CW");

    auto other = newDoc();
    other->header.stationCallsign = "JA1ZLO";
    other->header.contestName = "OWN";
    // Appending and then merging the same file leave one QSO, and neither mode touches the
    // document's own header.
    ASSERT_TRUE(other->load(file, LoadMode::Append));
    ASSERT_TRUE(other->load(file, LoadMode::Merge));
    EXPECT_EQ(other->count(), 1u);
    EXPECT_EQ(other->header.stationCallsign, "JA1ZLO");
    EXPECT_EQ(other->header.contestName, "OWN");
}

TEST_F(FormatsTest, MergingTheSameWindowsTextTwiceAddsNothing)
{
    fillGolden(*doc);
    // The golden log goes through the Windows text writer, and that file is merged into an empty
    // document.
    std::string all = write("g.all", winTextLogBytes(*doc));
    auto d = newDoc();
    // The golden QSO whose blank points the text layout writes as -1 is left
    // out by the record check, the other five come in once.
    ASSERT_TRUE(d->load(all, LoadMode::Merge));
    EXPECT_EQ(d->count(), 5u);
    // A second merge of the same file finds every QSO already present and adds none.
    ASSERT_TRUE(d->load(all, LoadMode::Merge));
    EXPECT_EQ(d->count(), 5u);
    // And they are in the log file.
    EXPECT_FALSE(d->isModified());
    // fileName names the binary log the merge wrote, and its bytes equal a fresh binary image of
    // the document.
    EXPECT_EQ(TempDir::read(d->fileName()), d->binaryLogBytes());
}

TEST_F(FormatsTest, JapaneseTextSurvivesEveryTextReader)
{
    auto d = newDoc();
    fillGolden(*d);
    // QSO 1 of the golden log carries the Japanese memo.
    const std::string op = d->qso(1).operatorName;
    const std::string memo = d->qso(1).memo;
    // Each export kind goes to a file with the name paired with it and is opened from there.
    for (auto [name, kind] : {std::pair{"j.all", 2}, std::pair{"j.txt", 3}}) {
        auto back = newDoc();
        ASSERT_TRUE(back->load(write(name, exportBytes(*d, kind)), LoadMode::Open));
        EXPECT_EQ(back->qso(1).operatorName, op) << name;
        EXPECT_EQ(back->qso(1).memo, memo) << name;
        // Text is kept as CP932 bytes; once converted, the memo must read as the original
        // Japanese.
        EXPECT_EQ(text::fromCp932(back->qso(1).memo), "移動運用 test");
    }
}

TEST(Readers, HostileLinesNeverCrash)
{
    // These lines are empty, truncated, overlong, full of separators or high bytes, or have
    // numbers far out of range. Each goes to all four parsers; the test asks only that parsing
    // returns and that any result stays within bounds.
    const std::string cases[] = {
        "",
        "2",
        "9999999999999/99999999999/-99999999999 99999999999:-9999999999",
        "2005/11/03 21:30 JA1ABC",
        "2005/11/03 21:30 JA1ABC       xx  yy      zz  ww      -     -     7    CW   x  %%",
        "2005/11/03 21:30 JA1ABC       599 10H     599 1005H   1005  -     7    CW   1  %%OP",
        "2005/11/03 21:30 JA1ABC       599 10H     599 1005H   1005  -     7    CW   1  TX#",
        "2005/11/03 21:30 JA1ABC       599 10H     599 1005H   1005  -     7    CW   1  TX#99999999999999",
        std::string(255, '%'),
        std::string(255, ' '),
        std::string(40, '\xff') + std::string(200, '\x81'),
        " 11   3 2130 JA1ABC     599",
        " 11   3 2130 JA1ABC     59910H       5991005H       1005     7  CW  1   %%",
        "QSO: ",
        "QSO: 7000",
        "QSO: 1e308 CW 9999-99-99 9999",
        "QSO: -99999999999999999999999999999999999999.5 CW",
        "QSO: 7000 CW 2005-11-03 2130 " + std::string(220, 'A'),
    };
    for (const auto& line : cases) {
        SCOPED_TRACE(line);
        auto w = parseWinTextLine(line);
        auto dn = parseDosTextLine(line, DosWidth::Narrow, 2005);
        auto dw = parseDosTextLine(line, DosWidth::Wide, 2005);
        auto c = parseCabrilloQsoLine(line);
        if (w) {
            // A memo is cut from the line, so it can never be longer than the line.
            EXPECT_LE(w->memo.size(), line.size());
        }
        if (dn) {
            // The DOS reader keeps an operator name to at most 32 bytes.
            EXPECT_LE(dn->operatorName.size(), 32u);
        }
        (void)dw;
        (void)c;
    }
}

TEST_F(FormatsTest, HostileFilesLoadSafely)
{
    // A fixed seed makes the noise the same on every run, so a failure can be reproduced.
    std::mt19937 random(5);
    std::string noise(200000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    // nul.all is built with an explicit length of 50, so the string keeps its embedded NUL and the
    // bytes after it instead of stopping at the NUL.
    const std::pair<const char*, std::string> files[] = {
        {"nul.all", std::string("zLog for Windows \n2005/11/03 21:30 JA\0BC  599 10H\n", 50)},
        {"noend.all", "zLog for Windows \n2005/11/03 21:30 JA1ABC       599 10H"},
        {"long.all", "zLog for Windows \n2005/11/03 21:30 JA1ABC" + std::string(5000, 'X') +
                         "\n2005/11/03 21:31 JA1ABD\n"},
        {"noise.all", "zLog for Windows \n" + noise},
        {"noise.txt", "mon \n" + noise},
        {"noise.cbr", "START-OF-LOG: 2.0\nQSO: " + noise},
        {"wide.txt", "mon " + std::string(100, ' ') + "\n" + noise},
    };
    for (const auto& [name, bytes] : files) {
        auto d = newDoc();
        // Every file, however broken, must still load; the QSOs it yields are then checked for
        // bounded callsigns and memos free of NUL bytes.
        ASSERT_TRUE(d->load(write(name, bytes), LoadMode::Open)) << name;
        for (const auto& q : d->qsos()) {
            EXPECT_LE(q->callsign.size(), 255u);
            EXPECT_EQ(q->memo.find('\0'), std::string::npos);
        }
    }
    // A line longer than a line may be gives one QSO, not one per 255 bytes.
    auto d = newDoc();
    // The 5000-byte run after JA1ABC stays in the first QSO's line, so the next line becomes the
    // second QSO and is still parsed.
    ASSERT_TRUE(d->load(write("long2.all", files[2].second), LoadMode::Open));
    ASSERT_EQ(d->count(), 2u);
    EXPECT_EQ(d->qso(1).callsign, "JA1ABD");
    // The line that ends without a line end is still read.
    auto e = newDoc();
    // The final line has no line end but is still read; 10H shows its fields were split.
    ASSERT_TRUE(e->load(write("noend2.all", files[1].second), LoadMode::Open));
    ASSERT_EQ(e->count(), 1u);
    EXPECT_EQ(e->qso(0).sentNumber, "10H");
}

TEST_F(FormatsTest, LargeFileWithoutLineEndsIsOneQso)
{
    // 30u << 20 is 31,457,280 bytes of A after the header, with no line end; the reader must make
    // them one QSO and cap its memo at 255 bytes.
    std::string big = "zLog for Windows \n" + std::string(30u << 20, 'A');
    auto d = newDoc();
    ASSERT_TRUE(d->load(write("big.all", big), LoadMode::Open));
    ASSERT_EQ(d->count(), 1u);
    EXPECT_LE(d->qso(0).memo.size(), 255u);
}

TEST(Readers, HugeNumbersAreBounded)
{
    // Points beyond any contest are kept within a range the per-band sums can hold.
    std::string win = "2005/11/03 21:30 JA1ABC       599 10H     599 1005H   1005  -     7    CW   "
                      "99999999999";
    auto q = parseWinTextLine(win);
    ASSERT_TRUE(q);
    // 99999999999 points are clamped to 1,000,000.
    EXPECT_EQ(q->points, 1'000'000);
    std::string dos = " 11   3 2130 JA1ABC     59910H       5991005H       1005     7  CW  "
                      "-99999999999";
    auto d = parseDosTextLine(dos, DosWidth::Narrow, 2005);
    ASSERT_TRUE(d);
    // A negative overflow is clamped the same way, to -1,000,000.
    EXPECT_EQ(d->points, -1'000'000);
    // The eleven-digit year does not come back as typed: it is bounded, and the overflowing month,
    // day and time then carry it only a few years past one million.
    auto far = parseWinTextLine("99999999999/99/99 99:99");
    ASSERT_TRUE(far);
    EXPECT_GT(far->year(), 1'000'000);   // normalised from month 99, day 99, 99:99
    EXPECT_LT(far->year(), 1'000'010);
}
