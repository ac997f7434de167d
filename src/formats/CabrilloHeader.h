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
};

} // namespace hanto
