#pragma once
// The dialog "Cabriloフォーマットファイル作成" that collects the Cabrillo header
// values before the Cabrillo export. Texts are UTF-8 as shown.
#include "platform/Host.h"

#include <array>
#include <string>

namespace hanto {

class CHantoDoc;

struct CabrilloDialog : Dialog {
    // Each field takes at most this many characters.
    static constexpr std::size_t kMaxLength = 256;
    static constexpr std::array<const char*, 10> kContests = {
        "CQ-WW-SSB", "CQ-WW-CW", "JIDX-PH", "JIDX-CW", "ARRL-DX-PH",
        "ARRL-DX-CW", "CQ-WPX-PH", "CQ-WPX-CW", "AADX-PH", "AADX-CW"};
    static constexpr std::array<const char*, 32> kCategories = {
        "SINGLE-OP ALL HIGH", "SINGLE-OP 160M HIGH", "SINGLE-OP 80M HIGH",
        "SINGLE-OP 40M HIGH", "SINGLE-OP 20M HIGH", "SINGLE-OP 15M HIGH",
        "SINGLE-OP 10M HIGH", "SINGLE-OP ALL LOW", "SINGLE-OP 160M LOW",
        "SINGLE-OP 80M LOW", "SINGLE-OP 40M LOW", "SINGLE-OP 20M LOW",
        "SINGLE-OP 15M LOW", "SINGLE-OP 10M LOW", "SINGLE-OP ALL QRP",
        "SINGLE-OP 160M QRP", "SINGLE-OP 80M QRP", "SINGLE-OP 40M QRP",
        "SINGLE-OP 20M QRP", "SINGLE-OP 15M QRP", "SINGLE-OP 10M QRP",
        "SINGLE-OP-ASSISTED ALL", "SINGLE-OP-ASSISTED 160M", "SINGLE-OP-ASSISTED 80M",
        "SINGLE-OP-ASSISTED 40M", "SINGLE-OP-ASSISTED 20M", "SINGLE-OP-ASSISTED 15M",
        "SINGLE-OP-ASSISTED 10M", "MULTI-ONE", "MULTI-TWO", "MULTI-MULTI", "CHECKLOG"};

    std::string contest;    // "CON&TEST:" editable drop-down, the choices above
    std::string callsign;   // "&CALLSIGN:"
    std::string category;   // "CATEGOR&Y:" drop-down, the choices above
    std::string name;       // "&NAME:"
    std::string address;    // "&ADDRESS:"
    std::string claimedScore;   // "CLAIMED-&SCORE:", the log's total score to start with
    // "&OPERATORS:" and "C&LUB:" are shown disabled; nothing collects or writes them.

    const char* dialogName() const override { return "CabrilloDialog"; }
};

// The CONTEST: a Cabrillo file starts with: the log's contest name when it is
// ASCII (a Cabrillo file opened), else the name the contest's definition gives
// ("cabrillo" line), else nothing. Cabrillo is ASCII, a Japanese name is none.
std::string defaultCabrilloContest(const CHantoDoc& doc);

// Runs the dialog preset with the last values given for this log, else the
// default contest, the station callsign and the total score; on OK stores the
// values in the document. False on cancel.
bool runCabrilloDialog(CHantoDoc& doc);

} // namespace hanto
