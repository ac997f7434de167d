/*
 * Drives insertQsoDialog against a document holding two QSOs at 2005-11-03 12:00 UTC. Each entry
 * in host.dialogScript plays one showing of the QSO edit dialog, and host.answers supplies the
 * reply to the question asked when a cursor row is given. The tests check the returned count of
 * inserted QSOs, the rows passed to the show callback, the values carried in InsertDefaults
 * between showings, and the messages raised for refused input.
 */
#include "document/DocumentDialogs.h"
#include "console/InsertQsoCommand.h"

#include "DocFixture.h"

#include <gtest/gtest.h>

using namespace hanto;

namespace {

class InsertQso : public ::testing::Test, protected hanto::test::DocFixture {
protected:
    InsertDefaults defaults;
    std::vector<int> shown;

    void SetUp() override
    {
        // A fixed zone keeps secondsFromCalendar and the dialog's time fields independent of the
        // machine; TearDown undoes it.
        setenv("TZ", "UTC", 1);
        tzset();
        for (const char* call : {"JA1AAA", "JA1BBB"})
            addQso(call, secondsFromCalendar(2005, 11, 3, 12, 0, 0));
    }
    void TearDown() override
    {
        unsetenv("TZ");
        tzset();
    }
    // One dialog step that types a callsign (and optionally changes the band).
    void typeQso(const char* call, const char* band = nullptr)
    {
        // Returning true accepts the dialog as filled in; returning false ends the run.
        host.dialogScript.push_back([call, band](Dialog& dialog) {
            auto& d = dynamic_cast<QsoEditDialog&>(dialog);
            EXPECT_TRUE(d.insertMode);
            d.callsign = call;
            if (band)
                d.band = band;
            return true;
        });
    }
    int run(std::optional<int> cursor)
    {
        return insertQsoDialog(doc, cursor, defaults, [this](int row) { shown.push_back(row); });
    }
    std::string callAt(std::size_t i) const { return doc.qso(i).callsign; }
};

} // namespace

// Yes inserts before the cursor row, so the two new QSOs become rows 0 and 1, and the second goes
// after the first. The call returns 2 and the tally counts all four QSOs.
TEST_F(InsertQso, CursorOnTheFirstRowMakesTheNewQsoRowOne)
{
    host.answers = {Answer::Yes};
    typeQso("JR1NEW");
    typeQso("JR1TWO");
    EXPECT_EQ(run(0), 2);
    ASSERT_EQ(doc.count(), 4u);
    EXPECT_EQ(callAt(0), "JR1NEW");
    EXPECT_EQ(callAt(1), "JR1TWO");   // the next one goes after it
    EXPECT_EQ(callAt(2), "JA1AAA");
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));
    EXPECT_TRUE(host.messages[0].text.starts_with("データが選択されています。"));
    EXPECT_EQ(doc.tally.stats.qsos[kSumSlot], 4);
}

// No appends after the last QSO instead (row 2). Cancel inserts nothing and returns 0.
TEST_F(InsertQso, NoAppendsCancelDoesNothing)
{
    host.answers = {Answer::No};
    typeQso("JR1END");
    EXPECT_EQ(run(0), 1);
    EXPECT_EQ(callAt(2), "JR1END");
    host.answers = {Answer::Cancel};
    EXPECT_EQ(run(0), 0);
    EXPECT_TRUE(host.dialogScript.empty());
    EXPECT_EQ(doc.count(), 3u);
}

TEST_F(InsertQso, StartValuesAndRememberedValues)
{
    // The dialog starts from the host clock, shown as 21:30. The second step sees the band, sent
    // number and operator kept from the first, then stops, so only one QSO is stored.
    host.wallClock = 1131053400 - 32400;   // 2005-11-03 12:30:00 UTC, 21:30 in Japan
    host.dialogScript.push_back([](Dialog& dialog) {
        auto& d = dynamic_cast<QsoEditDialog&>(dialog);
        EXPECT_EQ(d.band, "1.9");
        EXPECT_EQ(d.mode, "CW");
        EXPECT_EQ(d.power, "P");
        EXPECT_EQ(d.sentRst, 599);
        EXPECT_EQ(d.points, 1);
        EXPECT_EQ(d.hour, 21);
        EXPECT_EQ(d.minute, 30);
        d.callsign = "JA2XYZ";
        d.band = "14";
        d.sentNumber = "10H";
        d.operatorName = "山田";
        return true;
    });
    host.dialogScript.push_back([](Dialog& dialog) {
        auto& d = dynamic_cast<QsoEditDialog&>(dialog);
        EXPECT_EQ(d.band, "14");
        EXPECT_EQ(d.sentNumber, "10H");
        EXPECT_EQ(d.operatorName, "山田");
        return false;
    });
    EXPECT_EQ(run(std::nullopt), 1);
    const CQso& q = doc.qso(2);
    // Band "14" is stored as index 4, and defaults keeps the text for the next insertion.
    EXPECT_EQ(q.band, 4);
    EXPECT_EQ(q.time, 1131053400);
    EXPECT_EQ(defaults.band, "14");
}

TEST_F(InsertQso, InvalidFieldsAndExistingQsosAreRefusedAndTheDialogReturns)
{
    // The first step's empty callsign and band "7M" are reported together in one message. The
    // second step copies row 0 exactly and is refused as existing. Neither is stored, so the call
    // returns 0.
    typeQso("", "7M");
    host.dialogScript.push_back([this](Dialog& dialog) {
        auto& d = dynamic_cast<QsoEditDialog&>(dialog);
        const CQso& existing = doc.qso(0);
        d.callsign = "JA1AAA";
        d.year = 2005; d.month = 11; d.day = 3; d.hour = 12; d.minute = 0; d.second = 0;
        d.band = "7";
        d.mode = "CW";
        d.power = "H";
        d.points = existing.points;
        return true;
    });
    EXPECT_EQ(run(std::nullopt), 0);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "ｺｰﾙｻｲﾝ \"\" は不正です。\nﾊﾞﾝﾄﾞ \"7M\" は不正です。\n");
    EXPECT_EQ(host.messages[1].text, "既存データです");
    EXPECT_EQ(doc.count(), 2u);
}
