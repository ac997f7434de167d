// The partial-callsign pattern, the two partial windows and the quiet lookup.
#include "QsoFactory.h"

#include "platform/Events.h"
#include "contest/CallsignIndex.h"
#include "contest/PartialCheck.h"
#include "contest/Tally.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <random>

namespace hanto::test {
namespace {

// In a pattern, "." takes any one character and every other character must match itself. Each
// literal piece is sought from where the previous piece ended, and only its first occurrence is
// tried. Candidate and pattern are both compared up to their "/".
TEST(MatchesPartial, Cases)
{
    struct Case {
        const char* pattern;
        const char* candidate;
        bool match;
    };
    const Case cases[] = {
        {"JA1", "JA1ABC", true},
        {"JA1", "JH1JA1", true},       // the first piece may be anywhere
        {"JA1", "JA1ABC/P", true},     // base calls are compared
        {"JA1", "7J1AAA", false},
        {"JA.ABC", "JA1ABC", true},
        {"JA.ABC", "JH3JA2ABC", true},
        {"J.1ABC", "JA1ABC", true},
        {".A1", "XJA1", true},         // "." takes X, A1 then anywhere
        {"JA1ABC.", "JA1ABC", false},  // the final "." needs one more character
        {"JA1ABC.", "JA1ABCD", true},
        {"JA.B", "JAXJA1B", false},    // no backtracking to the later JA
        {"", "JA1ABC", false},
        {"...", "JA1ABC", false},      // no literal piece: never a match
        {"JA1ABCD", "JA1ABC", false},  // candidate shorter than the pattern
        {"JA1ABC/1", "JA1ABC", true},  // the pattern is cut at its "/" too
        {"ja1", "JA1ABC", false},      // byte-wise, case-sensitive
        {"A.C", "JA1ABC", false},      // A at 1, "." takes 1, then C must follow: A
        {"AB.", "JA1ABC", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesPartial(c.pattern, c.candidate), c.match) << c.pattern << " / " << c.candidate;
}

TEST(MatchesPartial, LiteralPiecesAreWhatEveryMatchContains)
{
    // firstLiteralPiece skips leading dots. literalPieces splits the pattern on dots and stops at
    // "/".
    EXPECT_EQ(firstLiteralPiece("..JA.1"), "JA");
    EXPECT_EQ(firstLiteralPiece("..."), "");
    EXPECT_EQ(literalPieces("J.4J/P"), (std::vector<std::string_view>{"J", "4J"}));
    EXPECT_TRUE(literalPieces("..").empty());
}

class PartialWindows : public ::testing::Test {
protected:
    PartialWindows()
    {
        // Six bands are enabled; band 0 is not, which QsosOnDisabledBandsAreLeftOut relies on.
        for (int b : {1, 2, 4, 6, 8, 9})
            tally.bandEnabled[static_cast<std::size_t>(b)] = true;
        tally.multipliers.add("10", "Tokyo");
        tally.multipliers.add("13", "Saitama");
        // Three listed stations carry info; 8J1ZZZ has only its callsign.
        tally.callsigns.loadSuperCheckText("JA1AAA 10H\r\nJA1ABC 13M\r\n8J1ZZZ\r\nJH1XYZ 10P\r\n");
    }
    // countIn files the QSO under its station's callsign entry and adds an entry when the station
    // is not yet in the table. The vector keeps the QSOs alive while entries refer to them.
    CQso& log(const QsoSpec& spec)
    {
        qsos.push_back(makeQso(spec));
        tally.countIn(*qsos.back());
        return *qsos.back();
    }
    // Refreshes the windows through the index and checks them against a plain
    // walk of the whole table.
    void expectSameAsTableWalk(const std::string& pattern)
    {
        // The reference result walks the table in its own order. Super-check takes matching
        // entries that have info, and partial takes their QSOs band by band over enabled bands,
        // each list until it is full.
        PartialCheckWindow expectPartial;
        SuperCheckWindow expectSuper;
        for (const CallsignEntry& e : tally.callsigns) {
            if (!matchesPartial(pattern, e.callsign))
                continue;
            if (!e.info.empty() && !expectSuper.full())
                expectSuper.add(e.callsign, e.info);
            for (int b = 0; b < kBandCount; ++b)
                if (tally.bandEnabled[static_cast<std::size_t>(b)])
                    for (const CQso* q : e.qsos[static_cast<std::size_t>(b)])
                        if (!expectPartial.full())
                            expectPartial.addQso(*q);
        }
        refreshPartial(tally, index, pattern, partial, superCheck);
        ASSERT_EQ(partial.rows, expectPartial.rows) << pattern;
        ASSERT_EQ(superCheck.rows, expectSuper.rows) << pattern;
    }

    Tally tally;
    CallsignIndex index;
    std::vector<std::unique_ptr<CQso>> qsos;
    PartialCheckWindow partial;
    SuperCheckWindow superCheck;
};

TEST_F(PartialWindows, ListedStationsAndWorkedQsos)
{
    // Both calls share the base call JA1ABC, so their QSOs sit under one entry. The 7 MHz QSO was
    // logged 2h05m after the 14 MHz one yet is listed first.
    log({.call = "JA1ABC", .band = 2, .rcvd = "13M", .time = 1131000000 + 3600 * 2 + 60 * 5});
    log({.call = "JA1ABC/1", .band = 4, .mode = 1, .rcvd = "13M", .time = 1131000000});
    refreshPartial(tally, index, "JA1A", partial, superCheck);

    // Super-check rows join callsign, info and extra with tabs; JH1XYZ does not contain "JA1A" and
    // is not listed.
    EXPECT_EQ(superCheck.rows, (std::vector<std::string>{"JA1AAA\t10H\t", "JA1ABC\t13M\t"}));
    EXPECT_EQ(superCheck.status, "2 hit");
    // Band order within the entry: 7 MHz before 14 MHz.
    ASSERT_EQ(partial.rows.size(), 2u);
    EXPECT_EQ(partial.rows[0], "08:45\tJA1ABC\t13M\t7\tCW");
    EXPECT_EQ(partial.rows[1], "06:40\tJA1ABC/1\t13M\t14\tSSB");
    EXPECT_EQ(partial.status, "Total 2");

    // A line with only a callsign is never listed; an unworked one is not partial.
    refreshPartial(tally, index, "8J1", partial, superCheck);
    EXPECT_TRUE(superCheck.rows.empty());
    EXPECT_EQ(superCheck.status, "0 hit");
    EXPECT_TRUE(partial.rows.empty());
}

TEST_F(PartialWindows, PatternsLongerThanAnyCallsignFindNothing)
{
    log({.call = "JA1ABC", .band = 2});
    std::string dots;
    // The first two patterns run to 32766 characters. The third is 17 characters, longer than
    // every callsign in this table.
    while (dots.size() < 32766)
        dots += "A.";
    for (const std::string& pattern : {dots, std::string(32766, 'A'), std::string("JA1ABC") + std::string(11, '.')}) {
        refreshPartial(tally, index, pattern, partial, superCheck);
        EXPECT_TRUE(partial.rows.empty());
        EXPECT_TRUE(superCheck.rows.empty());
        EXPECT_EQ(superCheck.status, "0 hit");
    }
    // Up to the limit the pattern works as ever.
    refreshPartial(tally, index, "J.1", partial, superCheck);
    EXPECT_EQ(partial.rows.size(), 1u);
}

// Callsigns shorter than the pattern are passed over before they are looked
// at; one exactly as long still matches, a portable one by its base call.
TEST_F(PartialWindows, DottedPatternsFindCallsignsAsLongAsThemselves)
{
    // JA1ABC/1 is matched through its base call JA1ABC, which is six characters long, so
    // six-character patterns reach it. JA1AB is five characters long and is passed over by them.
    log({.call = "JA1ABC/1", .band = 2});
    log({.call = "JA1AB", .band = 2});
    for (const char* pattern : {"JA1...", "J.1.B.", "A.C", "......", "A....", "JA1AB.."})
        expectSameAsTableWalk(pattern);
    refreshPartial(tally, index, "J.1.B.", partial, superCheck);
    // Among the listed stations only JA1ABC fits "J.1.B.". Its one partial row is the QSO that was
    // logged as JA1ABC/1.
    EXPECT_EQ(superCheck.rows, (std::vector<std::string>{"JA1ABC\t13M\t"}));
    ASSERT_EQ(partial.rows.size(), 1u);
    EXPECT_NE(partial.rows[0].find("JA1ABC/1"), std::string::npos);
    refreshPartial(tally, index, "JA1AB..", partial, superCheck);
    EXPECT_TRUE(partial.rows.empty());
}

TEST_F(PartialWindows, QsosOnDisabledBandsAreLeftOut)
{
    // Band 0 is not enabled, so the QSO is left out of the partial rows while the station stays in
    // super-check.
    log({.call = "JA1ABC", .band = 0});
    refreshPartial(tally, index, "JA1ABC", partial, superCheck);
    EXPECT_TRUE(partial.rows.empty());
    EXPECT_EQ(superCheck.rows.size(), 1u);
}

TEST_F(PartialWindows, BothListsStopAtFifty)
{
    std::string spc;
    // JR100X to JR169X all contain "JR1": 70 listed and 60 worked stations, more than either list
    // takes.
    for (int i = 0; i < 70; ++i)
        spc += "JR" + std::to_string(100 + i) + "X 10M\n";
    tally.callsigns.loadSuperCheckText(spc);
    for (int i = 0; i < 60; ++i)
        log({.call = "JR" + std::to_string(100 + i) + "X", .band = 1 + (i % 2), .time = 1131000000 + i});
    refreshPartial(tally, index, "JR1", partial, superCheck);
    EXPECT_EQ(partial.rows.size(), 50u);
    EXPECT_EQ(partial.status, "Total 50");
    EXPECT_EQ(superCheck.rows.size(), 50u);
    EXPECT_EQ(superCheck.status, "50 hit");
}

// The index must find exactly what a walk of the whole table with the pattern
// finds, in the same order, whatever the pattern.
TEST_F(PartialWindows, IndexedLookupEqualsAWalkOfTheTable)
{
    // A fixed seed keeps the cases repeatable. The short alphabets make shared pieces, portable
    // calls and dotted patterns common, and every third listed line has no info.
    std::mt19937 random(3);
    auto randomCall = [&random] {
        const char* chars = "AJH1237/";
        std::string call;
        for (int n = 3 + static_cast<int>(random() % 5); n > 0; --n)
            call += chars[random() % 8];
        return call;
    };
    std::string spc;
    for (int i = 0; i < 400; ++i)
        spc += randomCall() + (i % 3 ? " 10M\n" : "\n");
    tally.callsigns.loadSuperCheckText(spc);
    for (int i = 0; i < 300; ++i)
        log({.call = randomCall(), .band = 1 + static_cast<int>(random() % 4), .time = 1131000000 + i});

    for (int round = 0; round < 400; ++round) {
        std::string pattern;
        const char* chars = "AJH13./";
        for (int n = 1 + static_cast<int>(random() % 5); n > 0; --n)
            pattern += chars[random() % 7];
        expectSameAsTableWalk(pattern);
    }
}

// Stations added one by one are kept aside by the index and merged in by
// callsign; the results must still equal a walk of the table.
TEST_F(PartialWindows, EntriesKeptAsideAreMergedInTableOrder)
{
    std::mt19937 random(9);
    auto randomCall = [&random] {
        const char* chars = "AJH13/";
        std::string call;
        for (int n = 2 + static_cast<int>(random() % 4); n > 0; --n)
            call += chars[random() % 6];
        return call;
    };
    std::string spc;
    for (int i = 0; i < 200; ++i)
        spc += randomCall() + " 10M\n";
    tally.callsigns.loadSuperCheckText(spc);
    // sync indexes the loaded table first; only stations added afterwards go through noteAdded.
    index.sync(tally.callsigns);
    for (int i = 0; i < 150; ++i) {
        const std::size_t before = tally.callsigns.size();
        CQso& q = log({.call = randomCall(), .band = 1 + static_cast<int>(random() % 3),
                       .time = 1131000000 + i});
        // The table grew by one only when countIn added a new station, and only that new entry is
        // handed to the index.
        if (tally.callsigns.size() == before + 1)
            index.noteAdded(tally.callsigns, *tally.callsigns.findByBaseCall(q.baseCall()));
    }
    for (int round = 0; round < 300; ++round) {
        std::string pattern;
        const char* chars = "AJH13.";
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
            pattern += chars[random() % 6];
        expectSameAsTableWalk(pattern);
        // The reference answer is the last entry in table order whose callsign holds the pattern
        // as a substring and has at least one QSO.
        const CallsignEntry* lastWithQso = nullptr;
        for (const CallsignEntry& e : tally.callsigns)
            if (e.callsign.find(pattern) != std::string::npos && e.total() > 0)
                lastWithQso = &e;
        const CallsignEntry* found = index.lastContaining(
            tally.callsigns, pattern, [](const CallsignEntry& e) { return e.total() > 0; });
        ASSERT_EQ(found, lastWithQso) << pattern;
    }
}

TEST_F(PartialWindows, IndexFollowsTheTableAsItGrows)
{
    refreshPartial(tally, index, "JQ2", partial, superCheck);
    EXPECT_TRUE(partial.rows.empty());
    log({.call = "JQ2NEW"});
    // The QSO logged after the first refresh is found on the next refresh, with no explicit sync
    // in between.
    refreshPartial(tally, index, "JQ2", partial, superCheck);
    EXPECT_EQ(partial.rows.size(), 1u);
}

TEST_F(PartialWindows, LookupPreviousTakesTheLastQsoOfTheSameStation)
{
    log({.call = "JA1ABC", .band = 1, .rcvd = "13M", .time = 1131000000});
    log({.call = "JA1ABC/1", .band = 2, .rcvd = "10L", .time = 1131000100});
    log({.call = "JA1ABCD", .band = 4, .rcvd = "99H", .time = 1131000200});
    // JA1ABC and JA1ABC/1 are one station, and the later of the two QSOs, 10L, is returned.
    // JA1ABCD is another station. A query with "/P" is looked up by its base call.
    const CQso* previous = lookupPrevious(tally, index, "JA1ABC");
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->receivedNumber, "10L");
    EXPECT_EQ(lookupPrevious(tally, index, "JA1AB"), nullptr);   // no QSO with exactly that call
    EXPECT_EQ(lookupPrevious(tally, index, "JA1ABC/P")->receivedNumber, "10L");
}

TEST_F(PartialWindows, MultiplierListingAndDoubleClick)
{
    log({.call = "JA1ABC", .band = 2, .rcvd = "13M", .multi1 = "13", .time = 1131000000});
    log({.call = "JA1AAA", .band = 1, .rcvd = "10H", .multi1 = "10"});
    log({.call = "JH1XYZ", .band = 1, .rcvd = "13H", .multi1 = "13", .time = 1131000300});
    // QSOs whose multi1 is "13" are listed in band order: JH1XYZ on band 1 comes before JA1ABC on
    // band 2, though it was logged later.
    listMultiplierQsos(tally, "13", partial);
    ASSERT_EQ(partial.rows.size(), 2u);
    EXPECT_NE(partial.rows[0].find("JH1XYZ"), std::string::npos);   // 3.5 MHz first
    EXPECT_NE(partial.rows[1].find("JA1ABC"), std::string::npos);
    listMultiplierQsos(tally, "99", partial);
    EXPECT_TRUE(partial.rows.empty());

    RecordingSink sink;
    listMultiplierQsos(tally, "13", partial);
    // Row 1 posts three events in this order: the callsign and received number of that QSO go into
    // the console fields, then focus moves to the console's callsign field.
    partial.doubleClicked(1, sink);
    ASSERT_EQ(sink.posted.size(), 3u);
    auto fills = sink.postedOf<FillConsoleField>();
    ASSERT_EQ(fills.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<FillConsoleField>(sink.posted[0]));
    EXPECT_EQ(fills[0].field, Control::Callsign);
    EXPECT_EQ(fills[0].text, "JA1ABC");
    EXPECT_EQ(fills[1].field, Control::ReceivedNumber);
    EXPECT_EQ(fills[1].text, "13M");
    ASSERT_TRUE(std::holds_alternative<FocusWindow>(sink.posted[2]));
    EXPECT_EQ(std::get<FocusWindow>(sink.posted[2]).window, Window::Console);
    EXPECT_EQ(std::get<FocusWindow>(sink.posted[2]).control, Control::Callsign);
    // A super-check row without info copies only the callsign.
    sink.posted.clear();
    superCheck.clear();
    superCheck.add("8J1ZZZ", "");
    superCheck.doubleClicked(0, sink);
    ASSERT_EQ(sink.posted.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<FillConsoleField>(sink.posted[0]));
    EXPECT_EQ(std::get<FillConsoleField>(sink.posted[0]).text, "8J1ZZZ");
    // A row index past the end posts nothing.
    superCheck.doubleClicked(5, sink);   // no such row
    EXPECT_EQ(sink.posted.size(), 2u);
}

} // namespace
} // namespace hanto::test
