#pragma once
// What the main frame asks of the band map window's rig part. The rig session
// itself (serial port, the three command families, the band map list) lives
// behind this; the hub only forwards operator actions and network spots to it.
#include <cstdint>
#include <string>

namespace hanto {

class RigLink {
public:
    virtual ~RigLink() = default;

    // Tune the rig to follow the console.
    virtual void setBand(int band) = 0;
    virtual void setMode(int band, int mode) = 0;
    virtual void setPtt(bool on) = 0;

    // The rig's own keyer (radios that key CW themselves).
    virtual bool hasOwnKeyer() const = 0;
    virtual void sendKeyerText() = 0;     // the keying board's text
    virtual void clearKeyerText() = 0;
    virtual void sendRaw(const std::string& command) = 0;   // e.g. "KS025;"

    // A console command that is not for the hub ("I..", "K..", "Y..", "VA", "VB").
    virtual void consoleCommand(const std::string& text) = 0;

    // Band map: put a station at the rig's frequency (replacing an identical
    // entry) and return the entry's text "%0.lf\t%s\t%s\t%s"; add a line that
    // came from the network in that form.
    virtual std::string addSpot(const std::string& callsign, const std::string& number) = 0;
    virtual void addSpotLine(const std::string& entry) = 0;
    virtual void setStayMinutes(int minutes) = 0;

    // The session re-reads its settings.
    virtual void reloadSettings() = 0;
};

} // namespace hanto
