#pragma once
// The JARL electronic log of the open log: the summary values the operator
// gave, completed from the log and its contest.
#include "formats/JarlLogWriter.h"

namespace hanto {

class CHantoDoc;

// The summary sheet as it is written: the document's values, with the contest
// name and callsign of the log header where none were given, JARL's oath when
// none was typed, the total score counted by the contest's rules, and the
// station coefficient when the contest's summary carries one.
JarlSummary jarlSummaryToWrite(const CHantoDoc& doc);

} // namespace hanto
