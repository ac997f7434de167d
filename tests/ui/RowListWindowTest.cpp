#include "RowListWindow.h"

#include <gtest/gtest.h>

using hanto::ui::RowListWindow;

TEST(RowListWindow, ShowsRowsStatusAndReportsSelection)
{
    RowListWindow w(QString::fromUtf8("1) スコア"));
    w.setRows({"Band\tQ\tP\tM\tCW%", "7\t3\t3\t1\t33", "sum\t3\t3\t1\t33"}, true);
    EXPECT_EQ(w.rowCount(), 2);
    EXPECT_EQ(w.rowText(0), "7\t3\t3\t1\t33");
    w.setStatus("1/47 マルチ 7MHz aja.dat");
    EXPECT_EQ(w.statusText(), QString::fromUtf8("1/47 マルチ 7MHz aja.dat"));

    std::vector<int> selected;
    w.onSelectionChanged = [&selected](int row) { selected.push_back(row); };
    w.selectRow(1);   // set by the program: no echo back to the model
    EXPECT_EQ(w.selectedRow(), 1);
    EXPECT_TRUE(selected.empty());
    w.setRows({"x\ty"});
    EXPECT_EQ(w.rowCount(), 1);
    EXPECT_EQ(w.selectedRow(), -1);
    EXPECT_EQ(w.rowText(5), "");
}

TEST(RowListWindow, ClosingOnlyHides)
{
    RowListWindow w("3)");
    bool lastVisible = false;
    w.onVisibilityChanged = [&lastVisible](bool v) { lastVisible = v; };
    w.show();
    EXPECT_TRUE(lastVisible);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(lastVisible);
}
