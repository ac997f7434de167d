// File > "コンテストの概要を画像で保存": one picture with the score, the rate
// chart and the map of the areas worked on any band.
#include "ContestSummaryPicture.h"
#include "RateChartPainter.h"
#include "RateProgram.h"
#include "app/ContestSummary.h"
#include "console/ConsoleWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace hanto;
using namespace hanto::test::rates;

TEST(ContestSummary, FileMenuWritesOnePictureWithScoreChartAndMap)
{
    Program p;
    QAction* action = nullptr;
    for (QAction* menu : p.window->menuBar()->actions())
        if (menu->menu())
            for (QAction* a : menu->menu()->actions())
                if (a->text() == QString::fromUtf8(ContestSummary::kMenuText))
                    action = a;
    ASSERT_NE(action, nullptr);

    // Nothing to show yet: said so, nothing asked.
    p.host.messages.clear();
    action->trigger();
    EXPECT_EQ(p.host.lastMessage(), "データがありません。");
    EXPECT_TRUE(p.host.fileRequests.empty());

    p.fillLog();
    const ContestSummary summary = gatherContestSummary(p.frame());
    EXPECT_NE(summary.title.find("JA1ZZZ"), std::string::npos) << summary.title;
    EXPECT_EQ(summary.period, "2024/11/02 21:00 〜 11/03 00:50 JST");
    ASSERT_GE(summary.scoreRows.size(), 2u);
    EXPECT_EQ(summary.scoreRows.front(), p.frame().scoreWindow().rows.front());
    // Every row of the score window, the sums and the total score under them.
    EXPECT_EQ(summary.scoreRows, p.frame().scoreWindow().rows);
    ASSERT_GE(summary.scoreRows.size(), 3u);
    EXPECT_TRUE(summary.scoreRows[summary.scoreRows.size() - 2].starts_with("sum\t25\t"));
    EXPECT_TRUE(summary.scoreRows.back().starts_with("得点\t")) << summary.scoreRows.back();
    EXPECT_EQ(summary.rateRows.back(), "合計\t25 局  20 マルチ");
    ASSERT_TRUE(summary.hasMap());
    // Areas worked on any band are filled, not only the console's band.
    int worked = 0;
    for (const auto& area : summary.map.areas)
        worked += area.worked;
    EXPECT_GE(worked, 9);

    const std::string file = (p.dir / "summary.png").string();
    p.host.fileAnswers.push_back(file);
    action->trigger();
    ASSERT_EQ(p.host.fileRequests.size(), 1u);
    EXPECT_EQ(p.host.fileRequests[0].defaultName, "summary.png");   // an untitled log
    QImage saved(QString::fromStdString(file));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(ui::kSummaryWidth, ui::kSummaryHeight));
    const int drawn = countNotBackground(saved);
    EXPECT_GT(drawn, saved.width() * saved.height() / 20);
    EXPECT_LT(drawn, saved.width() * saved.height() * 3 / 5);
    EXPECT_GT(countColour(saved, ui::bandColour(k7)), 200);
    const QColor mapFill((ConsoleWindow::kWorkedAreaFill >> 16) & 0xFF,
                         (ConsoleWindow::kWorkedAreaFill >> 8) & 0xFF, ConsoleWindow::kWorkedAreaFill & 0xFF);
    EXPECT_GT(countColour(saved, mapFill), 100);
}
