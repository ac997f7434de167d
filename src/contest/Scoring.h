#pragma once
// Points and multiplier of a QSO logged from the console.
#include <string>

namespace hanto {

class ContestRules;
class CQso;
class Tally;

// Sets points, multi1, multi2 and the new-multiplier flags of a QSO about to be
// logged (before it is counted in): the contest's points per QSO (none for a
// dupe), multi1 from the received number, new when its multiplier is not yet
// worked on the QSO's band; a band that is not enabled scores nothing.
void scoreQso(const ContestRules& rules, const Tally& tally, CQso& qso, bool dupe,
              const std::string& multi2 = {});

} // namespace hanto
