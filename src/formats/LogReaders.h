#pragma once
// Readers of the text log formats. They turn a file's bytes into QSOs and the
// header values the file names; the document decides what to do with them
// (open, append or merge). Any bytes are accepted: a line that does not fit the
// layout gives a QSO of the fields that could be read.
#include "log/CQso.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hanto {

// Each QSO read is handed on at once, in file order, so a large file is never
// held twice.
using QsoSink = std::function<void(CQso&&)>;

// The header values a file names (the last naming wins); unset when it names
// none. `unreadable` counts the records of a record format that were left out
// because they could not be read.
struct TextLogHeader {
    std::optional<std::string> stationCallsign;
    std::optional<std::string> contestName;
    std::size_t unreadable = 0;
    // Bytes at the end of a record format's file that were left out because
    // they do not make a whole record (a write that a crash cut short).
    std::size_t tornBytes = 0;
};

TextLogHeader readWinTextLog(std::string_view bytes, const QsoSink& add);
// The DOS layout holds no year: the caller passes the file's modification year.
TextLogHeader readDosTextLog(std::string_view bytes, int fileYear, const QsoSink& add);
// Header lines "CALLSIGN: " and "CONTEST: " give the station callsign and the
// contest name.
TextLogHeader readCabrilloLog(std::string_view bytes, const QsoSink& add);

// One line of each layout (without its line end); nothing for lines that are
// skipped (comments, headers, empty lines).
std::optional<CQso> parseWinTextLine(std::string_view line);
enum class DosWidth { Narrow, Wide };
std::optional<CQso> parseDosTextLine(std::string_view line, DosWidth width, int fileYear);
std::optional<CQso> parseCabrilloQsoLine(std::string_view line);

// Band of a Cabrillo frequency: kHz on HF, MHz from 50 to 432, GHz above.
int cabrilloBandOfFrequency(double frequency);

} // namespace hanto
