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
#include <utility>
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
    // it. A QSO with no real band is not counted. Counting out undoes exactly
    // what counting in did, whatever happened to the record's fields in between;
    // counting a QSO in twice, or out when it is not in, changes nothing.
    void countIn(CQso& qso);
    void countOut(CQso& qso);
    //
    // The new-multiplier flag is this log's own fact, whatever a record brings
    // with it from a file or the network: of the QSOs of one multiplier on one
    // band, the first by time, then callsign, then TX number carries it (so
    // every station of a team picks the same one), all others carry none.
    // Counting in and out moves it. A multiplier text the table does not know
    // is none of this contest's: its flag is counted as the record has it.
    //
    // An edit: the QSO is taken out before it changes and put back after with
    // the token takeOut gave; it keeps its place in the lists (count-in order)
    // and its flag is worked out again. The token, not the record's address,
    // says it is the same QSO: a deleted record's memory may be handed to the
    // next QSO.
    std::uint64_t takeOut(CQso& qso);
    void putBack(CQso& qso, std::uint64_t token);
    bool isCounted(const CQso& qso) const { return counted_.contains(&qso); }
    // The QSOs whose new-multiplier flag the tally changed since the last
    // call (the log file must follow them); the QSO being counted itself
    // included.
    std::vector<CQso*> takeFlagChanges() { return std::exchange(flagChanges_, {}); }
    std::size_t countedQsos() const { return counted_.size(); }

    // Empties the counters and both tables (a new or reopened log).
    void clear();
    // Room for this many more QSOs (a file about to be read).
    void reserve(std::size_t qsos)
    {
        counted_.reserve(counted_.size() + qsos);
        callsigns.reserve(qsos);
    }

    // Loads the multiplier table and the super-check list into empty tables.
    // Refused (false) while any QSO is counted, so totals are never torn apart.
    bool loadTables(const std::filesystem::path& multiplierFile,
                    const std::filesystem::path& superCheckFile);

    // Counts the given QSOs from scratch, from their current fields, and compares
    // with the running totals: per-band statistics, per-entry counts and lists
    // of both tables, as sets and in the order the QSOs were counted in. Returns
    // the differences found, one text each; empty when the totals are right.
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
        // Count-in order: every list holds its QSOs in rising serials. An edited
        // QSO keeps its serial, so it goes back to its place.
        std::uint64_t serial = 0;
    };
    // A QSO taken out for an edit, until it is put back.
    struct TakenOut {
        std::uint64_t token = 0;
        Counted was;
    };

    void addStats(const Counted& c, int sign);
    Counted add(CQso& qso, std::uint64_t serial);
    void remove(CQso& qso, Counted& c);
    std::uint64_t serialOf(const CQso* qso) const;
    void insertInOrder(std::vector<CQso*>& list, CQso* qso, std::uint64_t serial) const;
    // The flag order: time, callsign, TX number (count-in order last).
    bool flagsBefore(const CQso& a, std::uint64_t serialA, const CQso& b) const;
    void setFlag(CQso& qso, bool flag);
    CQso*& holderOf(const MultiplierEntry* multiplier, int band);

    std::unordered_map<const CQso*, Counted> counted_;
    // The QSO carrying each multiplier's flag, per band.
    std::unordered_map<const MultiplierEntry*, std::array<CQso*, kBandCount>> holders_;
    std::unordered_map<const CQso*, TakenOut> takenOut_;
    std::uint64_t nextSerial_ = 0;
    std::vector<CQso*> flagChanges_;
};

} // namespace hanto
