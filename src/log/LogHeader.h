#pragma once
// The header values of a log file and the 256-byte image they came from.
#include <array>
#include <cstdint>
#include <string>

namespace hanto {

constexpr std::size_t kRecordSize = 256;

struct LogHeader {
    double version = 1.0;
    bool utc = false;             // time-zone flag: JST unless set
    int coefficient = 0;          // station coefficient
    std::string stationCallsign;  // CP932
    std::string contestName;      // CP932
    // Bytes of the loaded header that the program gives no meaning; kept as read.
    std::array<std::uint8_t, kRecordSize> image{};

    void reset()
    {
        *this = LogHeader{};
    }
};

} // namespace hanto
