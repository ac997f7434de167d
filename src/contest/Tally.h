#pragma once
// Running totals of a log: per-band counters, the worked-callsign table and the
// multiplier table, kept in step with every QSO that enters or leaves the log so
// that no window ever rescans the log.
#include "contest/CallsignTable.h"
#include "contest/MultiplierTable.h"
#include "log/QsoCodes.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace hanto {

class CQso;

using BandCounters = std::array<std::int32_t, kBandSlots>;

struct BandStatistics {
    BandCounters qsos{};
    BandCounters cw{};
    BandCounters points{};
    BandCounters multipliers{};   // QSOs carrying the new-multiplier flag

    bool operator==(const BandStatistics&) const = default;
};

class Tally {
public:
    BandStatistics stats;
    // Which bands score and which bands the windows show.
    std::array<bool, kBandCount> bandEnabled{};
    CallsignTable callsigns;
    MultiplierTable multipliers;

    Tally() = default;
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

    // Add a QSO that has just entered the log, or take out one about to leave
    // it (or about to change in place). A QSO with no real band is not counted.
    // Counting out undoes exactly what counting in did, whatever happened to the
    // record's fields in between; counting a QSO in twice, or out when it is not
    // in, changes nothing.
    void countIn(CQso& qso);
    void countOut(CQso& qso);
    bool isCounted(const CQso& qso) const { return counted_.contains(&qso); }
    std::size_t countedQsos() const { return counted_.size(); }

    // Empties the counters and both tables (a new or reopened log).
    void clear();

    // Loads the multiplier table and the super-check list into empty tables.
    // Refused (false) while any QSO is counted, so totals are never torn apart.
    bool loadTables(const std::filesystem::path& multiplierFile,
                    const std::filesystem::path& superCheckFile);

    // Counts the given QSOs from scratch, from their current fields, and compares
    // with the running totals: per-band statistics, per-entry counts and lists
    // (as sets) of both tables. Returns the differences found, one text each;
    // empty when the totals are right.
    std::vector<std::string> checkConsistency(std::span<const CQso* const> log) const;

private:
    // What countIn did for one QSO, so countOut can undo it exactly.
    struct Counted {
        int band = -1;
        bool cw = false;
        int points = 0;
        bool newMulti = false;
        CallsignEntry* station = nullptr;
        MultiplierEntry* multiplier = nullptr;
    };
    // The last QSO counted out, so that putting it straight back (an edit) restores
    // its place in the lists and takes back a new-multiplier flag that moved.
    struct LastOut {
        const CQso* qso = nullptr;
        Counted was;
        std::size_t stationIndex = 0;
        std::size_t multiplierIndex = 0;
        CQso* flagMovedTo = nullptr;
    };

    void addStats(const Counted& c, int sign);
    std::unordered_map<const CQso*, Counted> counted_;
    LastOut lastOut_;
};

} // namespace hanto
