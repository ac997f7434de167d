/*
 * Builds the one-picture contest summary from the main frame. The title is the log's contest name
 * and callsign, each taken from the header or, when that is empty, from the profile. The map is
 * the console's, re-flagged with every map-range multiplier worked on any band. The period, score
 * rows, rate rows and chart come from the score and rate windows. Without a document, only the
 * rate and score parts are filled.
 */
#include "app/ContestSummary.h"

#include "app/MainFrame.h"
#include "contest/MultiplierWindow.h"
#include "document/CHantoDoc.h"
#include "text/Cp932.h"

namespace hanto {

ContestSummary gatherContestSummary(CMainFrame& frame)
{
    ContestSummary summary;
    const RateWindow& rates = frame.rateWindow();
    if (const CHantoDoc* doc = frame.document()) {
        const std::string& contest =
            doc->header.contestName.empty() ? doc->profile.contestName : doc->header.contestName;
        const std::string& callsign =
            doc->header.stationCallsign.empty() ? doc->profile.callsign : doc->header.stationCallsign;
        summary.title = text::fromCp932(contest);
        if (!callsign.empty())
            summary.title += (summary.title.empty() ? "" : "  ") + text::fromCp932(callsign);

        // The map the console draws, but with the areas of the whole contest:
        // worked on any band, not only on the console's band.
        summary.map = frame.console().map;
        // Indexed by multiplier number; only numbers within kMapFirst..kMapLast are set, and a
        // count above zero on any band sets one.
        std::array<bool, ConsoleMap::kWorkedFlags> worked{};
        for (const auto& entry : doc->tally.multipliers.entries()) {
            if (entry->number < MultiplierWindow::kMapFirst || entry->number > MultiplierWindow::kMapLast)
                continue;
            for (int b = 0; b < kBandCount; ++b)
                if (entry->worked[static_cast<std::size_t>(b)] > 0)
                    worked[static_cast<std::size_t>(entry->number)] = true;
        }
        summary.map.applyWorked(worked);
    }
    summary.period = rates.periodText();
    summary.scoreRows = frame.scoreWindow().rows;
    summary.rateRows = rates.contestRows();
    summary.chart = rates.chart();
    return summary;
}

} // namespace hanto
