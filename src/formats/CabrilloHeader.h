#pragma once
// The Cabrillo header values the operator gave in the last Cabrillo dialog; the
// document keeps them (CP932 bytes).
#include <string>

namespace hanto {

struct CabrilloHeader {
    std::string contest;
    std::string callsign;
    std::string category;
    std::string name;
    std::string address;
    std::string claimedScore;   // "CLAIMED-SCORE:", the total score as the dialog shows it
    // "CREATED-BY:": this program and its version, filled in when written.
    std::string createdBy;
};

// The program's name as the Cabrillo header and the log sheet give it.
inline constexpr const char* kProgramName = "Hanto";

} // namespace hanto
