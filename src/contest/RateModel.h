#pragma once
// The rate of a contest as the operator steers by it: QSOs in the last 10 and
// 60 minutes, the best hour so far, the current hour, QSOs per hour and band,
// multipliers gained per hour, and counts per operator.
//
// The model works on the log's stored times (Japan wall-clock time, or UTC in a
// UTC log, both stored as if UTC), so an hour is a clock hour of the log. It is
// kept up to date QSO by QSO: an hour bucket map and a sorted time index, never
// a rescan of the log for a new QSO. "Now" is always passed in by the caller.
//
// A multiplier counts as gained by the earliest QSO (by time; equal times by
// the caller's id) with that multiplier on that band, so edits and deletes move
// the gain to the QSO that now holds it, whatever order the QSOs were logged in.
#include "log/QsoCodes.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace hanto {

class CQso;

// What the model needs of a QSO. A QSO with no real band or no time is not
// counted.
struct RateQso {
    std::int64_t time = -1;
    int band = -1;
    bool cw = false;
    std::string operatorName;   // CP932
    std::string multiplier;     // the QSO's first multiplier; empty counts for none

    static RateQso of(const CQso& qso);
    bool counts() const { return time >= 0 && isRealBand(band); }
    bool operator==(const RateQso&) const = default;
};

class RateModel {
public:
    // The caller's key of a QSO: anything that stays the same through an edit
    // (the tally's token, a serial number).
    using Id = std::uint64_t;
    using BandCounts = std::array<int, kBandCount>;

    static constexpr std::int64_t kHour = 3600;

    struct Hour {
        std::int64_t start = 0;     // stored time of the hour's first second
        BandCounts qsos{};
        BandCounts cw{};
        BandCounts multipliers{};   // multipliers gained in the hour
        int totalQsos() const;
        int totalCw() const;
        int totalMultipliers() const;
        bool operator==(const Hour&) const = default;
    };

    // The hour row of the chart, with the running totals from the first hour.
    struct HourRow : Hour {
        int cumulativeQsos = 0;
        int cumulativeMultipliers = 0;
    };

    // The best 60-minute stretch: the most QSOs whose times lie in one window
    // [start, start + 3600 s), the window sliding over the QSO times (it always
    // starts at a QSO). The earliest such window when several tie.
    struct Stretch {
        int qsos = 0;
        std::int64_t start = -1;   // time of its first QSO; -1 with no QSOs
        std::int64_t last = -1;    // time of its last QSO
        bool operator==(const Stretch&) const = default;
    };

    struct HourFigures {
        int qsos = 0;
        int multipliers = 0;
        bool operator==(const HourFigures&) const = default;
    };

    struct OperatorFigures {
        std::string name;   // CP932; empty for QSOs logged without an operator
        int qsos = 0;
        int cw = 0;
        int multipliers = 0;   // gained by this operator's QSOs
        BandCounts bandQsos{};
        BandCounts bandCw{};
        bool operator==(const OperatorFigures&) const = default;
    };

    struct GainedMultiplier {
        std::string multiplier;
        int band = -1;
        std::int64_t time = 0;
        Id qso = 0;
        bool operator==(const GainedMultiplier&) const = default;
    };

    explicit RateModel(bool utc = false) : utc_(utc) {}

    // A log in UTC: the times are UTC; otherwise Japan time. Only labels use it.
    bool utc() const { return utc_; }
    void setUtc(bool utc) { utc_ = utc; }
    // "JST" or "UTC".
    const char* zoneLabel() const { return utc_ ? "UTC" : "JST"; }

    // A QSO entered the log, left it, or changed. Adding an id twice replaces
    // the first; removing an unknown id changes nothing.
    void add(Id id, const RateQso& qso);
    void remove(Id id);
    void change(Id id, const RateQso& qso) { add(id, qso); }
    void clear();

    // QSOs counted (with a real band and a time).
    std::size_t size() const { return qsos_.size(); }
    bool empty() const { return qsos_.empty(); }

    // QSOs with a time in (now - seconds, now].
    int qsosWithin(std::int64_t now, std::int64_t seconds) const;
    // The rate over the last `minutes` minutes before `now`, in QSOs per hour
    // (the count scaled to an hour and rounded down).
    int ratePerHour(std::int64_t now, int minutes) const;
    Stretch bestStretch() const;
    // The clock hour that holds `time`.
    HourFigures hourAt(std::int64_t time) const;
    HourFigures currentHour(std::int64_t now) const { return hourAt(now); }

    // The hours from the first QSO's hour to the last QSO's hour; hours with no
    // QSOs are in it only when asked for. Empty with no QSOs.
    std::vector<HourRow> hours(bool includeEmptyHours = true) const;
    BandCounts bandQsos() const;
    BandCounts bandCw() const;
    BandCounts bandMultipliers() const;
    int totalMultipliers() const { return static_cast<int>(gainedBy_.size()); }
    // One row per operator name, in byte order of the names.
    std::vector<OperatorFigures> operators() const;
    // Every multiplier gained, in time order (equal times by id).
    std::vector<GainedMultiplier> gained() const;
    std::int64_t firstTime() const;
    std::int64_t lastTime() const;

private:
    using TimeKey = std::pair<std::int64_t, Id>;
    using MultiplierKey = std::pair<int, std::string>;   // band, multiplier

    static std::int64_t hourOf(std::int64_t time);
    void count(const RateQso& q, int sign);
    void addMultiplier(Id id, const RateQso& q);
    void removeMultiplier(Id id, const RateQso& q);
    void creditGain(const MultiplierKey& key, const TimeKey& holder, int sign);
    // The best stretch among the windows that start in [from, to].
    Stretch bestStarting(std::int64_t from, std::int64_t to) const;
    static bool better(const Stretch& a, const Stretch& b);

    bool utc_ = false;
    std::unordered_map<Id, RateQso> qsos_;
    std::multiset<std::int64_t> times_;
    std::map<std::int64_t, Hour> hours_;   // by hour number (time / 3600)
    std::map<std::string, OperatorFigures> operators_;
    // Each band and multiplier's QSOs; the first one gained it.
    std::map<MultiplierKey, std::set<TimeKey>> multiplierQsos_;
    std::map<MultiplierKey, TimeKey> gainedBy_;
    Stretch best_;
};

} // namespace hanto
