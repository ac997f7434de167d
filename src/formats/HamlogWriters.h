#pragma once
// The three CSV layouts read by Turbo HAMLOG: the old one, the one of version
// 4.45 and later, and the one of version 5.00 and later. Fields are quoted and
// written as they are (a double quote inside a field is not escaped).
#include "formats/QsoSpan.h"

#include <string>
#include <string_view>
#include <utility>

namespace hanto {

enum class HamlogLayout { Old, V445, V500 };

// 'J' for a log kept in Japan time, 'U' for UTC.
inline char zoneLetter(bool utc) { return utc ? 'U' : 'J'; }

// The callsign up to its first '/' and the part after it (empty without '/').
std::pair<std::string, std::string> splitPortable(std::string_view callsign);

std::string writeHamlogCsv(QsoSpan qsos, HamlogLayout layout, bool utc);
std::string hamlogLine(const CQso& qso, HamlogLayout layout, bool utc);

} // namespace hanto
