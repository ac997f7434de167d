/*
 * Tests the bulk change command on a three-QSO document built in SetUp. Each test queues scripted
 * dialog callbacks on the fake host and calls bulkChangeSelected with a list of row indices. It
 * then checks the returned count, the changed fields, the band tallies and whether the log file on
 * disk matches the document. Each script entry receives the dialog the command opens, may edit it,
 * and returns whether the dialog was accepted.
 */
#include "document/BulkChangeCommand.h"

#include "DocFixture.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

using namespace hanto;

namespace {

// Rows 0 and 2 are on band code 2 and row 1 on band code 4. Rows 1 and 2 share mode 1. Row 0, at
// 23:50, is the only row a small time shift can push past midnight.
class BulkChange : public ::testing::Test, protected hanto::test::DocFixture {
protected:
    void SetUp() override
    {
        struct Row { const char* call; int band, mode, hour, minute; };
        for (Row r : {Row{"JA1AAA", 2, 0, 23, 50}, Row{"JA1BBB", 4, 1, 12, 0}, Row{"JA2CCC", 2, 1, 12, 5}}) {
            auto q = std::make_unique<CQso>();
            q->setDateTime(2005, 11, 3, r.hour, r.minute, 0);
            q->callsign = r.call;
            q->band = r.band;
            q->mode = r.mode;
            q->power = 3;
            q->points = 1;
            q->sentNumber = "10H";
            doc.appendQso(std::move(q));
        }
        // Cleared so the tests can tell whether the command itself saved the document or left it
        // marked as modified.
        doc.setModified(false);
    }
    void script(std::function<void(BulkChangeDialog&)> edit, bool ok = true)
    {
        // The edit and the answer are captured by value because the lambda runs later, inside the
        // command, after script has returned. The dynamic_cast on a reference throws std::bad_cast
        // if the command opens some other dialog type.
        host.dialogScript.push_back([edit, ok](Dialog& dialog) {
            edit(dynamic_cast<BulkChangeDialog&>(dialog));
            return ok;
        });
    }
};

} // namespace

TEST_F(BulkChange, TimeShiftCarriesIntoTheNextDay)
{
    script([](BulkChangeDialog& d) {
        EXPECT_EQ(d.year.value, 2005);   // opened with the first selected QSO
        EXPECT_EQ(d.sentNumber.value, "10H");
        d.shiftTime = true;
        d.shiftHours = 0;
        d.shiftMinutes = 30;
    });
    // Row 0 at 23:50 plus 0 h 30 min gives 00:20, so the hour wraps to 0 and the day goes up by
    // one.
    EXPECT_EQ(bulkChangeSelected(doc, {0}), 1);
    EXPECT_EQ(doc.qso(0).day(), 4);
    EXPECT_EQ(doc.qso(0).hour(), 0);
    EXPECT_EQ(doc.qso(0).minute(), 20);
    // In the log file before the command returns.
    EXPECT_FALSE(doc.isModified());
    // The file named by the document holds exactly the document's binary encoding, with nothing
    // left unsaved.
    EXPECT_EQ(test::TempDir::read(doc.fileName()), doc.binaryLogBytes());
}

TEST_F(BulkChange, ConditionsLimitTheChangeAndTalliesFollow)
{
    script([](BulkChangeDialog& d) {
        d.band.enabled = true;
        d.band.value = "21";
        d.memo.enabled = true;
        d.memo.value = "移動";
        d.onlyBand.enabled = true;
        d.onlyBand.value = "7";
        d.onlyMode.enabled = true;
        d.onlyMode.value = "SSB";
    });
    // Only row 2 meets both conditions: row 0 is mode 0 and row 1 is band code 4. The command
    // therefore reports one changed row.
    EXPECT_EQ(bulkChangeSelected(doc, {0, 1, 2}), 1);
    EXPECT_EQ(doc.qso(0).band, 2);   // CW: not in the condition
    EXPECT_EQ(doc.qso(1).band, 4);   // 14 MHz: not in the condition
    EXPECT_EQ(doc.qso(2).band, 6);
    EXPECT_EQ(doc.qso(2).memo, text::toCp932("移動"));
    // Row 2 moved from band code 2 to code 6, so slot 6 gains it and slot 2 keeps only row 0.
    EXPECT_EQ(doc.tally.stats.qsos[6], 1);
    EXPECT_EQ(doc.tally.stats.qsos[2], 1);
}

TEST_F(BulkChange, InvalidBandStopsThePassAndTheDialogReturns)
{
    script([](BulkChangeDialog& d) {
        d.sentNumber.enabled = true;
        d.sentNumber.value = "20M";
        d.band.enabled = true;
        d.band.value = "7M";
    });
    // The first dialog is accepted with a bad band, so the command shows the message and opens the
    // dialog again with the text as typed. This second script returns false, which ends the pass.
    script([](BulkChangeDialog& d) { EXPECT_EQ(d.band.value, "7M"); }, false);
    EXPECT_EQ(bulkChangeSelected(doc, {1, 2}), 1);
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{"ﾊﾞﾝﾄﾞ 7M は不正です。"});
    EXPECT_EQ(doc.qso(1).sentNumber, "20M");   // changed before the stop
    EXPECT_EQ(doc.qso(1).band, 0);             // the invalid text stored as code 0
    EXPECT_EQ(doc.qso(2).sentNumber, "10H");   // not reached
    // The tally follows the stored code, so the changed row is counted in slot 0.
    EXPECT_EQ(doc.tally.stats.qsos[0], 1);
}

TEST_F(BulkChange, NothingSelected)
{
    // With no rows selected, the command returns 0 after one message and never opens a dialog.
    EXPECT_EQ(bulkChangeSelected(doc, {}), 0);
    EXPECT_EQ(host.lastMessage(), "編集したいQSO行の左端の番号を選択して範囲を指定してください。");
    EXPECT_TRUE(host.dialogsRun.empty());
}
