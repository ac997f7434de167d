#pragma once
// The nineteen columns of the log list: titles, default widths and cell texts.
#include "log/CQso.h"

#include <array>
#include <string>
#include <string_view>

namespace hanto {

constexpr int kLogColumnCount = 19;

struct LogColumn {
    std::string_view title;
    int width;
};

inline constexpr std::array<LogColumn, kLogColumnCount> kLogColumns = {{
    {"Line", 33}, {"Date", 42}, {"Time", 37}, {"CallSign", 72}, {"SRST", 30}, {"Sent", 58},
    {"RRST", 30}, {"Rcvd", 58}, {"Multi", 48}, {"New", 18}, {"Multi2", 48}, {"New2", 18},
    {"Band", 38}, {"Mode", 35}, {"Pwr", 21}, {"TX#", 18}, {"Pts", 18}, {"Operator", 40},
    {"Memo", 200},
}};

// The cell text (CP932 bytes) of the QSO shown on `row` (0-based).
std::string logCellText(const CQso& qso, std::size_t row, int column);

// Column widths as stored under "Window"/"Label": nineteen "%d," entries.
std::array<int, kLogColumnCount> parseColumnWidths(std::string_view text);
std::string formatColumnWidths(const std::array<int, kLogColumnCount>& widths);
std::string defaultColumnWidths();

} // namespace hanto
