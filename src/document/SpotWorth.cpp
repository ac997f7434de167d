#include "document/SpotWorth.h"

#include "contest/DupeCheck.h"
#include "contest/MultiplierTable.h"
#include "document/CHantoDoc.h"
#include "log/CQso.h"

namespace hanto {

std::string knownMultiplier(const Tally& tally, std::string_view call)
{
    const std::vector<CallsignEntry*> entries = tally.callsigns.entriesWithBaseCall(baseCallOf(call));
    // The station's own word in the log beats the list made before the contest.
    const CQso* last = nullptr;
    for (const CallsignEntry* e : entries)
        for (const auto& onBand : e->qsos)
            for (const CQso* q : onBand)
                if (!q->receivedNumber.empty() && (!last || q->time >= last->time))
                    last = q;
    if (last)
        return multiplierOf(last->receivedNumber);
    for (const CallsignEntry* e : entries)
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
