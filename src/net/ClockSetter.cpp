/*
 * Sets the system real-time clock to the given UTC time with clock_settime, turning milliseconds
 * into nanoseconds. On failure it fills `why`, with its own message for a missing permission
 * (EPERM).
 */
#include "net/ClockSetter.h"

#include <cerrno>
#include <ctime>

namespace hanto::net {

bool SystemClockSetter::setUtc(std::int64_t seconds, int milliseconds, std::string& why)
{
    timespec ts{};
    ts.tv_sec = static_cast<std::time_t>(seconds);
    ts.tv_nsec = static_cast<long>(milliseconds) * 1000000L;
    if (::clock_settime(CLOCK_REALTIME, &ts) == 0)
        return true;
    why = (errno == EPERM) ? "時刻を設定する権限がありません" : "時刻を設定できません";
    return false;
}

} // namespace hanto::net
