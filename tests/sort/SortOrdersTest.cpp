/*
 * Checks the QSO sort orders and the commands that sort a whole log. expectOrder shuffles an
 * already ordered callsign list with a fixed seed and requires sortQsos to restore it. The field
 * tests store each QSO's index before sorting in sentNumber, and originalIndexes reads those
 * indexes back, so ties show whether the sort keeps the original order. A hand-written insertion
 * sort over sortsAfter is the reference that sortQsos must match for every key. The fixture tests
 * drive sortLog and sortByColumn on a CHantoDoc with a temporary folder and a FakeHost, checking
 * the saved file, the observer refresh, busy nesting and the confirmation question.
 */
#include "document/SortCommands.h"
#include "log/SortOrders.h"
#include "FakeHost.h"
#include "TempDir.h"
#include "platform/Settings.h"
#include "document/CHantoDoc.h"
#include "../contest/QsoFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace hanto {
namespace {

using test::makeQso;

// Makes one QSO per callsign, in the given order; every other field keeps the makeQso default.
std::vector<std::unique_ptr<CQso>> withCalls(std::vector<std::string> calls)
{
    std::vector<std::unique_ptr<CQso>> list;
    for (auto& c : calls)
        list.push_back(makeQso({.call = c}));
    return list;
}

// Reads the callsigns back in list order, so a sort result compares as a list of strings.
std::vector<std::string> callsOf(const std::vector<std::unique_ptr<CQso>>& list)
{
    std::vector<std::string> calls;
    for (const auto& q : list)
        calls.push_back(q->callsign);
    return calls;
}

// Every order of `expected` sorts back into `expected`.
void expectOrder(const std::vector<std::string>& expected, unsigned key)
{
    std::vector<std::string> shuffled = expected;
    // The fixed seed makes the twenty shuffles the same on every run, so a failing order can be
    // reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(shuffled.begin(), shuffled.end(), rng);
        auto list = withCalls(shuffled);
        sortQsos(list, key);
        // ASSERT ends this helper at the first wrong order; the key is printed in hex because keys
        // are bit flags.
        ASSERT_EQ(callsOf(list), expected) << "key " << std::hex << key;
    }
}

TEST(CallsignOrder, JaJeJf)
{
    // The area digit ranks above the prefix, so every area 1 call comes before JA2AA. Within area
    // 1 the prefixes run JA, JE, JH, 7K, 8J, and JA1AA precedes JA1AAA because its suffix key is
    // 27 against 703.
    expectOrder({"JA1AA", "JA1AAA", "JE1AA", "JH1AA", "7K1AA", "8J1AA", "JA2AA"}, kSortCallsignJaJeJf);
    expectOrder({"JA9ZZZ", "JA0AA"}, kSortCallsignJaJeJf);   // area 0 after area 9
    expectOrder({"7K1AA", "7L1AA", "7M1AA", "7N1AA", "7K2AA", "JA2AA"}, kSortCallsignJaJeJf);
}

TEST(CallsignOrder, JaJhJr)
{
    // In this scheme JH and JR rank after JA, and JE comes after JR.
    expectOrder({"JA1ZZ", "JH1AA", "JR1AA", "JE1AA"}, kSortCallsignJaJhJr);
    expectOrder({"JA1ZZZ", "JH1AA", "JR1AAA", "JE1AA", "JF1AA", "JA2AA"}, kSortCallsignJaJhJr);
}

TEST(CallsignOrder, KeysFollowTheIssuingScheme)
{
    // The keys fit reading letters as digits A=1 to Z=26 in base 26: AA = 26+1 = 27, ZZ = 26·26+26
    // = 702, AAA = 676+26+1 = 703, so every two-letter suffix precedes every three-letter one.
    EXPECT_EQ(callsignSuffixKey("JA1AA"), 27);
    EXPECT_EQ(callsignSuffixKey("JA1ZZ"), 702);
    EXPECT_EQ(callsignSuffixKey("JA1AAA"), 703);
    EXPECT_EQ(callsignSuffixKey("JA1ZZZ"), 18278);
    EXPECT_EQ(callsignSuffixKey("JA1AA/1"), 27);   // a '/' ends the suffix
    EXPECT_EQ(callsignPrefixKey("JA1AA", false), 0);
    // Area 0 gets 9000, above area 1's 0, which is what puts area 0 after area 9. The true flag
    // selects the JH/JR ranking, where JH gets 1 and JR gets 2.
    EXPECT_EQ(callsignPrefixKey("JA0AA", false), 9000);
    EXPECT_EQ(callsignPrefixKey("JH1AA", true), 1);
    EXPECT_EQ(callsignPrefixKey("JR1AA", true), 2);
    EXPECT_EQ(callsignPrefixKey("7K1AA", false), 100);
    // Short, empty and non-ASCII calls get keys without reading past the end.
    EXPECT_NO_THROW(compareCallsignJapanese("", "J", false));
    EXPECT_EQ(compareCallsignJapanese("JA1AA", "JA1AA", true), 0);
    // A call made of non-ASCII bytes must still rank apart from an ordinary call.
    EXPECT_NE(compareCallsignJapanese("\x82\xA0", "JA1AA", false), 0);
}

