#pragma once
// What an ADIF file and the log have in common: band and mode names and the
// UTC calendar of a record's time.
#include <cstdint>
#include <string_view>

namespace hanto::adif {

// The log keeps Japan time unless its header says UTC; ADIF is always UTC.
constexpr std::int64_t kJstOffsetSeconds = 9 * 3600;

// ADIF band name of a band code ("160m" ... "3cm"); empty for no band.
std::string_view bandName(int band);
// Band code of an ADIF band name in any case; -1 for a band the log has not.
int bandOfName(std::string_view name);
// Band code of a frequency in MHz, by ADIF's band edges; -1 outside them.
int bandOfFrequency(double megahertz);

// ADIF mode of a mode code; empty for "Other", which ADIF has no name for.
std::string_view modeName(int mode);
// Mode code of an ADIF mode in any case (the old USB and LSB included); any
// other mode, or none, is "Other".
int modeOfName(std::string_view name);

struct Calendar {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
// Seconds since 1970 broken down as UTC, and back; no time zone is involved.
Calendar calendarOf(std::int64_t seconds);
std::int64_t secondsOf(const Calendar& c);

} // namespace hanto::adif
