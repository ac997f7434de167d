/*
 * Checks, defaults and steps signal reports held as digit strings, with CW (kModeCw) using three
 * digits and every other mode two.
 */
#include "console/ReportCheck.h"

#include "log/QsoCodes.h"

namespace hanto {
namespace {

bool allDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool inSet(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

} // namespace

bool isValidReport(std::string_view report, int mode)
{
    // An empty text passes this test but then fails the length check.
    if (!allDigits(report))
        return false;
    const std::size_t length = mode == kModeCw ? 3 : 2;
    if (report.size() != length || !inSet(report[0], "12345"))
        return false;
    for (std::size_t i = 1; i < length; ++i)
        if (!inSet(report[i], "123456789"))
            return false;
    return true;
}

std::string defaultReport(int mode) { return mode == kModeCw ? "599" : "59"; }

void stepReportDigit(std::string& report, int digit, bool up)
{
    if (digit < 1 || static_cast<std::size_t>(digit) > report.size())
        return;
    char& c = report[static_cast<std::size_t>(digit - 1)];
    if (c < '0' || c > '9')
        return;
    // Both directions wrap: with a top of '9', "59" stepped up at digit 2 becomes "51", and a
    // first digit of '1' stepped down becomes '5'; a '0' steps up to '1' or down to the top.
    const char top = digit == 1 ? '5' : '9';
    if (up)
        c = (c == top || c == '9') ? '1' : static_cast<char>(c + 1);
    else
        c = (c == '1' || c == '0') ? top : static_cast<char>(c - 1);
}

} // namespace hanto
