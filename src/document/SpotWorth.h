#pragma once
// What a station spotted on a band is worth to the open log: a dupe when it
// was worked on that band, a new multiplier when its multiplier is known and
// not yet worked there, else a new station; nothing on a band the contest
// does not score. The multiplier is known from the last exchange logged with
// the station (what that QSO counted for), or else from the number the
// super-check list gives it.
#include "contest/Tally.h"
#include "rig/BandMapSpots.h"

#include <functional>
#include <string>
#include <string_view>

namespace hanto {

class CHantoDoc;

SpotWorth spotWorth(const Tally& tally, std::string_view call, int band);
// The multiplier code the log knows for a station, empty when it knows none.
std::string knownMultiplier(const Tally& tally, std::string_view call);

// The band map's view of the open log and the console's band and mode.
class LogSpotContext : public SpotContext {
public:
    LogSpotContext(std::function<const CHantoDoc*()> document, std::function<int()> band,
                   std::function<int()> mode);
    int operatingBand() const override { return band_(); }
    int operatingMode() const override { return mode_(); }
    SpotWorth worth(std::string_view call, int band) const override;

private:
    std::function<const CHantoDoc*()> document_;
    std::function<int()> band_;
    std::function<int()> mode_;
};

} // namespace hanto
