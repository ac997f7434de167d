// Edge cases of the writers, each checked against the layout's columns.
#include "formats/AdifWriter.h"
#include "formats/CabrilloWriter.h"
#include "formats/HamlogWriters.h"
#include "formats/LogTaroWriter.h"
#include "formats/SuperCheckWriter.h"
#include "formats/LogReaders.h"
#include "formats/ZlogDosTextWriter.h"
#include "formats/ZlogWinTextWriter.h"

#include "GoldenLog.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hanto;
using namespace hanto::test;

namespace {

// One QSO at 21:30 on 3 November, with both multipliers flagged new, points 1 and no operator or
// memo; each test copies it and changes only what it checks.
const QsoSpec kPlain{11, 3, 2130, "JA1ABC", 599, "10H", 599, "1005H", "1005", 1, "AB", 1, "7",
                     "CW", "H", 1, 0, "", ""};

// Returns a fresh copy, so each caller can change it without touching kPlain.
CQso plain() { return *makeQso(kPlain); }

// Copies each QSO into its own heap object, giving the owning list the log writers take.
std::vector<std::unique_ptr<CQso>> listOf(std::initializer_list<CQso> qsos)
{
    std::vector<std::unique_ptr<CQso>> list;
    for (const auto& q : qsos)
        list.push_back(std::make_unique<CQso>(q));
    return list;
}

// Splits text on CR LF and returns the lines without their ends, so "a\r\nb\r\n" gives {"a","b"}.
// A bare LF or CR does not split, so it stays inside a line where a check can see it. Text that
// does not end in CR LF fails the check, and its last part is dropped.
std::vector<std::string> lines(const std::string& crlfText)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = crlfText.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(crlfText.substr(start, end - start));
    EXPECT_EQ(start, crlfText.size()) << "text must end with CR LF";
    return out;
}

} // namespace

TEST(ZlogWriters, DateAndTimeColumns)
{
    CQso q = plain();
    // The Windows layout writes a zero-padded year/month/day. The DOS layout has no year: it
    // right-aligns the month in three columns and the day in four, then writes a blank and the
    // zero-padded time.
    EXPECT_EQ(winTextLine(q).substr(0, 17), "2005/11/03 21:30 ");
    EXPECT_EQ(dosTextLine(q, kDosNarrow).substr(0, 13), " 11   3 2130 ");
    q.setDateTime(2006, 1, 2, 0, 5, 0);
    EXPECT_EQ(winTextLine(q).substr(0, 17), "2006/01/02 00:05 ");
    EXPECT_EQ(dosTextLine(q, kDosNarrow).substr(0, 13), "  1   2 0005 ");
}

TEST(ZlogWriters, MultipliersOnlyWhereNew)
{
    CQso q = plain();
    // The Windows line holds the two multipliers at columns 54 to 65, six columns each, with a
    // dash where one is not new. The DOS line has one multiplier right-aligned in columns 50 to
    // 55, left blank when not new.
    EXPECT_EQ(winTextLine(q).substr(54, 12), "1005  AB    ");
    EXPECT_EQ(dosTextLine(q, kDosNarrow).substr(50, 6), "  1005");
    q.newMulti1 = 0;
    q.newMulti2 = 0;
    EXPECT_EQ(winTextLine(q).substr(54, 12), "-     -     ");
    EXPECT_EQ(dosTextLine(q, kDosNarrow).substr(50, 6), "      ");
}

TEST(ZlogWriters, PointsMinusOneAndMemoSeparators)
{
    CQso q = plain();
    // Both layouts write a points value of -1 as it is.
    q.points = -1;
    q.memo = "QRP";
    std::string win = winTextLine(q);
    // In the Windows line the points start at column 76 and the memo at 79; in the DOS line the
    // memo starts at 72, after a blank at 71.
    EXPECT_EQ(win.substr(75), " -1 QRP");    // memo right behind the points field
    std::string dos = dosTextLine(q, kDosNarrow);
    EXPECT_EQ(dos.substr(67), " -1  QRP");   // one blank before the memo
}

TEST(ZlogWriters, WinTxNumberFollowsPointsOrColumn98)
{
    CQso q = plain();
    q.txNumber = 2;
    // With no operator, TX# comes at column 79, right after the points field, followed by two
    // blanks.
    EXPECT_EQ(winTextLine(q).substr(76), "1  TX#2  ");
    q.operatorName = "OP";
    std::string line = winTextLine(q);
    EXPECT_EQ(line.substr(79, 7), "%%OP%% ");
    EXPECT_EQ(line.substr(86, 12), std::string(12, ' '));
    // With an operator, %%OP%% and its blank take columns 79 to 85, and blanks pad on to column
    // 98, where TX# starts.
    EXPECT_EQ(line.substr(98), "TX#2  ");
    // An operator that already passes column 98 is not padded.
    q.operatorName = std::string(20, 'A');
    line = winTextLine(q);
    // A 20-letter operator ends its field at 79 + 2 + 20 + 3 = 104, past 98, so TX# follows there
    // with no padding.
    EXPECT_EQ(line.substr(79 + 2 + 20 + 3), "TX#2  ");
}

