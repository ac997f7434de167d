/*
 * Checks the in-memory QSO record. It covers the text tables for band, mode and power codes, the
 * blank defaults, calendar access kept in UTC, and the comma-separated line that toLine writes and
 * fromLine reads. It also covers which fields sameQso compares, the lock marker, the base call and
 * the validation messages. Calendar setters and the line reader get edge inputs such as a leap
 * day, non-numeric fields and an overlong memo.
 */
#include "log/CQso.h"
#include "log/QsoCodes.h"
#include "log/QsoValidation.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

using namespace hanto;

TEST(QsoCodes, TextToCodeTable)
{
    // Each text is looked up in all three tables, and -1 means no match. Matching is exact and
    // case-sensitive: "10G" is band 15 but "10g" fails, "Other" is mode 5 but "other" fails, and
    // the empty text matches nothing.
    struct Case { std::string_view text; int band, mode, power; };
    const Case cases[] = {
        {"1.9", 0, -1, -1}, {"10G", 15, -1, -1}, {"10g", -1, -1, -1}, {"sum", 16, -1, -1},
        {"CW", -1, 0, -1}, {"Other", -1, 5, -1}, {"other", -1, -1, -1}, {"High", -1, -1, 3},
        {"h", -1, -1, -1}, {"P", -1, -1, 0}, {"", -1, -1, -1}, {"L", -1, -1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bandFromText(c.text), c.band) << c.text;
        EXPECT_EQ(modeFromText(c.text), c.mode) << c.text;
        EXPECT_EQ(powerFromText(c.text), c.power) << c.text;
    }
    EXPECT_EQ(bandText(12), "1200");
    EXPECT_EQ(modeText(4), "RTTY");
    EXPECT_EQ(powerText(2), "M");
}

TEST(CQso, BlankRecord)
{
    CQso q;
    EXPECT_EQ(q.time, -1);
    EXPECT_EQ(q.points, -1);
    EXPECT_EQ(q.band, -1);
    EXPECT_EQ(q.mode, -1);
    EXPECT_EQ(q.power, -1);
    EXPECT_EQ(q.txNumber, 0);
    EXPECT_EQ(q.sentRst, 0);
    EXPECT_TRUE(q.callsign.empty());
}

TEST(CQso, CalendarIsStoredAsUtcWhateverTheZone)
{
    // The stored value must be the same on every machine, so the zone must not matter.
    setenv("TZ", "America/New_York", 1);
    // tzset makes the C library reread TZ, so local-time calls see the new zone before setDateTime
    // runs.
    tzset();
    CQso q;
    q.setDateTime(2005, 11, 3, 21, 30, 0);
    EXPECT_EQ(q.time, 1131053400);
    EXPECT_EQ(q.hour(), 21);
    EXPECT_EQ(q.minute(), 30);
    EXPECT_EQ(q.hourMinuteText(), "21:30");
    unsetenv("TZ");
    // Rereading the restored environment keeps later tests in the default zone.
    tzset();
}

