#pragma once
// Spots from a DX cluster on the band map. Each is placed like a network spot
// (frequency, callsign, mode, the time it arrived) and ages like one, and each
// carries its worth to the contest: a new multiplier, a new station, or a dupe
// on its band. A station spotted again on a band replaces its older spot, and
// the list holds a bounded number of spots, the oldest giving way, so a
// flooding cluster costs neither memory nor time.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hanto {

enum class SpotWorth {
    None,            // a band this contest does not score
    Dupe,            // worked on this band already
    NewStation,      // a QSO that counts
    NewMultiplier,   // and a multiplier not yet worked on this band
};

// The band map's short words for the marks.
const char* spotWorthText(SpotWorth worth);

struct BandMapSpot {
    double hz = 0;
    int band = -1;           // the log's band code
    int mode = 0;            // the log's mode code
    std::string call;        // upper case
    std::string spotter;
    std::string comment;
    std::string spottedAt;   // "HHMM" UTC as the cluster said, may be empty
    std::int64_t receivedAt = 0;   // the Host's wall clock
    int life = 0;            // minutes left
    SpotWorth worth = SpotWorth::NewStation;
    std::uint64_t serial = 0;      // arrival order
};

// What the band map asks of the contest and the console.
class SpotContext {
public:
    virtual ~SpotContext() = default;
    virtual int operatingBand() const = 0;   // the log's band code
    virtual int operatingMode() const = 0;   // the log's mode code
    virtual SpotWorth worth(std::string_view call, int band) const = 0;
};

struct SpotFilter {
    bool bandOnly = true;
    bool modeOnly = false;
    bool hideDupes = false;
};

class BandMapSpots {
public:
    static constexpr std::size_t kMaxSpots = 1000;

    // The spot replaces any spot of the same station on the same band.
    void add(BandMapSpot spot);
    // One minute passed: a life of 0 removes the spot, others count down.
    void ageTick();
    void clear();
    std::size_t size() const { return bySerial_.size(); }
    // Spots given way to the bound so far.
    std::uint64_t dropped() const { return dropped_; }
    const BandMapSpot* find(std::string_view call, int band) const;
    // Every spot, oldest first.
    std::vector<const BandMapSpot*> all() const;
    // What the band map shows: judged afresh (a QSO just logged turns a spot
    // into a dupe), filtered, in frequency order. Pointers stay valid until
    // the list changes. Without a context nothing is filtered by band or mode
    // and the worth stays as it was.
    std::vector<const BandMapSpot*> visible(const SpotFilter& filter, const SpotContext* context);

private:
    static std::string key(std::string_view call, int band);
    void erase(std::map<std::uint64_t, BandMapSpot>::iterator it);

    std::map<std::uint64_t, BandMapSpot> bySerial_;
    std::unordered_map<std::string, std::uint64_t> byStation_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t dropped_ = 0;
};

} // namespace hanto