TEST(CallsignOrder, CharacterCodeOrder)
{
    // Plain byte order puts '7' before 'J', and a string before any longer string it begins, so
    // JA1ABC precedes JA1ABC/1.
    expectOrder({"7K1AA", "JA1ABC", "JA1ABC/1", "JA1ABD", "JH1AA"}, kSortCallsignAscii);
    EXPECT_LT(compareBytes("JA1ABC", "JA1ABC/1"), 0);
    EXPECT_EQ(compareBytes("X", "X"), 0);
    EXPECT_LT(compareBytes("", "A"), 0);
    // Byte 0x82 read as a signed char is negative, so it sorts before 'A'.
    EXPECT_LT(compareBytes("\x82", "A"), 0);   // bytes compare as signed values
}

// One row of the table: a setter writes values[i] into QSO i, and expected lists the original
// indexes in sorted order.
struct FieldCase {
    const char* name;
    unsigned key;
    std::function<void(CQso&, int)> set;   // give QSO i a field value
    std::vector<int> values;                // values of QSOs 0.. before sorting
    std::vector<int> expected;              // original indexes after sorting
};

// sentNumber carries each QSO's index from before the sort, so stoi recovers where it came from.
std::vector<int> originalIndexes(const std::vector<std::unique_ptr<CQso>>& list)
{
    std::vector<int> order;
    for (const auto& q : list)
        order.push_back(std::stoi(q->sentNumber));
    return order;
}

TEST(FieldOrders, KeysAndDirections)
{
    // Ties show stability. For time, {30, 10, 20, 10} gives {1, 3, 2, 0}: both 10s keep 1 before
    // 3. Points sort highest first, so {1, 0, 2, 1} gives {2, 0, 3, 1}. In "tx over points" the
    // points are the negated TX numbers, so only a TX-first sort gives {1, 2, 0, 3}. Key 0x4000
    // sets no known bit and leaves the order as it was.
    const std::vector<FieldCase> cases = {
        {"time", kSortTime, [](CQso& q, int v) { q.time = v; }, {30, 10, 20, 10}, {1, 3, 2, 0}},
        {"band", kSortBand, [](CQso& q, int v) { q.band = v; }, {4, 2, 9, 2}, {1, 3, 0, 2}},
        {"mode", kSortMode, [](CQso& q, int v) { q.mode = v; }, {1, 0, 1, 0}, {1, 3, 0, 2}},
        {"power H first", kSortPower, [](CQso& q, int v) { q.power = v; }, {0, 3, 1, 2}, {1, 3, 2, 0}},
        {"points highest first", kSortPoints, [](CQso& q, int v) { q.points = v; }, {1, 0, 2, 1}, {2, 0, 3, 1}},
        {"tx highest first", kSortTx, [](CQso& q, int v) { q.txNumber = v; }, {1, 5, 1, 3}, {1, 3, 0, 2}},
        {"memo longest first", kSortMemo, [](CQso& q, int v) { q.memo.assign(v, 'm'); }, {0, 7, 3, 7}, {1, 3, 2, 0}},
        {"operator", kSortOperator, [](CQso& q, int v) { q.operatorName = std::string(v, 'B'); }, {2, 0, 1, 0}, {1, 3, 2, 0}},
        // Several key bits: the first of the test order wins (TX# before points).
        {"tx over points", kSortPoints | kSortTx, [](CQso& q, int v) { q.txNumber = v; q.points = -v; }, {1, 3, 2, 0}, {1, 2, 0, 3}},
        {"no key", 0x4000, [](CQso& q, int v) { q.time = v; }, {3, 1, 2, 0}, {0, 1, 2, 3}},
    };
    // Each case runs on a list of pointers and on a vector of values, and both overloads must
    // produce the same order.
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<CQso>> list;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            list.push_back(makeQso({}));
            // The index is written before the setter runs, and no setter touches sentNumber.
            list.back()->sentNumber = std::to_string(i);
            c.set(*list.back(), c.values[i]);
        }
        // The copies are taken before the pointer list is sorted, so both sorts start from the
        // same order.
        std::vector<CQso> values;
        for (auto& q : list)
            values.push_back(*q);
        sortQsos(list, c.key);
        EXPECT_EQ(originalIndexes(list), c.expected) << c.name;
        sortQsos(values, c.key);
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(values[i].sentNumber, list[i]->sentNumber) << c.name;
    }
}