TEST(ZlogWriters, DosWideLayoutForTenCharacterNumbers)
{
    CQso q = plain();
    CQso longNumber = plain();
    longNumber.sentNumber = "1234567890";
    auto narrow = listOf({q, q});
    auto wide = listOf({q, longNumber});
    // dosLayoutFor picks one layout for the whole list: a single ten-character sent number makes
    // it the wide one, and both QSOs then use its columns.
    EXPECT_EQ(&dosLayoutFor(narrow), &kDosNarrow);
    EXPECT_EQ(&dosLayoutFor(wide), &kDosWide);

    // The output is the column header line and two QSO lines; the header's spaces after "sent" and
    // "rcvd" grow from 9 and 6 to 30 and 27 in the wide layout.
    auto out = lines(writeDosTextLog(wide));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], "mon day time  callsign      sent" + std::string(30, ' ') + "rcvd" +
                          std::string(27, ' ') + "multi   MHz mode pts memo");
    // Both QSO lines use the wide number columns: received RST at 58, multiplier ends at 97.
    for (int i : {1, 2}) {
        EXPECT_EQ(out[i].substr(58, 3), "599") << i;
        EXPECT_EQ(out[i].substr(92, 6), "  1005") << i;
    }
    auto narrowOut = lines(writeDosTextLog(narrow));
    EXPECT_EQ(narrowOut[0], "mon day time  callsign      sent" + std::string(9, ' ') + "rcvd" +
                                std::string(6, ' ') + "multi   MHz mode pts memo");
}

TEST(ZlogWriters, DosTxNumberColumn)
{
    CQso q = plain();
    q.txNumber = 3;
    std::string narrow = dosTextLine(q, kDosNarrow);
    // TX# sits at a fixed column in the DOS layout: 91 in the narrow one and 133 in the wide one.
    EXPECT_EQ(narrow.find("TX#"), 91u);
    EXPECT_EQ(narrow.substr(91), "TX#3 ");
    EXPECT_EQ(dosTextLine(q, kDosWide).find("TX#"), 133u);
    q.operatorName = "OP";
    // The operator field " %%OP%%" starts at 71, and thirteen blanks pad it out to 91, where TX#
    // stays.
    EXPECT_EQ(dosTextLine(q, kDosNarrow).substr(71), " %%OP%%" + std::string(13, ' ') + "TX#3 ");
}

TEST(CabrilloWriter, QsoLineColumnsAndModes)
{
    struct Case {
        const char* band;
        const char* mode;
        const char* begins;
    };
    // The frequency is right-aligned in five columns after "QSO: "; AM goes out as PH, and a mode
    // Cabrillo lacks leaves its field blank.
    const Case cases[] = {
        {"7", "CW", "QSO:  7000 CW 2005-11-03 2130 "},
        {"1.9", "SSB", "QSO:  1800 PH "},
        {"28", "AM", "QSO: 28000 PH "},
        {"2400", "FM", "QSO:   2.3 FM "},
        {"10G", "RTTY", "QSO:    10 RY "},
        {"430", "Other", "QSO:   432    2005"},
    };
    for (const auto& c : cases) {
        QsoSpec s = kPlain;
        s.band = c.band;
        s.mode = c.mode;
        auto list = listOf({*makeQso(s)});
        CabrilloHeader h;
        h.callsign = "JA1ZLO";
        auto out = lines(writeCabrillo(list, h));
        // The lines are START-OF-LOG, CALLSIGN, CREATED-BY, the QSO and END-OF-LOG, so the QSO is
        // at index 3.
        ASSERT_EQ(out.size(), 5u);
        EXPECT_TRUE(out[3].starts_with(c.begins)) << out[3];
    }
}

TEST(CabrilloWriter, HeaderLinesOnlyWhenGiven)
{
    auto list = listOf({plain()});
    CabrilloHeader h;
    // An empty header writes only the start line, CREATED-BY with the program name alone, the QSO
    // and the end line.
    auto out = lines(writeCabrillo(list, h));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], "START-OF-LOG: 2.0");
    EXPECT_EQ(out[1], "CREATED-BY: Hanto");
    EXPECT_EQ(out[3], "END-OF-LOG:");
    // Given values come out in a fixed order, with CLAIMED-SCORE and CREATED-BY ahead of NAME and
    // ADDRESS, and the header's own CREATED-BY text replaces the default.
    h = {"CQ-WW-CW", "JA1ZLO", "MULTI-ONE", "Taro", "Tokyo", "306", "Hanto 1.2.3"};
    out = lines(writeCabrillo(list, h));
    std::vector<std::string> head(out.begin(), out.begin() + 8);
    EXPECT_EQ(head, (std::vector<std::string>{"START-OF-LOG: 2.0", "CONTEST: CQ-WW-CW",
                                              "CALLSIGN: JA1ZLO", "CATEGORY: MULTI-ONE",
                                              "CLAIMED-SCORE: 306", "CREATED-BY: Hanto 1.2.3",
                                              "NAME: Taro", "ADDRESS: Tokyo"}));
}

