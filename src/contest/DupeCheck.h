#pragma once
// Contest dupes (the station already worked on the band) and the same-QSO test
// that refuses a QSO arriving twice; both look the station up in the tally.
#include "log/CQso.h"

#include <string>
#include <string_view>

namespace hanto {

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

} // namespace hanto
