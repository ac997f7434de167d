/*
 * Sets a QSO's points and multiplier fields before it is counted, from the contest rules and the
 * running tally.
 */
#include "contest/Scoring.h"

#include "contest/ContestRules.h"
#include "contest/Tally.h"
#include "log/CQso.h"

namespace hanto {

void scoreQso(const ContestRules& rules, const Tally& tally, CQso& qso, bool dupe,
              const std::string& multi2)
{
    qso.points = dupe ? 0 : rules.pointsPerQso();
    qso.multi1 = multiplierOf(qso.receivedNumber);
    qso.multi2 = multi2;
    qso.newMulti1 = 0;
    qso.newMulti2 = 0;
    // A QSO on a band that is not real or not enabled gets no points and no multi1.
    const bool enabled = isRealBand(qso.band) && tally.bandEnabled[qso.band];
    if (!enabled) {
        qso.points = 0;
        qso.multi1.clear();
        return;
    }
    // A multiplier counts as new only when the tally knows it and has worked it 0 times on this
    // band.
    if (const MultiplierEntry* m = tally.multipliers.findEntry(qso.multi1))
        if (m->worked[qso.band] == 0)
            qso.newMulti1 = 1;
}

} // namespace hanto
