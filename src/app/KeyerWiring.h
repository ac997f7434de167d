#pragma once
// Puts the program's keyer behind the main frame and its keying board: the
// frame keys through it, the board shows it, and the knob, buttons, stop
// requests and messages of the USB keyer or the WinKeyer reach the board on
// the GUI thread.
namespace hanto {

class CMainFrame;
class Host;
class KeyerStation;
class Settings;

void wireKeyerStation(CMainFrame& frame, KeyerStation& station, Host& host, const Settings& settings);

} // namespace hanto
