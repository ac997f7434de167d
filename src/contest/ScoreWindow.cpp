/*
 * Builds the score table's rows from a Tally. refresh clears the rows and rebuilds them each time,
 * and the total row is added only when setScoring supplied both the rules and the header.
 */
#include "contest/ScoreWindow.h"

#include "contest/ContestRules.h"
#include "contest/Tally.h"
#include "log/LogHeader.h"

#include <cstdio>

namespace hanto {

std::string cwPercentText(int cw, int qsos)
{
    // No QSOs gives "0", which also avoids dividing by zero.
    if (qsos == 0)
        return "0";
    char buf[32];
    // Rounds to a whole number: 1 of 3 gives "33", and 2 of 3 gives "67".
    std::snprintf(buf, sizeof buf, "%.0lf", static_cast<double>(cw) * 100.0 / qsos);
    return buf;
}

std::string totalScoreRow(std::int64_t total)
{
    return std::string(ScoreWindow::kTotalLabel) + "\t" + std::to_string(total);
}

void ScoreWindow::setScoring(const ContestRules* rules, const LogHeader* header)
{
    rules_ = rules;
    header_ = header;
}

void ScoreWindow::refresh(const Tally& tally)
{
    rows.clear();
    rows.push_back("Band\tQ\tP\tM\tCW%");
    const BandStatistics& s = tally.stats;
    auto addRow = [&](int slot) {
        // The columns are band name, QSOs, points, multipliers and CW percentage, in that order.
        rows.push_back(std::string(kBandTexts[slot]) + "\t" + std::to_string(s.qsos[slot]) + "\t" +
                       std::to_string(s.points[slot]) + "\t" +
                       std::to_string(s.multipliers[slot]) + "\t" +
                       cwPercentText(s.cw[slot], s.qsos[slot]));
    };
    for (int b = 0; b < kBandCount; ++b)
        if (tally.bandEnabled[b])
            addRow(b);
    // The sum row is always added after the band rows.
    addRow(kSumSlot);
    // The sum row counts every band; the total counts only the bands that score.
    if (rules_ && header_)
        rows.push_back(totalScoreRow(rules_->totalScore(tally, header_->coefficient)));
}

} // namespace hanto
