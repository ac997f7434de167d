#pragma once
// Readers of the text log formats. They turn a file's bytes into QSOs and the
// header values the file names; the document decides what to do with them
// (open, append or merge). Any bytes are accepted: a line that does not fit the
// layout gives a QSO of the fields that could be read.
#include "log/CQso.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

// What a reader found, in file order. A header value is set only when the file
// names it (the last naming wins). `unreadable` counts the records of a record
// format that were left out because they could not be read.
struct TextLogContents {
    std::vector<CQso> qsos;
    std::optional<std::string> stationCallsign;
    std::optional<std::string> contestName;
    std::size_t unreadable = 0;
};

TextLogContents readWinTextLog(std::string_view bytes);
// The DOS layout holds no year: the caller passes the file's modification year.
TextLogContents readDosTextLog(std::string_view bytes, int fileYear);
// Header lines "CALLSIGN: " and "CONTEST: " give the station callsign and the
// contest name.
TextLogContents readCabrilloLog(std::string_view bytes);

// One line of each layout (without its line end); nothing for lines that are
// skipped (comments, headers, empty lines).
std::optional<CQso> parseWinTextLine(std::string_view line);
enum class DosWidth { Narrow, Wide };
std::optional<CQso> parseDosTextLine(std::string_view line, DosWidth width, int fileYear);
std::optional<CQso> parseCabrilloQsoLine(std::string_view line);

// Band of a Cabrillo frequency: kHz on HF, MHz from 50 to 432, GHz above.
int cabrilloBandOfFrequency(double frequency);

} // namespace hanto
