#pragma once
// One protocol family's side of the rig session: the bytes each operation puts
// on the line, and the parser that turns what the radio sends into readings.
// Builders are plain functions of their inputs; parsers keep their own bounded
// receive buffers and hand readings to the session through RigContext.
#include "rig/RigTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

// One write, then a pause before the next write of the same sequence. The pause
// is kept by the session's I/O thread, never by the caller.
struct RigWrite {
    std::string bytes;
    int pauseAfterMs = 0;
    bool text = false;   // a text command the radio may ask to repeat ("E;")
    bool operator==(const RigWrite&) const = default;
};
using RigCommands = std::vector<RigWrite>;

// What a parser may see of and do to the session. Called with the session's
// lock held, on the I/O thread.
class RigContext {
public:
    virtual ~RigContext() = default;
    virtual void report(double hz, int rigMode, int vfoIndex) = 0;
    virtual char vfoState() const = 0;
    virtual void setVfoState(char state) = 0;
    virtual int storedMode(int vfoIndex) const = 0;          // 0 A, 1 B
    virtual void setStoredMode(int vfoIndex, int rigMode) = 0;
    virtual double currentFrequency() const = 0;
    virtual int currentMode() const = 0;
    virtual void setCurrentFrequency(double hz) = 0;
    virtual void rigLog(std::string_view text) = 0;
    virtual void resendLastText() = 0;
    virtual void switchModel(int code) = 0;
    virtual void radioError(std::string_view text) = 0;
};

class RigProtocol {
public:
    virtual ~RigProtocol() = default;
    virtual void received(std::string_view bytes, RigContext& context) = 0;
    // Clears the receive buffers (a session restart).
    virtual void reset() = 0;

    virtual RigCommands startup(RigContext&) { return {}; }
    virtual RigCommands poll(bool /*toggle*/) { return {}; }
    virtual RigCommands goodbye() { return {}; }
    // Frequency and mode together (band recall, band map pick).
    virtual RigCommands tune(double /*hz*/, int /*rigMode*/, char /*vfo*/) { return {}; }
    virtual RigCommands setMode(int /*rigMode*/, char /*vfo*/) { return {}; }
    // May change the VFO state at once (Kenwood, ICOM).
    virtual RigCommands selectVfo(bool /*b*/, RigContext&) { return {}; }
    virtual RigCommands ptt(bool /*on*/) { return {}; }
    virtual RigCommands keyerText(std::string_view /*text*/) { return {}; }
    virtual RigCommands keyerSpeed(int /*wpm*/) { return {}; }
    // The mode stored in the band memory for a reading: ICOM frames carry no
    // mode, so they store the last mode posted to the main frame.
    virtual bool storesPostedMode() const { return false; }
};

std::unique_ptr<RigProtocol> makeRigProtocol(int modelCode);

// The hex-dump line the rig log gets for binary replies: "FEFE0A\r\n".
std::string hexLine(std::string_view bytes);

} // namespace hanto