TEST(CQso, CalendarSetters)
{
    CQso q;
    q.setDateTime(2005, 11, 3, 21, 30, 45);
    // setHourMinute takes hours times 100 plus minutes and zeroes the 45 seconds set just before.
    q.setHourMinute(2359);
    EXPECT_EQ(q.hour(), 23);
    EXPECT_EQ(q.minute(), 59);
    EXPECT_EQ(q.second(), 0);
    // setSecondsOfDay moves only the time of day; the day stays 3.
    q.setSecondsOfDay(3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(q.secondsOfDay(), 3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(q.day(), 3);
    // After these date setters second() is 0, although setSecondsOfDay left it at 5, so at least
    // one of them resets the seconds.
    q.setYear(2024);
    q.setMonth(2);
    q.setDay(29);
    EXPECT_EQ(q.year(), 2024);
    EXPECT_EQ(q.month(), 2);
    EXPECT_EQ(q.day(), 29);
    EXPECT_EQ(q.second(), 0);
}

TEST(CQso, CalendarConstructorSetsFlagsFromTexts)
{
    // The calendar constructor takes hours times 100 plus minutes (2130) and band, mode and power
    // as texts. With multi 1 filled and multi 2 empty, the new-multi flags come out 1 and 0.
    CQso q(2005, 11, 3, 2130, "JA1ABC", 599, "10H", 599, "1005H", "1005", "", "7", "CW", "High",
           1, 2, "OP", "memo");
    EXPECT_EQ(q.time, 1131053400);
    EXPECT_EQ(q.newMulti1, 1);
    EXPECT_EQ(q.newMulti2, 0);
    EXPECT_EQ(q.band, 2);
    EXPECT_EQ(q.mode, 0);
    EXPECT_EQ(q.power, 3);
    // Texts the tables reject ("7M", lowercase "cw", "x") leave the codes at -1 instead of failing
    // construction.
    CQso bad(2005, 11, 3, 2130, "JA1ABC", 599, "", 599, "", "", "", "7M", "cw", "x", 1, 0, "", "");
    EXPECT_EQ(bad.band, -1);
    EXPECT_EQ(bad.mode, -1);
    EXPECT_EQ(bad.power, -1);
}

TEST(CQsoLine, RoundTripKeepsCommasAndJapaneseMemo)
{
    CQso q(1131053400, "JA1ABC/1", 599, "10H", 59, "1005M", "1005", 1, "", 0, 2, 0, 3, 1, 4,
           text::toCp932("山田"), text::toCp932("a,b 東京,都"));
    // The line is 17 comma-joined fields in constructor order with the memo last. fromLine takes
    // the rest of the line as the memo, so commas inside it survive.
    std::string line = q.toLine();
    EXPECT_EQ(line.substr(0, 52), "1131053400,JA1ABC/1,599,10H,59,1005M,1005,1,,0,2,0,3");
    EXPECT_EQ(CQso::fromLine(line), q);
    CQso comma;
    comma.memo = "a,b";
    EXPECT_TRUE(comma.toLine().ends_with(",a,b"));
    EXPECT_EQ(CQso::fromLine(comma.toLine()).memo, "a,b");
}

TEST(CQsoLine, ReaderIsForgiving)
{
    // A field that is empty or starts with a non-digit reads as 0, as with the time "abc" and the
    // received RST "x5", and missing trailing fields keep their blank values.
    CQso q = CQso::fromLine("abc,JA1X,,10,x5");
    EXPECT_EQ(q.time, 0);
    EXPECT_EQ(q.callsign, "JA1X");
    EXPECT_EQ(q.sentRst, 0);
    EXPECT_EQ(q.sentNumber, "10");
    EXPECT_EQ(q.receivedRst, 0);
    EXPECT_EQ(q.memo, "");
    CQso empty = CQso::fromLine("");
    EXPECT_EQ(empty.callsign, "");
    std::string longMemo(70, 'm');
    // After 16 commas the rest is the memo, and fromLine keeps at most 63 bytes: 70 and 64 bytes
    // are cut to 63, while exactly 63 stays whole.
    CQso cut = CQso::fromLine("1,A,0,,0,,,0,,0,0,0,0,0,0,," + longMemo);
    EXPECT_EQ(cut.memo.size(), 63u);
    std::string memo64(64, 'x');
    EXPECT_EQ(CQso::fromLine("1,A,0,,0,,,0,,0,0,0,0,0,0,," + memo64).memo.size(), 63u);
    std::string memo63(63, 'x');
    EXPECT_EQ(CQso::fromLine("1,A,0,,0,,,0,,0,0,0,0,0,0,," + memo63).memo, memo63);
}

TEST(CQso, SameQsoComparesOnlyItsEightFields)
{
    // b differs from a only in fields sameQso ignores. Each change below touches one of the eight
    // fields it does compare and must break the match; a callsign differing only in case breaks it
    // too.
    CQso a(1000, "JA1ABC", 599, "10H", 599, "11H", "11", 1, "", 0, 2, 0, 3, 1, 0, "OP", "m");
    CQso b = a;
    b.sentRst = 59;
    b.receivedNumber = "12";
    b.multi1 = "";
    b.newMulti1 = 0;
    b.txNumber = 3;
    EXPECT_TRUE(a.sameQso(b));
    const std::function<void(CQso&)> changes[] = {
        [](CQso& q) { q.callsign = "ja1abc"; }, [](CQso& q) { q.time += 1; },
        [](CQso& q) { q.band = 3; },           [](CQso& q) { q.mode = 1; },
        [](CQso& q) { q.power = 2; },          [](CQso& q) { q.points = 0; },
        [](CQso& q) { q.operatorName = "X"; }, [](CQso& q) { q.memo = "M"; },
    };
    for (const auto& change : changes) {
        CQso c = a;
        change(c);
        EXPECT_FALSE(a.sameQso(c));
    }
}

TEST(CQso, LockAndBaseCall)
{
    CQso q;
    // isLocked finds "[LOCK]" at the end of the memo; at the start it does not count.
    q.memo = "note [LOCK]";
    EXPECT_TRUE(q.isLocked());
    q.memo = "[LOCK] note";
    EXPECT_FALSE(q.isLocked());
    q.callsign = "JA1ABC/1";
    EXPECT_EQ(q.baseCall(), "JA1ABC");
    // baseCallOf keeps the part before the slash, which is empty for "/P".
    EXPECT_EQ(baseCallOf("JA1ABC"), "JA1ABC");
    EXPECT_EQ(baseCallOf("/P"), "");
}

TEST(QsoValidation, Messages)
{
    // The band, mode and power texts are checked in that order, giving one message per bad code
    // that names the field in half-width katakana; "CW" passes.
    auto messages = invalidCodeMessages({"7M", "CW", "x"});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "ﾊﾞﾝﾄﾞ 7M は不正です。");
    EXPECT_EQ(messages[1], "ﾊﾟﾜｰ x は不正です。");
    EXPECT_TRUE(invalidCodeMessages({"7", "CW", "H"}).empty());
    // insertProblems also checks the callsign, quotes each bad value and ends every message with a
    // newline, and an empty result means nothing is wrong. Lowercase "ssb" fails because mode
    // texts are case-sensitive.
    EXPECT_EQ(insertProblems("", {"7", "ssb", "H"}),
              "ｺｰﾙｻｲﾝ \"\" は不正です。\nﾓｰﾄﾞ \"ssb\" は不正です。\n");
    EXPECT_EQ(insertProblems("JA1ABC", {"7", "SSB", "H"}), "");
}
