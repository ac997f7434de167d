#pragma once
// What the main frame asks of the radio. The rig service (serial port, the
// protocol families, the settings) lives behind this; the hub only forwards the
// operator's actions to it and reads where the radio is for a band map spot.
#include <string>

namespace hanto {

// Where the radio is tuned now; 0 Hz until it has answered.
struct RigReading {
    double hz = 0;
    int rigMode = 0;
};

class RigLink {
public:
    virtual ~RigLink() = default;

    // Tune the rig to follow the console.
    virtual void setBand(int band) = 0;
    virtual void setMode(int band, int mode) = 0;
    virtual void setPtt(bool on) = 0;

    // The rig's own CW keyer; families and models without one ignore these.
    virtual void sendKeyerText(const std::string& text) = 0;
    virtual void clearKeyerText() = 0;
    virtual void setKeyerSpeed(int wpm) = 0;

    // A console command that is not for the hub ("I..", "K..", "Y..", "VA", "VB").
    virtual void consoleCommand(const std::string& text) = 0;

    virtual RigReading reading() const = 0;

    // The service re-reads its settings.
    virtual void reloadSettings() = 0;
};

} // namespace hanto
