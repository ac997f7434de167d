/*
 * Turns a QSO into the nineteen cell texts of the log list. It also reads and writes the
 * comma-separated width list, using each column's default from kLogColumns where no valid width is
 * given.
 */
#include "log/LogColumns.h"

#include <cstdio>
#include <cstdlib>

namespace hanto {
namespace {

std::string number(int v) { return std::to_string(v); }
// positive hides the 0 of an unset RST. nonNegative hides the -1 of an unset value but still shows
// 0.
std::string positive(int v) { return v > 0 ? number(v) : std::string(); }
std::string nonNegative(int v) { return v >= 0 ? number(v) : std::string(); }

} // namespace

std::string logCellText(const CQso& q, std::size_t row, int column)
{
    switch (column) {
    case 0: return number(static_cast<int>(row) + 1);
    case 1: {
        int m = q.month(), d = q.day();
        return m > 0 && d > 0 ? number(m) + "/" + number(d) : std::string();
    }
    case 2: {
        // For 9:05 this gives 905, printed as "0905". A negative sum gives an empty cell.
        int hhmm = q.hour() * 100 + q.minute();
        if (hhmm < 0)
            return {};
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d", hhmm);
        return buf;
    }
    case 3: return q.callsign;
    case 4: return positive(q.sentRst);
    case 5: return q.sentNumber;
    case 6: return positive(q.receivedRst);
    case 7: return q.receivedNumber;
    case 8: return q.multi1;
    case 9: return q.newMulti1 ? "*" : "";
    case 10: return q.multi2;
    case 11: return q.newMulti2 ? "*" : "";
    case 12: return q.bandText();
    case 13: return q.modeText();
    case 14: return q.powerText();
    case 15: return nonNegative(q.txNumber);
    case 16: return nonNegative(q.points);
    case 17: return q.operatorName;
    case 18: return q.memo;
    default: return {};
    }
}

std::array<int, kLogColumnCount> parseColumnWidths(std::string_view text)
{
    std::array<int, kLogColumnCount> widths{};
    for (int i = 0; i < kLogColumnCount; ++i)
        widths[i] = kLogColumns[i].width;
    std::string s(text);
    const char* p = s.c_str();
    // Each number fills the next column. Values out of range, such as -5 or 5000, keep the default
    // but still use up their column. The first text that is not a number ends the list, so
    // "50,x,60" sets only column 0.
    for (int i = 0; i < kLogColumnCount && *p; ++i) {
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        if (end == p)
            break;
        if (v >= 0 && v <= 4000)
            widths[i] = static_cast<int>(v);
        // Skips one comma. Any other separator stays, and strtol skips leading blanks, so "50 60"
        // also reads two widths.
        p = *end == ',' ? end + 1 : end;
    }
    return widths;
}

std::string formatColumnWidths(const std::array<int, kLogColumnCount>& widths)
{
    std::string out;
    // Every width is followed by a comma, the last one included: "33,42,...,200,".
    for (int w : widths)
        out += std::to_string(w) + ",";
    return out;
}

std::string defaultColumnWidths()
{
    std::array<int, kLogColumnCount> widths{};
    for (int i = 0; i < kLogColumnCount; ++i)
        widths[i] = kLogColumns[i].width;
    return formatColumnWidths(widths);
}

} // namespace hanto
