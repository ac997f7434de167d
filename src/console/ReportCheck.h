#pragma once
// Signal reports as the console accepts and steps them.
#include <string>
#include <string_view>

namespace hanto {

// Digits only; in CW (mode 0) three digits 1-5, 1-9, 1-9; in other modes two
// digits 1-5, 1-9.
bool isValidReport(std::string_view report, int mode);

// The mode's default report: "599" in CW, "59" otherwise.
std::string defaultReport(int mode);

// Steps one digit (1..3) of a report in place. Digit 1 cycles 1..5, digits 2 and
// 3 cycle 1..9. A text too short for the digit, or a non-digit there, is left
// alone.
void stepReportDigit(std::string& report, int digit, bool up);

} // namespace hanto
