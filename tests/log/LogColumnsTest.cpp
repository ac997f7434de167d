/*
 * Checks the log grid: logCellText gives each column's text for a QSO at a row index, and the
 * column-widths string parses and formats with a per-column fallback to the defaults.
 */
#include "log/LogColumns.h"

#include <gtest/gtest.h>

using namespace hanto;

TEST(LogColumns, CellTexts)
{
    CQso q(1131053400, "JA1ABC", 599, "10H", 0, "1005M", "1005", 1, "", 0, 2, 0, 3, -1, 0, "OP", "m");
    const char* expected[kLogColumnCount] = {"5", "11/3", "2130", "JA1ABC", "599", "10H", "",
                                             "1005M", "1005", "*", "", "", "7", "CW", "H", "0", "",
                                             "OP", "m"};
    // The first cell is the row index plus one (4 gives "5"). A zero received RST and a clear
    // multi-2 flag show empty, and a set multi-1 flag shows "*".
    for (int c = 0; c < kLogColumnCount; ++c)
        EXPECT_EQ(logCellText(q, 4, c), expected[c]) << c;
    q.setDateTime(2005, 1, 2, 0, 5, 0);
    // Time is padded to four digits while the date is month/day without padding.
    EXPECT_EQ(logCellText(q, 0, 2), "0005");
    EXPECT_EQ(logCellText(q, 0, 1), "1/2");
}

TEST(LogColumns, WidthsRoundTripAndBadValuesFallBack)
{
    EXPECT_EQ(defaultColumnWidths(), "33,42,37,72,30,58,30,58,48,18,48,18,38,35,21,18,18,40,200,");
    // A bad entry ("x"), a missing one or a negative one falls back to that column's default, here
    // 37, 200 and 33.
    auto w = parseColumnWidths("10,20,x");
    EXPECT_EQ(w[0], 10);
    EXPECT_EQ(w[1], 20);
    EXPECT_EQ(w[2], 37);
    EXPECT_EQ(w[18], 200);
    EXPECT_EQ(formatColumnWidths(parseColumnWidths(defaultColumnWidths())), defaultColumnWidths());
    EXPECT_EQ(parseColumnWidths("-5,999999")[0], 33);
}
