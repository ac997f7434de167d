/*
 * Keeps cluster spots in two indexes that must stay in step. bySerial_ orders spots by arrival
 * serial, and byStation_ maps a call-and-band key to that serial. add, erase and clear update
 * both, so each station has at most one spot per band, and the first spot in bySerial_ is the
 * oldest.
 */
#include "rig/BandMapSpots.h"

#include <algorithm>

namespace hanto {

const char* spotWorthText(SpotWorth worth)
{
    switch (worth) {
    case SpotWorth::NewMultiplier: return "NEW MULTI";
    case SpotWorth::NewStation: return "NEW";
    case SpotWorth::Dupe: return "DUPE";
    case SpotWorth::None: return "";
    }
    return "";
}

// Joins call and band with a tab, e.g. "JA1ABC\t7".
std::string BandMapSpots::key(std::string_view call, int band)
{
    std::string k(call);
    k += '\t';
    k += std::to_string(band);
    return k;
}

void BandMapSpots::erase(std::map<std::uint64_t, BandMapSpot>::iterator it)
{
    // The key is dropped first, while the iterator still points at the spot whose call and band
    // form it.
    byStation_.erase(key(it->second.call, it->second.band));
    bySerial_.erase(it);
}

void BandMapSpots::add(BandMapSpot spot)
{
    const std::string k = key(spot.call, spot.band);
    if (auto old = byStation_.find(k); old != byStation_.end()) {
        // A respotted station loses its old entry and gets a new serial, so it counts as newest
        // against the bound.
        bySerial_.erase(old->second);
        byStation_.erase(old);
    }
    spot.serial = nextSerial_++;
    byStation_.emplace(k, spot.serial);
    // Serials only grow, so each new spot belongs at the end, and the hint avoids a search.
    bySerial_.emplace_hint(bySerial_.end(), spot.serial, std::move(spot));
    // Past kMaxSpots, the oldest spots go first, each one counted in dropped_.
    while (bySerial_.size() > kMaxSpots) {
        erase(bySerial_.begin());
        ++dropped_;
    }
}

void BandMapSpots::ageTick()
{
    for (auto it = bySerial_.begin(); it != bySerial_.end();) {
        // Taken before erase, which invalidates `it`.
        auto next = std::next(it);
        // A spot with life 10 counts down over ten ticks to 0 and is removed on the eleventh.
        if (it->second.life <= 0)
            erase(it);
        else
            --it->second.life;
        it = next;
    }
}

void BandMapSpots::clear()
{
    bySerial_.clear();
    // dropped_ and nextSerial_ carry on across a clear.
    byStation_.clear();
}

const BandMapSpot* BandMapSpots::find(std::string_view call, int band) const
{
    auto it = byStation_.find(key(call, band));
    // at() always finds the serial while both indexes are in step.
    return it == byStation_.end() ? nullptr : &bySerial_.at(it->second);
}

std::vector<const BandMapSpot*> BandMapSpots::all() const
{
    std::vector<const BandMapSpot*> out;
    out.reserve(bySerial_.size());
    for (const auto& [serial, spot] : bySerial_)
        out.push_back(&spot);
    return out;
}

std::vector<const BandMapSpot*> BandMapSpots::visible(const SpotFilter& filter, const SpotContext* context)
{
    const int band = context ? context->operatingBand() : -1;
    const int mode = context ? context->operatingMode() : -1;
    std::vector<const BandMapSpot*> out;
    for (auto& [serial, spot] : bySerial_) {
        if (context && filter.bandOnly && spot.band != band)
            continue;
        if (context && filter.modeOnly && spot.mode != mode)
            continue;
        // The worth is rewritten in place, so this method is not const, and later find() calls see
        // the new judgment.
        if (context)
            spot.worth = context->worth(spot.call, spot.band);
        if (filter.hideDupes && spot.worth == SpotWorth::Dupe)
            continue;
        out.push_back(&spot);
    }
    // stable_sort keeps spots on the same frequency in arrival order.
    std::stable_sort(out.begin(), out.end(), [](const BandMapSpot* a, const BandMapSpot* b) { return a->hz < b->hz; });
    return out;
}

} // namespace hanto
