// The check-callsign window with its dupe rule, and the check-multiplier window.
#include "QsoFactory.h"

#include "platform/Events.h"
#include "contest/CallsignIndex.h"
#include "contest/CheckWindows.h"
#include "contest/Tally.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

namespace hanto::test {
namespace {

class CheckWindows : public ::testing::Test {
protected:
    CheckWindows()
    {
        // Six bands are enabled, which gives the six rows and the "/6" in every status. Bands 0,
        // 3, 5 and 7 get no row.
        for (int b : {1, 2, 4, 6, 8, 9})
            tally.bandEnabled[static_cast<std::size_t>(b)] = true;
        tally.multipliers.add("10", "Tokyo");
        tally.multipliers.add("13", "Saitama");
    }
    CQso& log(const QsoSpec& spec)
    {
        // Each QSO is owned by qsos through a unique_ptr, so the returned reference stays valid as
        // more QSOs are logged.
        qsos.push_back(makeQso(spec));
        tally.countIn(*qsos.back());
        return *qsos.back();
    }
    std::string check(std::string_view typed, int band)
    {
        return checkCallsign(tally, index, typed, band, window);
    }

    Tally tally;
    CallsignIndex index;
    std::vector<std::unique_ptr<CQso>> qsos;
    CheckCallsignWindow window;
};

TEST_F(CheckWindows, SameStationOnTheBandIsADupeWhateverTheMode)
{
    // 2005-11-03 07:00 as stored.
    log({.call = "JA1ABC", .band = 2, .mode = 0, .rcvd = "10H", .time = 1131001200});
    // The "/1" suffix is dropped when matching, so the same station on band 2 is a dupe in any
    // mode. The message gives time, call, band, mode and received number. Row 1 is band 2 because
    // rows follow the enabled bands in order.
    EXPECT_EQ(check("JA1ABC/1", 2), "DUPE ! 07:00 JA1ABC 7 CW 10H");
    EXPECT_EQ(window.rows.size(), 6u);
    EXPECT_EQ(window.rows[1], "7\tCW\t07:00\tJA1ABC\t10H");
    EXPECT_EQ(window.rows[0], "3.5\t\t\t\t");
    EXPECT_EQ(window.status, "JA1ABC 交信済み 1/6");
    // Band 4 has no QSO with the station, so there is no dupe, but the rows still show its band-2
    // QSO.
    EXPECT_EQ(check("JA1ABC", 4), "");
    EXPECT_EQ(window.rows[1], "7\tCW\t07:00\tJA1ABC\t10H");
}

TEST_F(CheckWindows, WithoutTheStationTheLastContainingEntryIsShown)
{
    log({.call = "JA1ABC", .band = 2});
    log({.call = "JA1ABD", .band = 4, .time = 1131000060});
    // A partial call has no station of its own, so the window shows the last-logged entry
    // containing it: JA1ABD, on band 4 in row 2.
    EXPECT_EQ(check("JA1AB", 4), "");
    EXPECT_NE(window.rows[2].find("JA1ABD"), std::string::npos);
    EXPECT_EQ(window.status, "JA1ABD 交信済み 1/6");
    // Nothing contains the text: empty rows and an empty name.
    EXPECT_EQ(check("7K4", 2), "");
    EXPECT_EQ(window.workedRows(), 0);
    EXPECT_EQ(window.status, " 交信済み 0/6");
}

TEST_F(CheckWindows, DisabledBandHasNoRowAndNoDupe)
{
    log({.call = "JA1ABC", .band = 0});
    EXPECT_EQ(check("JA1ABC", 0), "");
    EXPECT_EQ(window.rows.size(), 6u);
    EXPECT_EQ(window.workedRows(), 0);
    // An entry whose only QSOs are on disabled bands is not remembered either.
    EXPECT_EQ(check("JA1AB", 0), "");
}

TEST_F(CheckWindows, StatusCountsWorkedBandsAndBandSelection)
{
    log({.call = "JA1ABC", .band = 1});
    log({.call = "JA1ABC", .band = 9, .time = 1131000500});
    log({.call = "JA1ABC", .band = 9, .time = 1131000900});
    // Two QSOs on band 9 count once, because the status counts worked bands, not QSOs.
    check("JA1ABC", 2);
    EXPECT_EQ(window.status, "JA1ABC 交信済み 2/6");
    // selectBand maps a band to its row among the enabled bands, and gives -1 for a band without a
    // row.
    window.selectBand(9);
    EXPECT_EQ(window.selectedRow, 5);
    window.selectBand(0);
    EXPECT_EQ(window.selectedRow, -1);
}

TEST_F(CheckWindows, CheckMultiplierShowsTheFirstQsoPerBand)
{
    // Both QSOs carry multiplier 13 on band 2, and the row shows the earlier one.
    log({.call = "JA1ABC", .band = 2, .rcvd = "13M", .multi1 = "13", .time = 1131000000});
    log({.call = "JH1XYZ", .band = 2, .rcvd = "13H", .multi1 = "13", .time = 1131000600});
    CheckMultiplierWindow multi;
    checkMultiplier(tally, "13", multi);
    EXPECT_EQ(multi.status, "13 交信済み 1/6");
    EXPECT_NE(multi.rows[1].find("JA1ABC\t13M"), std::string::npos);
    checkMultiplier(tally, "", multi);
    EXPECT_EQ(multi.status, " 交信済み 0/6");

    RecordingSink sink;
    checkMultiplier(tally, "13", multi);
    // Double-clicking a worked row posts three events. Only the last one, a focus change to the
    // number field, is checked here.
    multi.doubleClicked(1, sink);
    ASSERT_EQ(sink.posted.size(), 3u);
    // The multiplier window goes to the number.
    ASSERT_TRUE(std::holds_alternative<FocusWindow>(sink.posted[2]));
    EXPECT_EQ(std::get<FocusWindow>(sink.posted[2]).control, Control::ReceivedNumber);
    sink.posted.clear();
    multi.doubleClicked(0, sink);                  // an empty row: only the focus moves
    ASSERT_EQ(sink.posted.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<FocusWindow>(sink.posted[0]));
}

} // namespace
} // namespace hanto::test
