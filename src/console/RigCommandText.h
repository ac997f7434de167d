#pragma once
// Whether a callsign-field text that the operator ends with ';' is a command for
// the radio rather than a callsign. Rig commands begin with K (Kenwood text), I
// (CI-V hex), Y (Yaesu block) or V (VFO choice); a text that has the shape of a
// callsign is always a callsign, so ';' never turns a station into a command.
#include <string_view>

namespace hanto {

// True for a text beginning with K, I, Y or V (either case) that cannot be a
// callsign: no digit after a prefix of one to three characters, nothing or more
// than four characters after that digit, or no letter at its end.
bool isTypedRigCommand(std::string_view text);

} // namespace hanto
