#pragma once
// "コンテストの概要を画像で保存": what the one-picture summary of a contest
// holds, for a club page or a soapbox. The score as the score window shows it
// (its total included), the rate chart, and the console's map with every area
// worked on any band filled. Texts are UTF-8; the shell draws it.
#include "console/ConsoleMap.h"
#include "contest/RateWindow.h"

#include <string>
#include <vector>

namespace hanto {

class CMainFrame;

struct ContestSummary {
    static constexpr const char* kMenuText = "コンテストの概要を画像で保存(&P)...";

    std::string title;                     // contest name and callsign
    std::string period;                    // first to last QSO, with the zone
    std::vector<std::string> scoreRows;    // the score window's rows, header first
    std::vector<std::string> rateRows;     // best hour, hours on the air, totals
    RateChart chart;
    ConsoleMap map;                        // empty when no map could be read

    bool hasMap() const { return map.hasOutline(); }
};

// Gathers the summary from the hub's windows and the attached log.
ContestSummary gatherContestSummary(CMainFrame& frame);

} // namespace hanto
