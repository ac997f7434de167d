#pragma once
// The CSV layout read by the logger "ログ太郎のパパ" version 8.
#include "formats/QsoSpan.h"

#include <string>

namespace hanto {

std::string writeLogTaroCsv(QsoSpan qsos);

} // namespace hanto
