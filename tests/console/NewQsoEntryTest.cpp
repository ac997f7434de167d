// The new-QSO dialog: start values, clock, keys, report stepping, ranges.
#include "console/NewQsoEntry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace hanto {
namespace {

KeyEvent letterKey(char c, bool shift = false, bool ctrl = false)
{
    KeyEvent e;
    e.key = Key::Letter;
    e.letter = c;
    e.shift = shift;
    e.ctrl = ctrl;
    return e;
}

class NewQso : public ::testing::Test {
protected:
    // Setting TZ to UTC+9 makes kNow convert to the same local date and time on any machine. open
    // then fills the dialog's start values from that time.
    NewQso()
    {
        ::setenv("TZ", "JST-9", 1);
        ::tzset();
        entry.open(kNow);
    }
    static constexpr std::int64_t kNow = 1131053400;   // 2005-11-04 06:30:00 in Japan
    QsoEditDialog d;
    NewQsoEntry entry{d};
    NewQsoEntry::Field focus = NewQsoEntry::Field::Callsign;
};

TEST_F(NewQso, StartValuesAndTheClock)
{
    EXPECT_EQ(d.band, "1.9");
    EXPECT_EQ(d.mode, "CW");
    EXPECT_EQ(d.power, "P");
    EXPECT_EQ(d.sentRst, 599);
    EXPECT_EQ(d.receivedRst, 599);
    EXPECT_EQ(d.points, 1);
    EXPECT_EQ(d.txNumber, 0);
    EXPECT_EQ(d.year, 2005);
    EXPECT_EQ(d.month, 11);
    EXPECT_EQ(d.day, 4);
    EXPECT_EQ(d.hour, 6);
    EXPECT_EQ(d.minute, 30);
    // Space from the callsign takes the time again.
    KeyEvent space;
    space.key = Key::Space;
    // Space from the callsign 125 seconds later moves to the number and takes the time again:
    // 06:30:00 + 125 s = 06:32:05.
    EXPECT_TRUE(entry.keyDown(space, focus, kNow + 125));
    EXPECT_EQ(focus, NewQsoEntry::Field::ReceivedNumber);
    EXPECT_EQ(d.minute, 32);
    EXPECT_EQ(d.second, 5);
    // From the number field, Space goes back to the callsign without touching the time, even
    // though ten minutes have passed.
    EXPECT_TRUE(entry.keyDown(space, focus, kNow + 600));
    EXPECT_EQ(focus, NewQsoEntry::Field::Callsign);
    EXPECT_EQ(d.minute, 32);
    // With useCurrentTime off, Space from the callsign leaves the time alone too.
    entry.useCurrentTime = false;
    entry.keyDown(space, focus, kNow + 600);
    EXPECT_EQ(d.minute, 32);
}

TEST_F(NewQso, MinuteKeysCarryIntoTheHour)
{
    d.hour = 23;
    d.minute = 59;
    // Ctrl+P adds a minute and carries into the hour, wrapping 23:59 to 00:00. Ctrl+O steps back
    // across the same edge.
    entry.keyDown(letterKey('P', false, true), focus, kNow);
    EXPECT_EQ(d.hour, 0);
    EXPECT_EQ(d.minute, 0);
    entry.keyDown(letterKey('O', false, true), focus, kNow);
    EXPECT_EQ(d.hour, 23);
    EXPECT_EQ(d.minute, 59);
}

TEST_F(NewQso, BandModePowerAndReports)
{
    d.mode = "SSB";
    // Shift+B steps the band and keeps SSB up to 7. At 10 the mode switches to CW and the sent
    // report becomes 599.
    entry.keyDown(letterKey('B', true), focus, kNow);   // 3.5
    EXPECT_EQ(d.band, "3.5");
    EXPECT_EQ(d.mode, "SSB");
    entry.keyDown(letterKey('B', true), focus, kNow);   // 7
    entry.keyDown(letterKey('B', true), focus, kNow);   // 10: a CW band
    EXPECT_EQ(d.mode, "CW");
    EXPECT_EQ(d.sentRst, 599);
    // Shift+M toggles the mode, and in SSB the received report takes the two-digit form 59.
    // Shift+P steps power from P to L.
    entry.keyDown(letterKey('M', true), focus, kNow);
    EXPECT_EQ(d.mode, "SSB");
    EXPECT_EQ(d.receivedRst, 59);
    entry.keyDown(letterKey('P', true), focus, kNow);
    EXPECT_EQ(d.power, "L");

    struct Case {
        const char* mode;
        int before;
        char which;
        bool sent;
        int after;
    };
    // Shift+R, S and T step the first, second and third report digits, wrapping after 5, 9 and 9
    // back to 1. SSB has no third digit, so T leaves 57 alone. Adding Ctrl steps the sent report
    // instead of the received one.
    const Case cases[] = {
        {"CW", 599, 'R', false, 199}, {"CW", 199, 'R', false, 299}, {"CW", 599, 'S', false, 519},
        {"CW", 579, 'S', false, 589}, {"CW", 599, 'T', false, 591}, {"SSB", 59, 'R', false, 19},
        {"SSB", 39, 'R', false, 49},  {"SSB", 59, 'S', false, 51},  {"SSB", 57, 'T', false, 57},
        {"CW", 599, 'R', true, 199},
    };
    for (const Case& c : cases) {
        d.mode = c.mode;
        (c.sent ? d.sentRst : d.receivedRst) = c.before;
        entry.keyDown(letterKey(c.which, true, c.sent), focus, kNow);
        EXPECT_EQ(c.sent ? d.sentRst : d.receivedRst, c.after) << c.mode << c.before << c.which;
    }
    // In the memo Shift+letters are typed, not acted on.
    focus = NewQsoEntry::Field::Memo;
    // Returning false tells the caller the key was not handled, so the field types it.
    EXPECT_FALSE(entry.keyDown(letterKey('B', true), focus, kNow));
}

TEST_F(NewQso, EmptyingKeysAndEscape)
{
    d.callsign = "JA1ABC";
    d.receivedNumber = "10H";
    focus = NewQsoEntry::Field::ReceivedNumber;
    // Ctrl+W empties only the received number. Ctrl+K empties the callsign and sends the focus
    // back to it.
    entry.keyDown(letterKey('W', false, true), focus, kNow);
    EXPECT_EQ(d.receivedNumber, "");
    EXPECT_EQ(d.callsign, "JA1ABC");
    entry.keyDown(letterKey('K', false, true), focus, kNow);
    EXPECT_EQ(d.callsign, "");
    EXPECT_EQ(focus, NewQsoEntry::Field::Callsign);
    focus = NewQsoEntry::Field::Other;
    KeyEvent escape;
    escape.key = Key::Escape;
    // Escape is consumed and returns the focus to the callsign, here from Other.
    EXPECT_TRUE(entry.keyDown(escape, focus, kNow));
    EXPECT_EQ(focus, NewQsoEntry::Field::Callsign);
}

TEST_F(NewQso, RangesOnOk)
{
    // rangeProblem returns a message naming the field and its range, or nullopt when every field
    // fits. txNumber 256 is accepted, but points 256 and month 13 are not.
    EXPECT_EQ(entry.rangeProblem(), std::nullopt);
    d.points = 256;
    ASSERT_TRUE(entry.rangeProblem());
    EXPECT_EQ(*entry.rangeProblem(), "得点 は 0 から 255 の範囲で入力してください。");
    d.points = 1;
    d.txNumber = 256;
    EXPECT_EQ(entry.rangeProblem(), std::nullopt);
    d.month = 13;
    EXPECT_TRUE(entry.rangeProblem());
}

} // namespace
} // namespace hanto
