#include "RowListWindow.h"

#include <QTreeWidget>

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

// A band column of the multiplier window holds marks ("·") and counts; once a
// count appears the whole column, title included, is centred, and it goes back
// to the left when the counts are gone. Columns of counts only line up right.
TEST(RowListWindow, AColumnWithACountIsAlignedAsAWhole)
{
    RowListWindow w("2)");
    auto* list = w.findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    auto alignment = [](QTreeWidgetItem* item, int column) {
        return static_cast<Qt::Alignment>(item->textAlignment(column)) & Qt::AlignHorizontal_Mask;
    };
    const std::string header = "No.\t3.5\t7\t14\tName";
    w.setRows({header, "101\t\u00b7\t1\t\u00b7\tA", "102\t\u00b7\t\u00b7\t\u00b7\tB"}, true);
    EXPECT_EQ(alignment(list->headerItem(), 2), Qt::AlignHCenter);
    EXPECT_EQ(alignment(list->topLevelItem(0), 2), Qt::AlignHCenter);
    EXPECT_EQ(alignment(list->topLevelItem(1), 2), Qt::AlignHCenter);
    EXPECT_EQ(alignment(list->headerItem(), 3), Qt::AlignLeft);
    EXPECT_EQ(alignment(list->topLevelItem(1), 3), Qt::AlignLeft);

    w.setRows({header, "101\t\u00b7\t\u00b7\t\u00b7\tA", "102\t\u00b7\t\u00b7\t\u00b7\tB"}, true);
    EXPECT_EQ(alignment(list->headerItem(), 2), Qt::AlignLeft);

    w.setRows({"Band\tQ\tCW%", "7\t3\t33", "14\t12\t"}, true);
    EXPECT_EQ(alignment(list->headerItem(), 1), Qt::AlignRight);
    EXPECT_EQ(alignment(list->topLevelItem(1), 2), Qt::AlignRight);
}
