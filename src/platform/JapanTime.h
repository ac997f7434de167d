#pragma once
// The log keeps Japan time (UTC+9, no daylight saving) whatever zone the
// machine is set to: the current UTC time plus nine hours, broken down as UTC.
#include <cstdint>
#include <ctime>

namespace hanto {

inline constexpr std::int64_t kJapanOffsetSeconds = 32400;

// The stored time of a QSO made at `utcNow` (seconds since 1970, UTC).
constexpr std::int64_t japanTime(std::int64_t utcNow) { return utcNow + kJapanOffsetSeconds; }

// Japan's calendar date and wall-clock time at `utcNow`.
std::tm japanCalendar(std::int64_t utcNow);

} // namespace hanto
