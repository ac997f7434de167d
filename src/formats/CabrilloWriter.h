#pragma once
// The Cabrillo 2.0 export: header lines, one "QSO:" line per QSO and "QTC:"
// lines for QTC traffic recorded in memos.
#include "formats/CabrilloHeader.h"
#include "formats/QsoSpan.h"

#include <optional>
#include <string>
#include <string_view>

namespace hanto {

// Frequency column and mode column texts by band and mode code.
std::string_view cabrilloBandText(int band);
std::string_view cabrilloModeText(int mode);

// A QTC record written in a memo as "[QTC%d/%d %s %4d-%2d-%2d %4d %s]".
struct QtcRecord {
    int serial = 0;
    int count = 0;
    std::string callsign;
    int year = 0, month = 0, day = 0, hhmm = 0;
    const CQso* carrier = nullptr;
};
// The QTC record of a memo, when all eight of its items can be read.
std::optional<QtcRecord> parseQtcMemo(std::string_view memo);

std::string writeCabrillo(QsoSpan qsos, const CabrilloHeader& header);

} // namespace hanto