TEST(CabrilloWriter, QtcRecordsFromCompleteMemosOnly)
{
    struct Case {
        const char* memo;
        bool qtc;
    };
    const Case cases[] = {
        {"[QTC1/10 DL1ABC 2005-11-04 0005 599]", true},
        {"[QTC 12/3 OK1XX 2005-11-04 2359 x]", true},
        {"[QTC1/10 DL1ABC 2005-11-04 0005]", true},   // "]" is the eighth word
        {"[QTC1/10 DL1ABC 2005-11-04]", false},
        {"[QTC1/10 DL1ABC]", false},
        {"QTC1/10 DL1ABC 2005-11-04 0005 599", false},
        {" [QTC1/10 DL1ABC 2005-11-04 0005 599]", false},
        {"", false},
    };
    // A memo yields a QTC only when it starts with "[QTC" at its first character and holds at
    // least a date and a time; a leading blank, a missing bracket or a cut-off record gives none.
    for (const auto& c : cases)
        EXPECT_EQ(parseQtcMemo(c.memo).has_value(), c.qtc) << c.memo;

    CQso a = plain();
    a.memo = "[QTC12/3 OK1XX 2005-11-04 2359 x]";
    a.receivedNumber = "1005H";
    CQso b = plain();
    b.memo = "[QTC1/10 DL1ABC]";
    auto list = listOf({a, b, plain()});
    CabrilloHeader h;
    h.callsign = "JA1ZLO";
    auto out = lines(writeCabrillo(list, h));
    // The complete memo in a gives a QTC line; the cut-off memo in b gives none, and the QTC line
    // comes after every QSO line.
    ASSERT_EQ(out.size(), 8u);   // start, callsign, created-by, 3 QSO, 1 QTC, end
    EXPECT_TRUE(out[5].starts_with("QSO:"));
    // The QTC line takes band and mode from its QSO and pads "12/3" to "012/03". It ends with the
    // header callsign, then the QSO's time, call and received number.
    EXPECT_EQ(out[6], "QTC:  7000 CW 2005-11-04 2359 OK1XX         012/03     JA1ZLO        2130 "
                      "JA1ABC        1005H");
    EXPECT_EQ(out[7], "END-OF-LOG:");
}

TEST(CabrilloWriter, MicrowaveFrequenciesReadBackOnTheirBands)
{
    for (const char* band : {"1200", "2400", "5600", "10G", "430", "50", "1.9", "28"}) {
        QsoSpec s = kPlain;
        s.band = band;
        auto list = listOf({*makeQso(s)});
        // With an empty header the QSO is the third line; reading it back must give the same band,
        // so the frequency written for each band lies inside that band for the reader.
        auto out = lines(writeCabrillo(list, {}));
        auto q = parseCabrilloQsoLine(out[2]);
        ASSERT_TRUE(q) << band;
        EXPECT_EQ(q->bandText(), band);
    }
}

TEST(HamlogWriters, PortableCallAndZone)
{
    QsoSpec s = kPlain;
    s.callsign = "JA1ABC/1";
    CQso q = *makeQso(s);
    // The old and 4.45 layouts split the portable suffix into a field of its own, while 5.00 keeps
    // the whole callsign; the last argument switches the time's trailing letter from J to U.
    std::string old = hamlogLine(q, HamlogLayout::Old, false);
    EXPECT_TRUE(old.starts_with("\"JA1ABC\",\"1\",")) << old;
    // The old layout writes the date as six digits and the time without a colon; 4.45 and 5.00 use
    // slashes and a colon.
    EXPECT_NE(old.find("\"051103\",\"2130J\""), std::string::npos) << old;
    std::string v445 = hamlogLine(q, HamlogLayout::V445, false);
    EXPECT_TRUE(v445.starts_with("\"JA1ABC\",\"1\",\"05/11/03\",\"21:30J\",")) << v445;
    std::string v500 = hamlogLine(q, HamlogLayout::V500, true);
    EXPECT_TRUE(v500.starts_with("\"JA1ABC/1\",\"05/11/03\",\"21:30U\",")) << v500;
    EXPECT_NE(hamlogLine(q, HamlogLayout::Old, true).find("\"2130U\""), std::string::npos);
    EXPECT_NE(hamlogLine(q, HamlogLayout::V445, true).find("\"21:30U\""), std::string::npos);
}

