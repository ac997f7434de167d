#pragma once
// Readers of the text log formats. Each QSO read is handed to the document,
// which appends and counts it in (or skips it when merging an existing QSO).
// Any bytes are accepted: a line that does not fit the layout gives a QSO of
// the fields that could be read.
#include "log/CQso.h"
#include "log/LoadMode.h"

#include <optional>
#include <string_view>

namespace hanto {

class CHantoDoc;

void readWinTextLog(CHantoDoc& doc, std::string_view bytes, LoadMode mode);
// The DOS layout holds no year: the caller passes the file's modification year.
void readDosTextLog(CHantoDoc& doc, std::string_view bytes, int fileYear, LoadMode mode);
// Header lines "CALLSIGN: " and "CONTEST: " set the log's header when the file
// is opened; appended or merged files leave the log's header alone.
void readCabrilloLog(CHantoDoc& doc, std::string_view bytes, LoadMode mode);

// One line of each layout (without its line end); nothing for lines that are
// skipped (comments, headers, empty lines).
std::optional<CQso> parseWinTextLine(std::string_view line);
enum class DosWidth { Narrow, Wide };
std::optional<CQso> parseDosTextLine(std::string_view line, DosWidth width, int fileYear);
std::optional<CQso> parseCabrilloQsoLine(std::string_view line);

// Band of a Cabrillo frequency: kHz on HF, MHz from 50 to 432, GHz above.
int cabrilloBandOfFrequency(double frequency);

} // namespace hanto
