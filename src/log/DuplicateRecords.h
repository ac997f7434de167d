#pragma once
// Duplicated records: the same QSO stored twice (a merge of overlapping logs,
// a network line applied twice), found so the operator can delete them.
#include "log/CQso.h"

#include <memory>
#include <vector>

namespace hanto {

// Whether `b` repeats `a` as a record: time, callsign, band, mode, power,
// operator equal and memos equal once a leading "-DUPE- " is skipped.
bool isDuplicateRecord(const CQso& a, const CQso& b);
// Rows (in list order) that repeat an earlier neighbour; the list should have
// been sorted with sortForDuplicateSearch first.
std::vector<std::size_t> findDuplicateRecords(const std::vector<std::unique_ptr<CQso>>& qsos);

} // namespace hanto
