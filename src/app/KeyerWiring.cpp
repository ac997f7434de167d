/*
 * Connects a KeyerStation to the frame's keying board. Station changes redraw the board; device
 * events turn into board speed changes or stop requests, and device messages turn into a warning
 * box. The handlers hold references to board and host, so both must outlive the station's use of
 * them. Settings are given and reloaded before the frame attaches the keyer.
 */
#include "app/KeyerWiring.h"

#include "app/MainFrame.h"
#include "keyer/KeyerStation.h"

namespace hanto {

void wireKeyerStation(CMainFrame& frame, KeyerStation& station, Host& host, const Settings& settings)
{
    KeyingBoard& board = frame.keyingBoard();
    station.onChanged = [&board] { board.changed(); };
    station.onDeviceEvent = [&board, &host](KeyerStation::DeviceEvent event, int value,
                                            const std::string& text) {
        switch (event) {
        case KeyerStation::DeviceEvent::SpeedKnob: board.speedKnob(value); break;
        case KeyerStation::DeviceEvent::SpeedStep: board.stepSpeed(value); break;
        // This button goes straight to 20 WPM, not a step.
        case KeyerStation::DeviceEvent::SpeedTwenty: board.setSpeed(20); break;
        case KeyerStation::DeviceEvent::StopRequest: board.stopRequest(); break;
        case KeyerStation::DeviceEvent::Message:
            host.messageBox(text, Buttons::Ok, Icon::Warning);
            break;
        }
    };
    station.setSettings(&settings);
    station.reloadSettings();
    frame.attachKeyer(&station);
}

} // namespace hanto
