/*
 * Tests the log view's row commands on six QSOs logged at one moment through the document fixture:
 * deleting the selected rows after an OK/Cancel question, editing each selected row through a
 * scripted dialog, and finding callsigns by a part of them in any case. Each test queues the fake
 * host's answers or dialog results first, then checks the returned count, the callsigns left and
 * the messages the host was shown.
 */
#include "document/DocumentDialogs.h"
#include "document/LogViewCommands.h"

#include "DocFixture.h"

#include <gtest/gtest.h>

using namespace hanto;

namespace {

class LogViewCommands : public ::testing::Test, protected hanto::test::DocFixture {
protected:
    void SetUp() override
    {
        // All six share one time, so indexes 0 to 5 hold these calls in this order; JA1BBB/1 at
        // index 5 is the second call containing BBB, which the find test counts on.
        for (const char* call : {"JA1AAA", "JA1BBB", "JA2CCC", "JA3DDD", "JA4EEE", "JA1BBB/1"})
            addQso(call, secondsFromCalendar(2026, 4, 25, 21, 0, 0));
    }
    std::vector<std::string> calls() const
    {
        std::vector<std::string> out;
        for (const auto& q : doc.qsos())
            out.push_back(q->callsign);
        return out;
    }
};

} // namespace

TEST_F(LogViewCommands, DeletingRowsTwoThreeAndFiveDeletesExactlyThose)
{
    host.answers = {Answer::Ok};
    // Indexes are zero-based and unsorted: removing 1, 2 and 4 from the six leaves indexes 0, 3
    // and 5, and the tally's summed QSO count follows down to 3.
    EXPECT_EQ(deleteSelectedQsos(doc, {4, 1, 2}), 3);   // rows 2, 3 and 5 as numbered on screen
    EXPECT_EQ(calls(), (std::vector<std::string>{"JA1AAA", "JA3DDD", "JA1BBB/1"}));
    EXPECT_EQ(doc.tally.stats.qsos[kSumSlot], 3);
    EXPECT_EQ(host.messages.at(0).text, "このデータを削除しますか?");
    EXPECT_EQ(host.messages.at(0).buttons, Buttons::OkCancel);
}

TEST_F(LogViewCommands, DeleteAsksFirstAndNeedsASelection)
{
    // Cancel on the question returns 0 and deletes nothing; the empty selection after it shows the
    // selection message and deletes nothing either.
    host.answers = {Answer::Cancel};
    EXPECT_EQ(deleteSelectedQsos(doc, {0}), 0);
    EXPECT_EQ(doc.count(), 6u);
    host.answers = {Answer::Ok};
    EXPECT_EQ(deleteSelectedQsos(doc, {}), 0);
    EXPECT_EQ(host.lastMessage(), "削除したいQSO行の左端の番号を選択してください。");
    EXPECT_EQ(doc.count(), 6u);
}

TEST_F(LogViewCommands, EditNeedsASelectionAndVisitsEachRow)
{
    EXPECT_EQ(editSelectedQsos(doc, {}), 0);
    EXPECT_EQ(host.lastMessage(), "編集したいQSO行の左端の番号を選択してください。");
    // One scripted dialog per selected row, used in order, so row 1 gets the first memo and row 3
    // the second; returning true stands for OK.
    for (const char* memo : {"first", "second"})
        host.dialogScript.push_back([memo](Dialog& d) {
            dynamic_cast<QsoEditDialog&>(d).memo = memo;
            return true;
        });
    EXPECT_EQ(editSelectedQsos(doc, {1, 3}), 2);
    EXPECT_EQ(doc.qso(1).memo, "first");
    EXPECT_EQ(doc.qso(3).memo, "second");
}

TEST_F(LogViewCommands, FindWalksOnAndStartsOverAfterAMiss)
{
    int next = 0;
    // findNext returns the match and moves next just past it (0 gives 1 and next 2, then 5 and
    // next 6); from 6 it misses, shows the not-found message and resets next to 0 so the next
    // search starts from the top.
    EXPECT_EQ(findNext(doc, "BBB", next), 1);
    EXPECT_EQ(next, 2);
    EXPECT_EQ(findNext(doc, "BBB", next), 5);   // the only later match is the last row
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(findNext(doc, "BBB", next), std::nullopt);
    EXPECT_EQ(host.lastMessage(), "コールサイン 'BBB' が見つかりません。");
    EXPECT_EQ(next, 0);
    // Typed in lower case, a part of a callsign still finds it.
    EXPECT_EQ(findCallsign(doc, "bbb", 0), 1);
    // The search starts at the given index; 99 is past the last row, so even JA, which every call
    // holds, finds nothing.
    EXPECT_EQ(findCallsign(doc, "bBb", 2), 5);
    EXPECT_EQ(findCallsign(doc, "JA", 99), std::nullopt);
}
