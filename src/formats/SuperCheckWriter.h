#pragma once
// The zLog super-check file ("SPC"): callsign and received number per QSO.
#include "formats/QsoSpan.h"

#include <string>

namespace hanto {

std::string writeSuperCheckFile(QsoSpan qsos);

} // namespace hanto
