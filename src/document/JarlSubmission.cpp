/*
 * Builds the summary as written: the document's values with the blanks filled from the log header
 * and JARL's oath, the total score recounted on every call, and the station coefficient set or
 * cleared according to the contest's rules.
 */
#include "document/JarlSubmission.h"

#include "document/CHantoDoc.h"
#include "text/Cp932.h"

#include <algorithm>

namespace hanto {

JarlSummary jarlSummaryToWrite(const CHantoDoc& doc)
{
    JarlSummary s = doc.jarl;
    if (s.contestName.empty())
        s.contestName = text::fromCp932(doc.header.contestName);
    if (s.callsign.empty())
        s.callsign = text::fromCp932(doc.header.stationCallsign);
    if (s.oath.empty())
        s.oath = kJarlOath;
    s.totalScore = doc.totalScore();
    if (doc.rules.summaryHasStationCoefficient())
        s.fdCoefficient = std::max(doc.header.coefficient, 1);
    else
        s.fdCoefficient.reset();
    return s;
}

} // namespace hanto