// The order the log's insertion sort gives: each QSO goes after the last one
// before it that does not sort strictly after it.
void insertionSort(std::vector<std::unique_ptr<CQso>>& list, unsigned key)
{
    // This is the reference ordering. An element moves left only past elements that sort strictly
    // after it, so equal elements keep their original order.
    for (std::size_t i = 1; i < list.size(); ++i) {
        auto moving = std::move(list[i]);
        std::size_t j = i;
        // The test is strict; if it stopped on "not after", equal QSOs would swap and stability
        // would be lost.
        while (j > 0 && sortsAfter(*list[j - 1], *moving, key)) {
            list[j] = std::move(list[j - 1]);
            --j;
        }
        list[j] = std::move(moving);
    }
}

TEST(FieldOrders, SameResultAsTheInsertionSortForEveryKey)
{
    std::mt19937 rng(11);
    // The pool holds an empty call, portable suffixes and a non-Japanese call, so every comparison
    // branch is reached.
    const std::vector<std::string> calls = {"JA1ABC", "JA1ABC/1", "JH1AA", "JR1AA", "JE1AA", "7K1AA",
                                            "8J1ZZZ", "JA0AA", "K1ABC", "JA1AB", "", "JA1ABC/P"};
    const unsigned keys[] = {kSortCallsignJaJeJf, kSortCallsignJaJhJr, kSortCallsignAscii, kSortTime,
                             kSortBand, kSortMode, kSortPower, kSortPoints, kSortTx, kSortOperator,
                             kSortMemo};
    for (unsigned key : keys) {
        for (int round = 0; round < 20; ++round) {
            std::vector<std::unique_ptr<CQso>> a;
            for (int i = 0; i < 60; ++i) {
                // Small ranges such as rng() % 4 make many of the 60 QSOs tie on each field, which
                // exercises the tie order.
                auto q = makeQso({.call = calls[rng() % calls.size()], .band = int(rng() % 4),
                                  .mode = int(rng() % 3), .points = int(rng() % 3),
                                  .time = int(rng() % 10), .power = int(rng() % 4),
                                  .op = std::string(rng() % 3, 'O'), .memo = std::string(rng() % 4, 'm'),
                                  .tx = int(rng() % 3)});
                q->sentNumber = std::to_string(i);
                a.push_back(std::move(q));
            }
            std::vector<std::unique_ptr<CQso>> b;
            // Deep copies let a and b be sorted independently from the same starting order.
            for (auto& q : a)
                b.push_back(std::make_unique<CQso>(*q));
            sortQsos(a, key);
            insertionSort(b, key);
            ASSERT_EQ(originalIndexes(a), originalIndexes(b)) << std::hex << key;
        }
    }
}

TEST(CompositeSorts, DuplicateSearchAndMergeOrders)
{
    std::vector<std::unique_ptr<CQso>> list;
    // Each added QSO records its position in sentNumber.
    auto add = [&list](const char* call, int time, int points) {
        list.push_back(makeQso({.call = call, .points = points, .time = time}));
        list.back()->sentNumber = std::to_string(list.size() - 1);
    };
    add("JA2BBB", 20, 1);   // 0
    add("JA1AAA", 20, 0);   // 1
    add("JA1AAA", 10, 1);   // 2
    add("JA1AAA", 20, 1);   // 3
    add("JH1AAA", 10, 0);   // 4
    auto copy = [&list]() {
        std::vector<std::unique_ptr<CQso>> c;
        for (auto& q : list)
            c.push_back(std::make_unique<CQso>(*q));
        return c;
    };
    auto dupes = copy();
    sortForDuplicateSearch(dupes);
    // By time, equal times by callsign, equal callsigns by points (highest first).
    EXPECT_EQ(originalIndexes(dupes), (std::vector<int>{2, 4, 3, 1, 0}));
    auto merge = copy();
    sortForMerge(merge);
    // By time, equal times by callsign; otherwise the order is kept.
    EXPECT_EQ(originalIndexes(merge), (std::vector<int>{2, 4, 1, 3, 0}));
    std::vector<CQso> values;
    for (auto& q : list)
        values.push_back(*q);
    sortForMerge(values);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i].sentNumber, merge[i]->sentNumber);
}

class SortLogTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FakeHost host;
    Settings settings;
    CHantoDoc doc{host, settings, AppPaths(dir.path())};
};

