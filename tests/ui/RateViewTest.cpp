// "10) レート" on the offscreen platform: the window draws its chart from the
// log, redraws on its timer rather than in the key path, and saves a PNG that
// is not blank.
#include "RateChartPainter.h"
#include "RateProgram.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

using namespace hanto;
using namespace hanto::test::rates;

TEST(RateView, DrawsTheChartAndSavesAPngThatIsNotBlank)
{
    Program p;
    p.fillLog();
    p.frame().toggleWindow(kWindowRate);
    p.settle();
    ui::RateView* view = p.view();
    ASSERT_TRUE(view->isVisible());
    view->resize(700, 420);
    view->redrawNow();
    EXPECT_EQ(view->shown().chart.totalQsos, 25);
    EXPECT_EQ(view->shown().chart.hours.size(), 5u);   // 21, 22, 23, 0 and now, 1 o'clock
    EXPECT_EQ(view->shown().chart.operators.size(), 2u);

    p.host.messages.clear();
    const QString file = QString::fromStdString((p.dir / "rate.png").string());
    p.host.fileAnswers.push_back(file.toStdString());
    view->savePictureAs();
    ASSERT_EQ(p.host.fileRequests.size(), 1u);
    EXPECT_EQ(p.host.fileRequests[0].defaultExtension, "png");
    EXPECT_TRUE(p.host.messages.empty()) << p.host.lastMessage();
    QImage saved(file);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(700, 420));
    // Bars, labels, the line: well over a few stray pixels, far from all.
    const int drawn = countNotBackground(saved);
    EXPECT_GT(drawn, saved.width() * saved.height() / 50);
    EXPECT_LT(drawn, saved.width() * saved.height() / 2);
    // Each band's bars in its colour, and the multiplier line.
    for (int band : {k7, k14, k21})
        EXPECT_GT(countColour(saved, ui::bandColour(band)), 100) << band;
    EXPECT_GT(countColour(saved, ui::kMultiplierLineColour), 30);

    // A file that cannot be written is told, not passed over.
    p.host.fileAnswers.push_back((p.dir / "no/such/folder/rate.png").string());
    view->savePictureAs();
    EXPECT_NE(p.host.lastMessage().find("を保存できませんでした"), std::string::npos);
}

TEST(RateView, RedrawsOnItsTimerNotInTheKeyPath)
{
    Program p;
    p.frame().toggleWindow(kWindowRate);
    p.settle();
    ui::RateView* view = p.view();
    view->redrawNow();
    EXPECT_TRUE(view->shown().chart.empty());
    QImage empty = view->picture();

    p.window->document().appendQso(qso("JA1ABC", jst(3, 1, 20), k7, "10", "OP1"));
    // The windows redraw as after a key press: the view only notes the change.
    p.window->drainMessages();
    EXPECT_TRUE(view->shown().chart.empty());
    // Its timer draws it soon after.
    QElapsedTimer waited;
    waited.start();
    while (view->shown().chart.empty() && waited.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_EQ(view->shown().chart.totalQsos, 1);
    EXPECT_NE(view->picture(), empty);

    // A hidden window does not draw at all.
    p.frame().toggleWindow(kWindowRate);
    p.settle();
    ASSERT_FALSE(view->isVisible());
    p.window->document().appendQso(qso("JA1XYZ", jst(3, 1, 21), k7, "11", "OP1"));
    p.window->drainMessages();
    QTest::qWait(ui::RateView::kRedrawDelayMs * 2);
    EXPECT_EQ(view->shown().chart.totalQsos, 1);
}
