#include "contest/Tally.h"

#include "log/CQso.h"

namespace hanto {
namespace {

void addCounts(BandStatistics& s, const CQso& q, int sign)
{
    const int b = q.band;
    auto add = [b, sign](BandCounters& c, int v) {
        c[b] += sign * v;
        c[kSumSlot] += sign * v;
    };
    add(s.qsos, 1);
    if (q.mode == kModeCw)
        add(s.cw, 1);
    add(s.points, q.points);
    if (q.newMulti1 > 0)
        add(s.multipliers, 1);
}

} // namespace

void Tally::countIn(CQso& qso)
{
    if (!isRealBand(qso.band))
        return;
    addCounts(stats, qso, +1);
}

void Tally::countOut(CQso& qso)
{
    if (!isRealBand(qso.band))
        return;
    addCounts(stats, qso, -1);
}

void Tally::clear() { stats = {}; }

} // namespace hanto
