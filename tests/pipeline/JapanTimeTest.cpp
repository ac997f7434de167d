// The log keeps Japan time on every machine: a QSO made at 19:45 UTC is logged
// at 04:45 the next day whether the machine's zone is UTC, Japan or New York,
// and every clock the operator reads says the same.
#include "Station.h"
#include "ZoneScope.h"

#include "console/NewQsoEntry.h"
#include "log/CQso.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace hanto::test {
namespace {

TEST(JapanTime, EveryZoneLogsAndShowsJapanTime)
{
    // 2026-06-15 19:45:30 UTC is 2026-06-16 04:45:30 in Japan; New York is then on
    // daylight time, so three different local readings of one instant.
    const std::int64_t utc = secondsFromCalendar(2026, 6, 15, 19, 45, 30);
    for (const char* zone : {"UTC", "Asia/Tokyo", "America/New_York", "JST-9"}) {
        SCOPED_TRACE(zone);
        Station station("[Profile]\r\nCallsign=JA1ZZZ\r\n");
        ZoneScope scope(zone);   // after the station, which sets its own zone
        station.host.wallClock = utc;
        station.start();

        station.type("JA1ABC");
        station.press(key(Key::Enter));
        station.type("13M");
        station.press(key(Key::Enter));
        for (int i = 0; i < 100 && station.doc->count() == 0; ++i) {
            station.frame->post(KeyerProgress{});
            station.process();
            station.press(key(Key::Enter));
        }
        ASSERT_EQ(station.doc->count(), 1u);
        const CQso& q = station.doc->qso(0);
        EXPECT_EQ(q.time, utc + 32400);
        EXPECT_EQ(q.day(), 16);
        EXPECT_EQ(q.hour(), 4);
        EXPECT_EQ(q.minute(), 45);

        station.frame->onTimer(CMainFrame::kClockTimer);
        EXPECT_EQ(station.frame->statusBar().clock, "2026/06/16 04:45:30");
        EXPECT_EQ(station.console().title().substr(0, 19), "2026/06/16 04:45:30");

        QsoEditDialog dialog;
        NewQsoEntry entry(dialog);
        entry.open(utc);
        EXPECT_EQ(dialog.year, 2026);
        EXPECT_EQ(dialog.month, 6);
        EXPECT_EQ(dialog.day, 16);
        EXPECT_EQ(dialog.hour, 4);
        EXPECT_EQ(dialog.minute, 45);
    }
}

} // namespace
} // namespace hanto::test