TEST_F(SortLogTest, SortsInPlaceMarksModifiedAndRefreshes)
{
    int refreshes = 0;
    // Counts the document's refresh notifications.
    doc.addObserver([&refreshes](int) { ++refreshes; });
    doc.appendQso(makeQso({.call = "JA2AA", .time = 1}));
    doc.appendQso(makeQso({.call = "JA1AA", .time = 2}));
    // Clearing the flag lets the test see whether sortLog leaves the log modified.
    doc.setModified(false);
    EXPECT_TRUE(sortLog(doc, kSortCallsign));
    EXPECT_EQ(doc.qso(0).callsign, "JA1AA");
    // In the log file before the views refresh.
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(test::TempDir::read(doc.fileName()), doc.binaryLogBytes());
    EXPECT_EQ(refreshes, 1);
    // A depth of 0 means every setBusy(true) was paired with a setBusy(false); busyCalls shows the
    // busy state was entered at least once.
    EXPECT_EQ(host.busyDepth, 0);
    EXPECT_GT(host.busyCalls, 0);
    // Sorting twice by the same key changes nothing.
    EXPECT_TRUE(sortLog(doc, kSortCallsign));
    EXPECT_EQ(doc.qso(0).callsign, "JA1AA");
    EXPECT_TRUE(sortLog(doc, kSortTime));
    EXPECT_EQ(doc.qso(0).callsign, "JA2AA");
    // The tally does not depend on the order.
    EXPECT_TRUE(doc.checkTallyConsistency().empty());
    // The document's command is the same sort.
    EXPECT_TRUE(doc.sortLog(kSortCallsignAscii));
    EXPECT_EQ(doc.qso(0).callsign, "JA1AA");
}

TEST_F(SortLogTest, NothingToSort)
{
    doc.appendQso(makeQso({}));
    doc.setModified(false);
    // A single QSO counts as nothing to sort: the call returns false, shows the message and leaves
    // the modified flag unchanged.
    EXPECT_FALSE(sortLog(doc, kSortTime));
    EXPECT_EQ(host.lastMessage(), "ソートすべきデータがありません。");
    EXPECT_FALSE(doc.isModified());
}

TEST_F(SortLogTest, ColumnHeaderAsksFirst)
{
    // An empty log is refused before any question is asked.
    EXPECT_FALSE(sortByColumn(doc, 2));   // empty log: no question
    EXPECT_TRUE(host.messages.empty());
    doc.appendQso(makeQso({.call = "JA2AA", .time = 2}));
    doc.appendQso(makeQso({.call = "JA1AA", .time = 1}));
    // The queued Cancel answers the confirmation, so the order stays unchanged.
    host.answers.push_back(Answer::Cancel);
    EXPECT_FALSE(sortByColumn(doc, 2));
    EXPECT_EQ(host.lastMessage(), "この列でソートしますか?");
    EXPECT_EQ(doc.qso(0).callsign, "JA2AA");
    host.answers.push_back(Answer::Ok);
    EXPECT_TRUE(sortByColumn(doc, 2));
    EXPECT_EQ(doc.qso(0).callsign, "JA1AA");
    // Columns that do not sort, and out-of-range columns, return false without showing a message.
    const int before = static_cast<int>(host.messages.size());
    EXPECT_FALSE(sortByColumn(doc, 0));    // Line does not sort
    EXPECT_FALSE(sortByColumn(doc, 7));    // Rcvd does not sort
    EXPECT_FALSE(sortByColumn(doc, 99));
    EXPECT_EQ(static_cast<int>(host.messages.size()), before);
}

TEST(SortMenu, ItemsAndColumnKeys)
{
    // The menu items and the column numbers map onto the same key values; for example, menu item 0
    // and column 3 both give 0x0001.
    EXPECT_EQ(kSortMenu[0].key, 0x0001u);
    EXPECT_EQ(kSortMenu[1].key, 0x2001u);
    EXPECT_EQ(kSortMenu[2].key, 0x1001u);
    EXPECT_STREQ(kSortMenu[5].text, "モードﾞ順(&M)");
    EXPECT_EQ(kSortMenu[7].key, 0x0040u);
    EXPECT_EQ(kSortMenu[8].key, 0x0020u);
    EXPECT_EQ(sortKeyForColumn(3), 0x0001u);
    EXPECT_EQ(sortKeyForColumn(16), 0x0020u);
    EXPECT_EQ(sortKeyForColumn(15), 0x0040u);
    EXPECT_EQ(sortKeyForColumn(18), 0x0100u);
}

} // namespace
} // namespace hanto
