/*
 * Finds records stored twice. isDuplicateRecord compares two QSOs field by field, and
 * findDuplicateRecords walks a list sorted beforehand, comparing each row with the first row of
 * its run.
 */
#include "log/DuplicateRecords.h"

#include <string_view>

namespace hanto {
namespace {

std::string_view withoutDupeMarker(std::string_view memo)
{
    if (memo.starts_with(kDupeMarker))
        memo.remove_prefix(kDupeMarker.size());
    return memo;
}

} // namespace

bool isDuplicateRecord(const CQso& a, const CQso& b)
{
    return a.time == b.time && a.callsign == b.callsign && a.band == b.band &&
           a.mode == b.mode && a.power == b.power && a.operatorName == b.operatorName &&
           withoutDupeMarker(a.memo) == withoutDupeMarker(b.memo);
}

std::vector<std::size_t> findDuplicateRecords(const std::vector<std::unique_ptr<CQso>>& qsos)
{
    std::vector<std::size_t> rows;
    // Stays on a run's first row, so rows A, A', A'' all compare with A. An empty list or a
    // one-row list returns no rows.
    std::size_t anchor = 0;
    for (std::size_t i = 1; i < qsos.size(); ++i) {
        if (isDuplicateRecord(*qsos[anchor], *qsos[i]))
            rows.push_back(i);
        else
            anchor = i;
    }
    return rows;
}

} // namespace hanto
