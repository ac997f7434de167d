#pragma once
// Which keys of "Hanto.ini" a settings page (or the console) has just written, so
// the main frame re-reads only those. A group is named by the keys it covers.
namespace hanto {

enum class SettingsGroup {
    // Own callsign and the contest data, band map stay and band filter, console map.
    StationAndBandMap,
    // Message memories and their captions, CW speed, paddle, keying priority.
    MessagesAndCw,
    // The rig's PTT rule in CW, the console's key mode, the rig link.
    RigAndConsoleKeys,
    // The keyer's port and timing.
    Keyer,
    // TX number, sent exchange, contest name and multiplier file.
    TransmitterAndContest,
};

} // namespace hanto
