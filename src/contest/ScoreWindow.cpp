#include "contest/ScoreWindow.h"

#include "contest/Tally.h"

#include <cstdio>

namespace hanto {

std::string cwPercentText(int cw, int qsos)
{
    if (qsos == 0)
        return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0lf", static_cast<double>(cw) * 100.0 / qsos);
    return buf;
}

void ScoreWindow::refresh(const Tally& tally)
{
    rows.clear();
    rows.push_back("Band\tQ\tP\tM\tCW%");
    const BandStatistics& s = tally.stats;
    auto addRow = [&](int slot) {
        rows.push_back(std::string(kBandTexts[slot]) + "\t" + std::to_string(s.qsos[slot]) + "\t" +
                       std::to_string(s.points[slot]) + "\t" +
                       std::to_string(s.multipliers[slot]) + "\t" +
                       cwPercentText(s.cw[slot], s.qsos[slot]));
    };
    for (int b = 0; b < kBandCount; ++b)
        if (tally.bandEnabled[b])
            addRow(b);
    addRow(kSumSlot);
}

} // namespace hanto