TEST(HamlogWriters, QuotesInsideFieldsAreWrittenAsTheyAre)
{
    CQso q = plain();
    q.memo = "say \"hi\"";
    // A double quote inside a value is written unchanged, not doubled, so the memo field reads
    // "say "hi"".
    EXPECT_NE(hamlogLine(q, HamlogLayout::V500, false).find("\"say \"hi\"\""), std::string::npos);
    EXPECT_EQ(splitPortable("JA1ABC"), (std::pair<std::string, std::string>{"JA1ABC", ""}));
    // splitPortable cuts at the first slash only: "W1AW/JA1/P" gives "W1AW" and "JA1/P", and a
    // call without a slash gets an empty suffix.
    EXPECT_EQ(splitPortable("W1AW/JA1/P"),
              (std::pair<std::string, std::string>{"W1AW", "JA1/P"}));
}

// A line feed inside a value would start a line of its own: in a Cabrillo file
// that reads as a forged QSO. Every text export keeps each value on its line.
TEST(TextExports, ControlCharactersInValuesNeverStartALine)
{
    // The first QSO puts LF, CR LF, tab, DEL and 0x01 into its values, some with a whole QSO line
    // behind them; the second QSO is plain.
    CQso q = plain();
    q.callsign = "JA1ABC\nQSO";
    q.receivedNumber = "10\r\n05H";
    q.memo = "memo\nQSO:  7000 CW 2005-11-03 2130 JA1ZZZ 599 1 JA9XX 599 1 0\x7f\x01";
    q.operatorName = "OP\tA";
    auto list = listOf({q, plain()});
    CabrilloHeader h;
    // Header values carry the same kind of line breaks, including a forged QSO line and
    // END-OF-LOG.
    h.contest = "ALLJA1\r\nQSO:  7000 CW 2005-11-03 2130 JA1ZZZ 599 1 JA9XX 599 1 0";
    h.callsign = "JA1ZZZ\n";
    h.name = "Taro\nEND-OF-LOG:";
    h.address = "Tokyo\r";
    AdifExportHeader adifHeader;
    adifHeader.stationCallsign = "JA1ZZZ\n<EOH>";

    struct Case {
        const char* name;
        std::string text;
        std::size_t lines;
    };
    // Cabrillo has start, contest, callsign, created-by, name, address, two QSO lines and end,
    // nine lines in all. The zLog texts add a header line to the two QSOs, and the CSV and super
    // check files hold just the two.
    const Case cases[] = {
        {"Cabrillo", writeCabrillo(list, h), 9},
        {"zLog for Windows text", writeWinTextLog(list), 3},
        {"zLog for DOS text", writeDosTextLog(list), 3},
        {"HAMLOG old", writeHamlogCsv(list, HamlogLayout::Old, false), 2},
        {"HAMLOG 4.45", writeHamlogCsv(list, HamlogLayout::V445, false), 2},
        {"HAMLOG 5.00", writeHamlogCsv(list, HamlogLayout::V500, false), 2},
        {"ログ太郎", writeLogTaroCsv(list), 2},
        {"super check", writeSuperCheckFile(list), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // lines splits only at CR LF, so any stray control byte stays inside a line and fails the
        // check below.
        auto out = lines(c.text);
        EXPECT_EQ(out.size(), c.lines);
        for (const auto& line : out)
            for (char ch : line)
                EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << line;
    }
    auto cabrillo = lines(cases[0].text);
    // Only the two real QSO lines start with "QSO:"; the forged ones stay inside other lines.
    EXPECT_EQ(std::count_if(cabrillo.begin(), cabrillo.end(),
                            [](const std::string& l) { return l.starts_with("QSO:"); }),
              2);
    EXPECT_EQ(cabrillo.back(), "END-OF-LOG:");
    // Each CR and each LF in the contest name became one blank, leaving "ALLJA1" and the forged
    // text as a single CONTEST line.
    EXPECT_EQ(cabrillo[1], "CONTEST: ALLJA1  QSO:  7000 CW 2005-11-03 2130 JA1ZZZ 599 1 JA9XX 599 1 0");

    // ADIF counts each value's length, and its string fields hold no line ends.
    std::string adif = writeAdif(list, adifHeader);
    // No tab from the operator name survives in the ADIF text.
    EXPECT_EQ(std::count(adif.begin(), adif.end(), '\t'), 0);
    EXPECT_NE(adif.find("<COMMENT:"), std::string::npos);
    // Neither the memo nor the header callsign keeps a CR inside its value.
    EXPECT_EQ(adif.find("memo\r"), std::string::npos);
    EXPECT_EQ(adif.find("JA1ZZZ\r"), std::string::npos);
}
