#pragma once
// Running totals of a log: per-band counters kept in step with every QSO that
// enters or leaves the log, so no window ever rescans the log.
#include "log/QsoCodes.h"

#include <array>
#include <cstdint>

namespace hanto {

class CQso;

using BandCounters = std::array<std::int32_t, kBandSlots>;

struct BandStatistics {
    BandCounters qsos{};
    BandCounters cw{};
    BandCounters points{};
    BandCounters multipliers{};
};

class Tally {
public:
    BandStatistics stats;
    // Which bands score and which bands the windows show.
    std::array<bool, kBandCount> bandEnabled{};

    // Add a QSO that has just entered the log, or take out one about to leave
    // it (or about to change in place). A QSO with no real band is not counted.
    void countIn(CQso& qso);
    void countOut(CQso& qso);

    // Empties the counters and tables (a new or reopened log).
    void clear();
};

} // namespace hanto
