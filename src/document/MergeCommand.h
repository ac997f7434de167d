#pragma once
// The File menu's Merge command: adds the QSOs of another log file that the
// open log does not hold yet and reports how many were added.
namespace hanto {

class CHantoDoc;

// Asks before sorting a log of two or more QSOs (callsign, then time), asks
// for the file, loads it in merge mode, puts the added QSOs into their time
// places and shows "%d個のQSOデータをマージしました。". Returns the number added,
// or -1 when the operator cancelled.
int mergeLog(CHantoDoc& doc);

} // namespace hanto
