/*
 * Tests the console window's Qt view against its ConsoleWindow model. Keys typed into the callsign
 * edit reach the model, which upper-cases them and posts a call change; the dupe flag and a timed
 * status show after render. floodFill is tested on its own: it stops at a dark wall and returns
 * when the seed lies outside the image.
 */
#include "ConsoleMapView.h"
#include "ConsoleView.h"
#include "platform/Settings.h"

#include "FakeHost.h"
#include "RecordingSink.h"
#include "TempDir.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace hanto;
using hanto::test::FakeHost;
using hanto::test::TempDir;

namespace {

// console is declared last, so it is built from the directory, host, settings and sink before
// them; create runs before any view is attached.
struct ConsoleFixture {
    TempDir dir;
    FakeHost host;
    Settings settings{dir / "Hanto.ini"};
    hanto::test::RecordingSink frame;
    ConsoleWindow console{host, settings, frame, dir / "wav"};
    ConsoleFixture() { console.create(); }
};

} // namespace

TEST(ConsoleView, TypedKeysGoThroughTheModel)
{
    ConsoleFixture f;
    ui::ConsoleView view(f.console);
    view.show();
    QLineEdit* call = view.edit(ConsoleField::Callsign);
    call->setFocus();
    QTest::keyClicks(call, "ja1abc");
    // Typed in lower case, the call comes back upper-cased from the model, and the cursor stays at
    // the end, position 6.
    EXPECT_EQ(f.console.callsign(), "JA1ABC");   // the model upper-cases
    EXPECT_EQ(call->text(), "JA1ABC");
    EXPECT_EQ(call->cursorPosition(), 6);
    EXPECT_FALSE(f.frame.postedOf<CallChanged>().empty());

    // Editing keys stay with the edit control and come back as text changes.
    QTest::keyClick(call, Qt::Key_Backspace);
    EXPECT_EQ(f.console.callsign(), "JA1AB");
}

TEST(ConsoleView, DupeFlagPaintsTheCallsignField)
{
    ConsoleFixture f;
    ui::ConsoleView view(f.console);
    f.console.setDupe(true);
    view.render();
    // A dupe gives the field a ffc0c0 background, and clearing the flag empties the style sheet
    // entirely.
    EXPECT_TRUE(view.edit(ConsoleField::Callsign)->styleSheet().contains("ffc0c0"));
    f.console.setDupe(false);
    view.render();
    EXPECT_TRUE(view.edit(ConsoleField::Callsign)->styleSheet().isEmpty());
}

TEST(ConsoleView, TimedStatusMessageShowsInTheBar)
{
    ConsoleFixture f;
    ui::ConsoleView view(f.console);
    view.show();
    f.console.showStatus("テスト", ConsoleWindow::kTimed);
    view.render();
    EXPECT_EQ(view.statusText(), QString::fromUtf8("テスト"));
}

TEST(ConsoleMapView, FloodFillStaysInsideTheOutline)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        image.setPixel(10, y, qRgb(0, 0, 0));   // a wall down the middle
    // The seed at 3,3 fills the whole left half up to the wall, corners 0,0 and 9,9 included.
    // Column 10 stays black and the right side stays white.
    ui::floodFill(image, QPoint(3, 3), qRgb(255, 127, 127));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 127, 127));
    EXPECT_EQ(image.pixel(9, 9), qRgb(255, 127, 127));
    EXPECT_EQ(image.pixel(10, 5), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(15, 5), qRgb(255, 255, 255));
    // The seed 50,50 lies outside the 20x10 image, and the call must return without fault; nothing
    // is checked after it.
    ui::floodFill(image, QPoint(50, 50), qRgb(0, 0, 255));   // outside: nothing happens
}
