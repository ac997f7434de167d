/*
 * Exercises two parsers and the received-number check. MultiplierTable splits each line into a
 * code, a number taken from it, a name and one extra word, each cut to a byte limit, while
 * CallsignTable reads super-check lines of callsign, info and extra and keeps them sorted by
 * callsign. isValidReceivedNumber tests a received exchange against the table under a send
 * template, and multiplierOf strips its power letter. Names are CP932 bytes, so the cases convert
 * with text::toCp932 and fromCp932.
 */
#include "contest/MultiplierTable.h"
#include "contest/CallsignTable.h"
#include "TempDir.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

namespace hanto {
namespace {

TEST(MultiplierFile, CommentsAndEmptyLinesAreSkipped)
{
    MultiplierTable t;
    // loadText returns the number of entries added. The comment line and the empty line add none,
    // and the CR before each line end is not kept in the name.
    EXPECT_EQ(t.loadText("; comment\r\n\r\n01 " + text::toCp932("北海道") + "\r\n"), 1u);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].number, 1);
    EXPECT_EQ(t[0].code, "01");
    EXPECT_EQ(text::fromCp932(t[0].name), "北海道");
    EXPECT_EQ(t[0].extra, "");
}

TEST(MultiplierFile, WordsNumbersAndOddLines)
{
    MultiplierTable t;
    // Words are split on tabs and runs of blanks. The name is the second word, extra only the
    // third, and later words are dropped.
    t.loadText("101\tSoya  extra more words\n"
               "end\n"
               "   \n"          // blanks only: no code, no entry
               "-5 minus\n"
               " ;x indented\n" // not a comment: the first byte is a blank
               "99999999999 big\n"
               "01 first\n01 second");
    // Seven entries: the blank-only line is the only one that adds nothing.
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0].code, "101");
    EXPECT_EQ(t[0].number, 101);
    EXPECT_EQ(t[0].name, "Soya");
    EXPECT_EQ(t[0].extra, "extra");
    EXPECT_EQ(t[1].code, "end");
    // The number is parsed from the code. A code with no digits gives 0, a leading minus gives a
    // negative value, and a value too large for int stops at 2147483647.
    EXPECT_EQ(t[1].number, 0);
    EXPECT_EQ(t[2].number, -5);
    EXPECT_EQ(t[3].code, ";x");
    EXPECT_EQ(t[4].number, 2147483647);
    // Duplicate codes stay; lookups take the first.
    EXPECT_EQ(t.findEntry("01"), &t[5]);
    EXPECT_EQ(t.findEntry("01")->name, "first");
    EXPECT_EQ(t.findEntry("1"), nullptr);
    EXPECT_EQ(t.findEntry(""), nullptr);
}

TEST(MultiplierFile, OverLongWordsAreCutNotSpilled)
{
    MultiplierTable t;
    // Limits: a code keeps 15 bytes, a name 30 and an extra 31. The 36-byte name holds six
    // two-byte 北海道 triples; cutting at 30 keeps five whole triples, with no half character left
    // over.
    const std::string longCode(40, '7');
    const std::string kanji = text::toCp932("北海道北海道北海道北海道北海道北海道");   // 36 bytes
    // The bytes that are cut off are dropped rather than carried into the next field or line, so
    // "02 next" parses as usual.
    t.loadText(longCode + " " + kanji + " " + std::string(50, 'x') + "\n02 next\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].code, std::string(15, '7'));
    EXPECT_EQ(t[0].name.size(), 30u);   // cut at a character boundary
    EXPECT_EQ(text::fromCp932(t[0].name), "北海道北海道北海道北海道北海道");
    EXPECT_EQ(t[0].extra, std::string(31, 'x'));
    EXPECT_EQ(t[1].code, "02");
}

TEST(MultiplierFile, LinesLongerThanTheBufferArriveInPieces)
{
    MultiplierTable t;
    // 254 bytes fill one piece; the rest of the line is a piece of its own.
    std::string line = "11 " + std::string(251, 'a') + "22 rest";
    t.loadText(line + "\r\n33 x\r\n");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].code, "11");
    EXPECT_EQ(t[1].code, "22");
    EXPECT_EQ(t[1].name, "rest");
    EXPECT_EQ(t[2].code, "33");
    // Exactly 254 bytes before the line end: the line end is an empty piece.
    MultiplierTable u;
    // The line end arrives as an empty piece after the 254 bytes and adds no entry, so there are
    // only two.
    u.loadText("44 " + std::string(251, 'b') + "\n55 y\n");
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[1].code, "55");
}

TEST(MultiplierFile, MissingFileGivesEmptyTable)
{
    test::TempDir dir;
    MultiplierTable t;
    EXPECT_EQ(t.load(dir / "none.dat"), 0u);
    EXPECT_TRUE(t.empty());
    // Loading a folder fails the same way as a file that does not exist.
    EXPECT_EQ(t.load(dir.path()), 0u);   // a folder
}

