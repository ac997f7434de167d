#pragma once
// The three kinds of duplicates: a contest dupe (station already worked on the
// band), a same-QSO repeat (refused), and duplicated records (selected for
// deletion).
#include "log/CQso.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

class CHantoDoc;
class Tally;

// Contest dupe: the first QSO with the station of `callsign` (base calls
// compared) on `band`, when that band is enabled; nullptr when not a dupe.
const CQso* findDupe(const Tally& tally, std::string_view callsign, int band);
// "DUPE ! %s %s %s %s %s": time, callsign, band, mode and received number of
// the earlier QSO. CP932 bytes, like the record's own texts.
std::string dupeText(const CQso& earlier);
// findDupe and dupeText together: empty when not a dupe.
std::string checkDupe(const Tally& tally, std::string_view callsign, int band);

// Same-QSO test for arriving QSOs: a counted QSO with the same base callsign,
// band, time and mode. nullptr when there is none.
CQso* findExistingQso(const Tally& tally, const CQso& qso);

// Whether `b` repeats `a` as a record: time, callsign, band, mode, power,
// operator equal and memos equal once a leading "-DUPE- " is skipped.
bool isDuplicateRecord(const CQso& a, const CQso& b);
// Rows (in list order) that repeat an earlier neighbour; the list should have
// been sorted with sortForDuplicateSearch first.
std::vector<std::size_t> findDuplicateRecords(const std::vector<std::unique_ptr<CQso>>& qsos);

// "DUPE QSOの削除": asks, sorts the log, selects the repeated records in
// `selected` (one flag per row; rows selected before stay selected; resized to
// the log) and tells the operator. Nothing is deleted. Returns the number of
// rows it selected.
std::size_t selectDuplicateRecords(CHantoDoc& doc, std::vector<bool>& selected);

} // namespace hanto
