/*
 * These tests cover the log's duplicate handling at four levels. They check the contest dupe
 * lookup on the tally, per band and by base call, including its message text. They check how a
 * logged dupe is scored, and the exact-QSO lookup that adds mode and time. They check the field
 * rule that decides whether two records are the same, and the select-duplicates command, which
 * asks before sorting, saves the sorted log and marks repeats. The fixture gives each test a fresh
 * document over a temporary folder and a fake host that records messages and answers prompts.
 */
#include "contest/DupeCheck.h"
#include "document/DuplicateDeletion.h"
#include "log/DuplicateRecords.h"
#include "contest/Scoring.h"
#include "contest/Tally.h"
#include "FakeHost.h"
#include "TempDir.h"
#include "platform/Settings.h"
#include "document/CHantoDoc.h"
#include "../contest/QsoFactory.h"

#include <gtest/gtest.h>

namespace hanto {
namespace {

using test::makeQso;

// These are band indices. Index 2 appears as "7" in the dupe text.
constexpr int k7 = 2, k14 = 4;

class DuplicatesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FakeHost host;
    Settings settings;
    // The document is declared last so that the folder, host and settings it takes are built
    // before it.
    CHantoDoc doc{host, settings, AppPaths(dir.path())};
};

TEST_F(DuplicatesTest, ContestDupeIsPerBandWhateverTheMode)
{
    doc.appendQso(makeQso({.call = "JA1ABC", .band = k7, .mode = 0, .rcvd = "10H",
                           .time = secondsFromCalendar(2024, 6, 8, 21, 5, 0)}));
    // A portable suffix is ignored: "JA1ABC/1" matches the logged JA1ABC. The message gives time,
    // call, band, mode and received number.
    auto text = checkDupe(doc.tally, "JA1ABC/1", k7);
    EXPECT_EQ(text, "DUPE ! 21:05 JA1ABC 7 CW 10H");
    EXPECT_EQ(checkDupe(doc.tally, "JA1ABC", k14), "");
    // Matching uses the whole base call, so a shorter or longer call is no dupe. Band -1 never
    // matches.
    EXPECT_EQ(checkDupe(doc.tally, "JA1AB", k7), "");
    EXPECT_EQ(checkDupe(doc.tally, "JA1ABCD", k7), "");
    EXPECT_EQ(checkDupe(doc.tally, "JA1ABC", -1), "");
    // A band that is not enabled never reports dupes.
    doc.appendQso(makeQso({.call = "JA1ABC", .band = 0}));
    // Band 0 is not enabled in a fresh document, so a QSO logged there is not reported.
    EXPECT_FALSE(doc.tally.bandEnabled[0]);
    EXPECT_EQ(checkDupe(doc.tally, "JA1ABC", 0), "");
    // The message names the first QSO with the station on the band.
    doc.appendQso(makeQso({.call = "JA1ABC/P", .band = k7, .mode = 1, .rcvd = "11M"}));
    // After a second QSO on the same band, findDupe still returns the first one.
    EXPECT_EQ(findDupe(doc.tally, "JA1ABC", k7), &doc.qso(0));
}

TEST_F(DuplicatesTest, LoggedDupeIsCountedWithNoPoints)
{
    doc.appendQso(makeQso({.call = "JA1ABC", .band = k7}));
    auto q = makeQso({.call = "JA1ABC/1", .band = k7, .mode = 1});
    const bool dupe = findDupe(doc.tally, q->callsign, q->band) != nullptr;
    // When scored as a dupe, the QSO gets zero points, yet the base call's count on the band still
    // rises to 2.
    scoreQso(doc.rules, doc.tally, *q, dupe);
    doc.appendQso(std::move(q));
    EXPECT_EQ(doc.qso(1).points, 0);
    EXPECT_EQ(doc.tally.callsigns.findByBaseCall("JA1ABC")->count[k7], 2);
}

TEST_F(DuplicatesTest, SameQsoTestComparesBaseCallsBandTimeAndMode)
{
    CQso& logged = doc.appendQso(makeQso({.call = "JA1ABC/1", .band = k7, .mode = 0, .time = 500}));
    struct Case {
        const char* call;
        int band, mode;
        std::int64_t time;
        bool found;
    };
    const Case cases[] = {
        {"JA1ABC", k7, 0, 500, true},      // the entry's own callsign has a suffix
        {"JA1ABC/1", k7, 0, 500, true},
        {"JA1ABC/P", k7, 0, 500, true},
        {"JA1ABC", k7, 1, 500, false},     // another mode
        {"JA1ABC", k7, 0, 501, false},     // another time
        {"JA1ABC", k14, 0, 500, false},    // another band
        {"JA1AB", k7, 0, 500, false},
        {"JA1ABC", -1, 0, 500, false},
    };
    for (const auto& c : cases) {
        auto q = makeQso({.call = c.call, .band = c.band, .mode = c.mode, .time = c.time});
        // A match needs the same base call, band, mode and time. Suffixes on either side are
        // ignored, and band -1 never matches.
        EXPECT_EQ(findExistingQso(doc.tally, *q), c.found ? &logged : nullptr) << c.call;
    }
}

TEST(DuplicateRecords, RuleComparesTheRecordFields)
{
    // isDuplicateRecord ignores the received number, points, multiplier and sent RST. It also
    // ignores a leading "-DUPE- " with its space on the memo. Power, operator, memo case, the full
    // callsign with suffix, band, mode and time must all be equal.
    auto base = makeQso({.call = "JA1ABC", .rcvd = "10H", .time = 5, .power = 3, .op = "OP",
                         .memo = "memo"});
    auto same = [&](auto change) {
        CQso other = *base;
        change(other);
        return isDuplicateRecord(*base, other);
    };
    EXPECT_TRUE(same([](CQso&) {}));
    EXPECT_TRUE(same([](CQso& q) { q.receivedNumber = "11M"; q.points = 0; q.multi1 = "x"; q.sentRst = 1; }));
    EXPECT_TRUE(same([](CQso& q) { q.memo = "-DUPE- memo"; }));
    EXPECT_FALSE(same([](CQso& q) { q.power = 2; }));
    EXPECT_FALSE(same([](CQso& q) { q.operatorName = "op"; }));
    EXPECT_FALSE(same([](CQso& q) { q.memo = "Memo"; }));
    EXPECT_FALSE(same([](CQso& q) { q.memo = "-DUPE-memo"; }));
    EXPECT_FALSE(same([](CQso& q) { q.callsign = "JA1ABC/1"; }));
    EXPECT_FALSE(same([](CQso& q) { q.band = 4; }));
    EXPECT_FALSE(same([](CQso& q) { q.mode = 1; }));
    EXPECT_FALSE(same([](CQso& q) { q.time = 6; }));
}

TEST_F(DuplicatesTest, SelectsRepeatedRecordsAfterSorting)
{
    doc.appendQso(makeQso({.call = "JA2XYZ", .time = 30}));
    for (int i = 0; i < 3; ++i)
        doc.appendQso(makeQso({.call = "JA1ABC", .rcvd = std::to_string(10 + i), .time = 20}));
    // Differing power keeps this record out of the JA1ABC group at time 20.
    doc.appendQso(makeQso({.call = "JA1ABC", .time = 20, .power = 1}));   // other power
    doc.appendQso(makeQso({.call = "JA1ABC", .time = 10, .memo = "-DUPE- x"}));
    // This record differs only by the "-DUPE- " prefix, so it repeats the one before.
    doc.appendQso(makeQso({.call = "JA1ABC", .time = 10, .memo = "x"}));
    doc.setModified(false);
    std::vector<bool> selected;
    // Three records are selected: one at time 10 and two at time 20.
    EXPECT_EQ(selectDuplicateRecords(doc, selected), 3u);
    ASSERT_EQ(selected.size(), doc.count());
    // Sorted by time, then callsign, then points: the first of each group stays.
    // Rows: 10 "-DUPE- x", 10 "x" (selected), 20 rcvd 10 (anchor), 20 rcvd 11 and
    // 12 (selected), 20 power L, 30 JA2XYZ.
    const std::vector<bool> expected = {false, true, false, true, true, false, false};
    EXPECT_EQ(doc.qso(1).memo, "x");
    EXPECT_EQ(doc.qso(2).receivedNumber, "10");
    EXPECT_EQ(doc.qso(0).time, 10);
    EXPECT_EQ(doc.qso(6).callsign, "JA2XYZ");
    EXPECT_EQ(selected, expected);
    EXPECT_EQ(doc.count(), 7u);   // nothing deleted
    // The sorted log is in its file.
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(test::TempDir::read(doc.fileName()), doc.binaryLogBytes());
    EXPECT_EQ(host.messageTexts(),
              (std::vector<std::string>{"前処理のためデータをソートします。\nよろしいですか?",
                                        "DUPE QSOデータをチェックします",
                                        "DUPE QSOデータが選択されました。\n不要な場合は削除して下さい。"}));
}

TEST_F(DuplicatesTest, DuplicateSearchMessagesAndCancels)
{
    std::vector<bool> selected;
    // With an empty log, the command reports that there is nothing to delete and asks nothing.
    EXPECT_EQ(selectDuplicateRecords(doc, selected), 0u);
    EXPECT_EQ(host.lastMessage(), "削除すべきデータがありません。");

    doc.appendQso(makeQso({.call = "JA2AA", .time = 2}));
    doc.appendQso(makeQso({.call = "JA1AA", .time = 1}));
    host.messages.clear();
    host.answers = {Answer::Cancel};
    // Cancel at the first question stops before sorting, after a single message.
    EXPECT_EQ(selectDuplicateRecords(doc, selected), 0u);
    EXPECT_EQ(doc.qso(0).callsign, "JA2AA");   // not sorted
    EXPECT_EQ(host.messages.size(), 1u);

    host.answers = {Answer::Ok, Answer::Cancel};
    // OK to the sort and then Cancel sorts the log but selects nothing.
    EXPECT_EQ(selectDuplicateRecords(doc, selected), 0u);
    EXPECT_EQ(doc.qso(0).callsign, "JA1AA");   // sorted, then stopped
    EXPECT_TRUE(selected.empty());

    host.messages.clear();
    EXPECT_EQ(selectDuplicateRecords(doc, selected), 0u);
    EXPECT_EQ(host.lastMessage(), "DUPE QSOデータはありません。");
    // Rows selected before stay selected and count for the message.
    selected = {false, true};
    // Rows selected beforehand stay selected. Though 0 is returned, they make the result message
    // the "selected" one.
    EXPECT_EQ(selectDuplicateRecords(doc, selected), 0u);
    EXPECT_EQ(selected, (std::vector<bool>{false, true}));
    EXPECT_EQ(host.lastMessage(), "DUPE QSOデータが選択されました。\n不要な場合は削除して下さい。");
}

} // namespace
} // namespace hanto
