/*
 * Answers two lookups against the tally's callsign entries. findDupe returns the first QSO with
 * the same base call on an enabled band, which dupeText and checkDupe turn into the dupe warning.
 * findExistingQso scans every entry sharing the base call for a QSO on the same band, time and
 * mode.
 */
#include "contest/DupeCheck.h"

#include "contest/Tally.h"

namespace hanto {

const CQso* findDupe(const Tally& tally, std::string_view callsign, int band)
{
    if (!isRealBand(band) || !tally.bandEnabled[band])
        return nullptr;
    const CallsignEntry* e = tally.callsigns.findByBaseCall(baseCallOf(callsign));
    // Both the band count and the QSO list are checked, so an entry whose count on the band is
    // zero gives no dupe even if its list still holds QSOs.
    if (!e || e->count[band] <= 0 || e->qsos[band].empty())
        return nullptr;
    return e->qsos[band].front();
}

std::string dupeText(const CQso& earlier)
{
    return "DUPE ! " + earlier.hourMinuteText() + " " + earlier.callsign + " " +
           earlier.bandText() + " " + earlier.modeText() + " " + earlier.receivedNumber;
}

std::string checkDupe(const Tally& tally, std::string_view callsign, int band)
{
    const CQso* earlier = findDupe(tally, callsign, band);
    return earlier ? dupeText(*earlier) : std::string();
}

CQso* findExistingQso(const Tally& tally, const CQso& qso)
{
    if (!isRealBand(qso.band))
        return nullptr;
    for (const CallsignEntry* e : tally.callsigns.entriesWithBaseCall(qso.baseCall()))
        for (CQso* q : e->qsos[qso.band])
            if (q->time == qso.time && q->mode == qso.mode)
                return q;
    return nullptr;
}

} // namespace hanto
