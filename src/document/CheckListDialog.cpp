/*
 * Loads the document's check list settings into the dialog and widens the width to fit the log's
 * longest callsign. On OK, stores the three values, with both numbers clamped.
 */
#include "document/CheckListDialog.h"

#include "document/CHantoDoc.h"

#include <algorithm>

namespace hanto {
namespace {

int longestCallsign(const CHantoDoc& doc)
{
    std::size_t longest = 0;
    for (const auto& q : doc.qsos())
        longest = std::max(longest, q->callsign.size());
    // The length is counted in bytes of the stored CP932 callsign.
    return static_cast<int>(longest);
}

int accepted(int value)
{
    return std::clamp(value, CheckListSettingsDialog::kMinimum, CheckListSettingsDialog::kMaximum);
}

} // namespace

bool runCheckListSettings(CHantoDoc& doc)
{
    CheckListSettingsDialog d;
    d.stationsPerLine = doc.output.stationsPerLine;
    // The width becomes at least the longest callsign plus one. With a stored 8 and a 10-byte
    // call, max(7, 10) + 1 = 11; with a 5-byte call it stays max(7, 5) + 1 = 8.
    d.charactersPerStation =
        std::max(doc.output.charactersPerStation - 1, longestCallsign(doc)) + 1;
    d.showPortable = doc.output.showPortable;
    if (!doc.host().runDialog(d))
        return false;
    // Values outside the range 1 to 999 are pulled to the nearest bound.
    doc.output.stationsPerLine = accepted(d.stationsPerLine);
    doc.output.charactersPerStation = accepted(d.charactersPerStation);
    doc.output.showPortable = d.showPortable;
    return true;
}

} // namespace hanto
