#pragma once
// Readers of the text log formats. Each QSO read is handed to the document,
// which appends and counts it in (or skips it when merging an existing QSO).
#include "log/LoadMode.h"

#include <string_view>

namespace hanto {

class CHantoDoc;

void readWinTextLog(CHantoDoc& doc, std::string_view bytes, LoadMode mode);
// The DOS layout holds no year: the caller passes the file's modification year.
void readDosTextLog(CHantoDoc& doc, std::string_view bytes, int fileYear, LoadMode mode);
void readCabrilloLog(CHantoDoc& doc, std::string_view bytes, LoadMode mode);

} // namespace hanto
