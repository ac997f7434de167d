#include "document/SpotWorth.h"

#include "contest/DupeCheck.h"
#include "contest/MultiplierTable.h"
#include "document/CHantoDoc.h"
#include "log/CQso.h"

namespace hanto {

std::string knownMultiplier(const Tally& tally, std::string_view call)
{
    const std::string_view base = baseCallOf(call);
    // QSOs are counted on the first entry of a base call, so most stations are
    // answered by one hashed look-up; only a station listed under several
    // forms ("JA1ABC", "JA1ABC/1") needs the walk over all of them.
    const CallsignEntry* first = tally.callsigns.findByBaseCall(base);
    if (!first)
        return {};
    // The station's own word in the log beats the list made before the contest.
    const CQso* last = nullptr;
    for (const auto& onBand : first->qsos)
        for (const CQso* q : onBand)
            if ((!q->multi1.empty() || !q->receivedNumber.empty()) && (!last || q->time >= last->time))
                last = q;
    // What the QSO was counted for; a QSO on a band that does not score kept
    // none, and its number tells.
    if (last)
        return last->multi1.empty() ? multiplierOf(last->receivedNumber) : last->multi1;
    if (!first->info.empty())
        return multiplierOf(first->info);
    for (const CallsignEntry* e : tally.callsigns.entriesWithBaseCall(base))
        if (!e->info.empty())
            return multiplierOf(e->info);
    return {};
}

SpotWorth spotWorth(const Tally& tally, std::string_view call, int band)
{
    if (!isRealBand(band) || !tally.bandEnabled[static_cast<std::size_t>(band)])
        return SpotWorth::None;
    if (findDupe(tally, call, band))
        return SpotWorth::Dupe;
    const std::string code = knownMultiplier(tally, call);
    if (!code.empty())
        if (const MultiplierEntry* m = tally.multipliers.findEntry(code);
            m && m->worked[static_cast<std::size_t>(band)] == 0)
            return SpotWorth::NewMultiplier;
    return SpotWorth::NewStation;
}

LogSpotContext::LogSpotContext(std::function<const CHantoDoc*()> document, std::function<int()> band,
                               std::function<int()> mode)
    : document_(std::move(document)), band_(std::move(band)), mode_(std::move(mode))
{
}

SpotWorth LogSpotContext::worth(std::string_view call, int band) const
{
    const CHantoDoc* doc = document_ ? document_() : nullptr;
    return doc ? spotWorth(doc->tally, call, band) : SpotWorth::NewStation;
}

} // namespace hanto
