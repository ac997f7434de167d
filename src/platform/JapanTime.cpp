/*
 * Breaks the shifted time down with gmtime_r, so the machine's own zone never applies.
 */
#include "platform/JapanTime.h"

namespace hanto {

std::tm japanCalendar(std::int64_t utcNow)
{
    std::time_t t = static_cast<std::time_t>(japanTime(utcNow));
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

} // namespace hanto