TEST(MultiplierFile, ArbitraryBytesNeverBreakTheTable)
{
    // The byte sequence is fixed by the formula, so every run feeds the same 5000 bytes. Whatever
    // gets parsed must respect the field limits and have a non-empty code.
    std::string junk;
    for (int i = 0; i < 5000; ++i)
        junk.push_back(static_cast<char>((i * 7919 + 13) % 256));
    MultiplierTable t;
    t.loadText(junk);
    for (const auto& e : t.entries()) {
        EXPECT_LE(e->code.size(), kMultiplierCodeLimit);
        EXPECT_LE(e->name.size(), kMultiplierNameLimit);
        EXPECT_LE(e->extra.size(), kMultiplierExtraLimit);
        EXPECT_FALSE(e->code.empty());
    }
    CallsignTable c;
    c.loadSuperCheckText(junk);
    for (const auto& e : c) {
        EXPECT_LE(e.callsign.size(), 31u);
        EXPECT_LE(e.info.size(), 15u);
    }
}

// Under "$V$P" and "$Q$P" the text must end in an upper-case power letter and the part before it
// must match the table. Under "$V", or an empty template, the whole text must be a code.
TEST(ReceivedNumber, AcceptanceUnderBothRules)
{
    MultiplierTable t;
    t.loadText("01 a\n10 b\n101 c\n");
    struct Case {
        const char* received;
        const char* tmpl;
        bool valid;
    };
    const Case cases[] = {
        {"01H", "$V$P", true},
        {"01h", "$V$P", false},   // lower-case power letter
        {"01", "$V$P", false},    // no power letter
        {"01XH", "$V$P", true},   // digits match, last character H
        {"101P", "$V$P", true},
        {"1H", "$V$P", false},
        {"H", "$V$P", false},
        {"", "$V$P", false},
        {"10M", "$Q$P", true},
        {"01", "$V", true},
        {"1", "$V", false},       // whole-text comparison
        {"01H", "$V", false},
        {"10", "", true},
        {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.isValidReceivedNumber(c.received, c.tmpl), c.valid)
            << c.received << " / " << c.tmpl;
    // The optional out-parameter receives the matched entry even when the number is refused.
    const MultiplierEntry* m = nullptr;
    EXPECT_FALSE(t.isValidReceivedNumber("101", "$V$P", &m));
    EXPECT_EQ(m, t.findEntry("101"));   // matched, refused only for the power letter
}

TEST(ReceivedNumber, MultiplierOf)
{
    // multiplierOf removes one trailing upper-case letter and keeps a lower-case one. A text with
    // no digit, such as "PX", gives an empty result.
    EXPECT_EQ(multiplierOf("10H"), "10");
    EXPECT_EQ(multiplierOf("01XH"), "01X");
    EXPECT_EQ(multiplierOf("1301M"), "1301");
    EXPECT_EQ(multiplierOf("PX"), "");
    EXPECT_EQ(multiplierOf("123"), "123");
    EXPECT_EQ(multiplierOf(""), "");
    EXPECT_EQ(multiplierOf("12h"), "12h");
}

TEST(SuperCheckList, LoadsSortedWithLimits)
{
    CallsignTable c;
    // Five entries are added: the comment and empty lines are skipped, both JA1ABC lines are kept,
    // and the long callsign and info are cut to 31 and 15 bytes.
    EXPECT_EQ(c.loadSuperCheckText("; list\nJA2AAA 20H\n\nJA1ABC 13M x\nJA1ABC 10M dup\n" +
                                   std::string(40, 'C') + " " + std::string(20, '9') + "\nJA1A\n"),
              5u);
    std::vector<std::string> order;
    for (const auto& e : c)
        order.push_back(e.callsign + "/" + e.info + "/" + e.extra);
    // Entries are ordered by callsign, and entries with equal callsigns keep file order (13M
    // before 10M). The row of C's comes first because 'C' sorts before 'J'.
    EXPECT_EQ(order, (std::vector<std::string>{std::string(31, 'C') + "/" + std::string(15, '9') + "/",
                                               "JA1A//", "JA1ABC/13M/x", "JA1ABC/10M/dup",
                                               "JA2AAA/20H/"}));
    test::TempDir dir;
    EXPECT_EQ(c.loadSuperCheck(dir / "none.spc"), 0u);
}

// findByBaseCall matches an entry whose callsign, cut at its "/", equals the query, so JA1ABC0 and
// JA1ABC-X are other stations. An exact entry is preferred over a portable one, and
// entriesWithBaseCall returns both of them.
TEST(SuperCheckList, BaseCallLookupFindsPortableEntries)
{
    CallsignTable c;
    c.insert("JA1ABC/1");
    c.insert("JA1ABC0");
    c.insert("JA1ABC-X");
    c.insert("JA1AB");
    EXPECT_EQ(c.findByBaseCall("JA1ABC")->callsign, "JA1ABC/1");
    EXPECT_EQ(c.findByBaseCall("JA1AB")->callsign, "JA1AB");
    EXPECT_EQ(c.findByBaseCall("JA1ABC0")->callsign, "JA1ABC0");
    EXPECT_EQ(c.findByBaseCall("JA1ABC-"), nullptr);
    EXPECT_EQ(c.findByBaseCall("JA1"), nullptr);
    c.insert("JA1ABC");
    EXPECT_EQ(c.findByBaseCall("JA1ABC")->callsign, "JA1ABC");
    EXPECT_EQ(c.entriesWithBaseCall("JA1ABC").size(), 2u);
}

} // namespace
} // namespace hanto
