#pragma once
// The zLog for Windows text layout ("ALL"): a header line and one fixed-column
// line per QSO, CP932 with CR LF.
#include "formats/QsoSpan.h"

#include <string>

namespace hanto {

std::string writeWinTextLog(QsoSpan qsos);
// One QSO's line without its line end.
std::string winTextLine(const CQso& qso);

} // namespace hanto
