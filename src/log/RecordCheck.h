#pragma once
// The one check every QSO record passes before it enters a log: the relay
// server applies it to every record line before relaying it, every station to
// every record line it receives, and every entry on a station (the console,
// the edit and insert dialogs, appended and merged files) to the QSO it is
// about to add, so a station never sends what its peers would refuse.
#include "log/CQso.h"

#include <optional>
#include <string>
#include <string_view>

namespace hanto {

// Why a QSO cannot enter a log (UTF-8, shown to operators and written to the
// logs); empty when it can. Time: seconds from 0 to 2^31-1; callsign: 1 to 12
// letters, digits and '/'; band 0..15, mode 0..5, power 0..3; points and TX
// number 0..255; new-multiplier flags 0 or 1.
std::string recordProblem(const CQso& qso);

// A QSO text line read strictly: at least sixteen commas (the memo is the rest
// of the line, commas included), every number field a decimal number that fits
// its field, and a QSO that passes recordProblem. Nothing, with `why` filled,
// when the line is refused.
std::optional<CQso> checkedQsoLine(std::string_view line, std::string* why = nullptr);

// The record part of a network line of a record command ("Q:", "A:", "B:",
// "D:", "L:", or "Q2:" with its target user number) after the command word;
// nothing for commands that carry no record. `line` is the line as sent,
// without the sender's number.
std::optional<std::string_view> recordOfLine(std::string_view line);

} // namespace hanto
