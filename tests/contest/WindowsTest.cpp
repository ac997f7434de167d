/*
 * Checks the score window and the multiplier window against a small tally. The fixture enables 7
 * and 14 MHz, loads a four-entry multiplier table, and counts each QSO into the tally as it is
 * made. The score-window tests check that there is one row per enabled band plus a sum row, and
 * how the CW share is rounded. The multiplier-window tests check the rows, the status line, the
 * map marks whose change `refresh` reports, and what is posted to a recording sink when a row is
 * selected, double-clicked or matched by a typed number.
 */
#include "contest/MultiplierWindow.h"
#include "contest/ScoreWindow.h"
#include "contest/Tally.h"
#include "platform/Events.h"
#include "RecordingSink.h"
#include "text/Cp932.h"
#include "QsoFactory.h"

#include <gtest/gtest.h>

#include <vector>

namespace hanto {
namespace {

// Band slots used here: 7 MHz is slot 2 and 14 MHz is slot 4, the same slots the other contest
// tests use.
constexpr int k7 = 2, k14 = 4;

using test::RecordingSink;

class WindowTest : public ::testing::Test {
protected:
    Tally tally;
    std::vector<std::unique_ptr<CQso>> qsos;

    void SetUp() override
    {
        tally.bandEnabled[k7] = true;
        tally.bandEnabled[k14] = true;
        // The table text is converted to CP932 before loading. The rows are expected back with the
        // names as written here, so the window converts them back. Entry 11 has one name, and "2
        // two" makes the fourth entry counted in "1/4".
        tally.multipliers.loadText("10 " + text::toCp932("東京") + " Tokyo\n11 " +
                                   text::toCp932("神奈川") + "\n101 Soya\n2 two\n");
    }
    // `newMulti` sets the QSO's new-multiplier mark, which is what the M column counts. Each QSO
    // stays in `qsos` for the whole test.
    void add(int band, int mode, const char* multi, int newMulti = 0)
    {
        qsos.push_back(test::makeQso({.band = band, .mode = mode, .multi1 = multi,
                                      .newMulti1 = newMulti}));
        tally.countIn(*qsos.back());
    }
};

TEST(CwPercent, RoundsToTheNearestWholeNumber)
{
    EXPECT_EQ(cwPercentText(4, 10), "40");
    // 1/3 is 33.3 and gives "33"; 2/3 is 66.7 and gives "67".
    EXPECT_EQ(cwPercentText(1, 3), "33");
    EXPECT_EQ(cwPercentText(2, 3), "67");
    // A total of zero gives "0" with no division.
    EXPECT_EQ(cwPercentText(0, 0), "0");
    EXPECT_EQ(cwPercentText(3, 3), "100");
}

TEST_F(WindowTest, ScoreRowsForEnabledBandsAndTheSum)
{
    ScoreWindow w;
    w.refresh(tally);
    EXPECT_EQ(w.rows, (std::vector<std::string>{"Band\tQ\tP\tM\tCW%", "7\t0\t0\t0\t0",
                                                "14\t0\t0\t0\t0", "sum\t0\t0\t0\t0"}));
    // Ten QSOs on 7 MHz: the first four are mode 0 and the rest mode 1, and only the first is
    // marked new. This gives Q 10, P 10, M 1 and CW 4/10, so "40".
    for (int i = 0; i < 10; ++i)
        add(k7, i < 4 ? 0 : 1, "10", i == 0);
    add(0, 0, "11", 1);   // band 1.9 is not enabled: no row, but in the sum
    w.refresh(tally);
    ASSERT_EQ(w.rows.size(), 4u);
    EXPECT_EQ(w.rows[1], "7\t10\t10\t1\t40");
    // The sum row includes the 1.9 MHz QSO: 11 QSOs, 11 points, 2 multipliers, and CW 5/11 =
    // 45.5%, which shows as "45".
    EXPECT_EQ(w.rows[3], "sum\t11\t11\t2\t45");
}

TEST_F(WindowTest, MultiplierRowsColumnsAndStatus)
{
    tally.multipliers.findEntry("11")->wanted[k14] = true;
    add(k7, 0, "10", 1);
    add(k7, 0, "10");
    MultiplierWindow w;
    // `refresh` returns true when any map mark changed. The status line shows only the file's base
    // name, whether the path uses "/" or "\".
    bool mapChanged = w.refresh(tally, k7, "/x/dat/aja.dat");
    ASSERT_EQ(w.rows.size(), 4u);
    // Columns are the code, one column per enabled band (a count, "･" when not worked, "o" when
    // wanted), the names, and 1 or 0 for worked on the band passed in.
    EXPECT_EQ(w.rows[0], "10\t2\t･\t東京\tTokyo\t1");
    EXPECT_EQ(w.rows[1], "11\t･\to\t神奈川\t\t0");
    EXPECT_EQ(w.rows[2], "101\t･\t･\tSoya\t\t0");
    EXPECT_EQ(w.status, "1/4 マルチ 7MHz aja.dat");
    EXPECT_TRUE(mapChanged);
    EXPECT_TRUE(w.mapWorked[10]);
    EXPECT_FALSE(w.mapWorked[11]);
    EXPECT_FALSE(w.refresh(tally, k7, "C:\\zLog\\dat\\aja.dat"));   // nothing changed
    EXPECT_EQ(w.status, "1/4 マルチ 7MHz aja.dat");
    // On 14 MHz entry 10 is not worked: its map mark goes.
    EXPECT_TRUE(w.refresh(tally, k14, "aja.dat"));
    EXPECT_FALSE(w.mapWorked[10]);
    EXPECT_EQ(w.rows[0].back(), '0');
    // Numbers outside 2..119 never mark the map; 101 is inside.
    add(k14, 0, "101", 1);
    EXPECT_TRUE(w.refresh(tally, k14, "aja.dat"));
    EXPECT_TRUE(w.mapWorked[101]);
}

TEST_F(WindowTest, MultiplierWindowWithNoEnabledBand)
{
    tally.bandEnabled = {};
    MultiplierWindow w;
    w.refresh(tally, k7, "");
    // With no enabled band, one empty column remains between the code and the names.
    EXPECT_EQ(w.rows[0], "10\t\t東京\tTokyo\t0");
}

TEST_F(WindowTest, MultiplierOperatorActions)
{
    MultiplierWindow w;
    w.refresh(tally, k7, "aja.dat");
    RecordingSink sink;

    // Selecting a row remembers its code and posts one `MultiplierSelected`. Index -1 clears the
    // code and posts nothing.
    w.selectionChanged(1, &sink);
    EXPECT_EQ(w.selectedCode, "11");
    ASSERT_EQ(sink.posted.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<MultiplierSelected>(sink.posted[0]));
    EXPECT_EQ(std::get<MultiplierSelected>(sink.posted[0]).code, "11");
    w.selectionChanged(-1, &sink);
    EXPECT_EQ(w.selectedCode, "");
    EXPECT_EQ(sink.posted.size(), 1u);

    sink.posted.clear();
    // A double-click returns the code and posts, in this order, a fill of the received-number
    // field and a focus on that console field.
    EXPECT_EQ(w.doubleClicked(2, &sink), "101");
    ASSERT_EQ(sink.posted.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<FillConsoleField>(sink.posted[0]));
    EXPECT_EQ(std::get<FillConsoleField>(sink.posted[0]).field, Control::ReceivedNumber);
    EXPECT_EQ(std::get<FillConsoleField>(sink.posted[0]).text, "101");
    ASSERT_TRUE(std::holds_alternative<FocusWindow>(sink.posted[1]));
    EXPECT_EQ(std::get<FocusWindow>(sink.posted[1]).window, Window::Console);
    EXPECT_EQ(std::get<FocusWindow>(sink.posted[1]).control, Control::ReceivedNumber);
    // A row past the end, or a row with no tab, returns "" and posts nothing.
    EXPECT_EQ(w.doubleClicked(9, &sink), "");
    w.rows.push_back("no tab");
    EXPECT_EQ(w.doubleClicked(static_cast<int>(w.rows.size()) - 1, &sink), "");
    EXPECT_EQ(sink.posted.size(), 2u);

    // The received number's digits select their row.
    sink.posted.clear();
    w.status = "old";
    // `numberChanged` clears the status, and the leading digits "11" of "11H" select row 1.
    w.numberChanged("11H", &sink);
    EXPECT_EQ(w.status, "");
    EXPECT_EQ(w.selectedRow, 1);
    EXPECT_EQ(w.selectedCode, "11");
    ASSERT_EQ(sink.posted.size(), 1u);
    EXPECT_EQ(sink.postedOf<MultiplierSelected>().at(0).code, "11");
    // Only a prefix of a code: that row, no remembered code, no message.
    sink.posted.clear();
    w.numberChanged("1", &sink);
    EXPECT_EQ(w.selectedRow, 0);
    EXPECT_EQ(w.selectedCode, "");
    EXPECT_TRUE(sink.posted.empty());
    // An exact code match remembers the code as well as selecting the row.
    w.numberChanged("10", &sink);
    EXPECT_EQ(w.selectedRow, 0);
    EXPECT_EQ(w.selectedCode, "10");
}

TEST_F(WindowTest, NotWorkedBandsText)
{
    add(k7, 0, "10", 1);
    MultiplierWindow w;
    w.refresh(tally, k7, "");
    // A null sink is accepted.
    w.selectionChanged(0, nullptr);
    // The text lists the enabled bands where the selected code has no QSO: 7 MHz is worked, so
    // only "14 " is left.
    EXPECT_EQ(w.notWorkedBandsText(tally), "10 未交信のバンド 14 ");
    add(k14, 0, "10", 1);
    EXPECT_EQ(w.notWorkedBandsText(tally), "10 すべてのバンドで交信済み");
    w.selectionChanged(-1, nullptr);
    EXPECT_EQ(w.notWorkedBandsText(tally), "");
}

} // namespace
} // namespace hanto
