#pragma once
// "7) キーイングボード": the CW keying board. Its text field shows what was
// handed to the keyer and takes typed CW (each character goes out as it is
// typed, Backspace takes back one not yet sent); its keys change the speed,
// stop, restart the beacon and pass the memory keys on; its status line shows
// the speed, paddle reverse, beacon repeats left, the USB keyer's version, and
// which keyer is in use and whether it is connected.
// The keyer itself belongs to the program; the board drives it.
#include "platform/KeyEvent.h"
#include "platform/Events.h"

#include <functional>
#include <string>

namespace hanto {

class Keyer;
class Settings;

class KeyingBoard {
public:
    static constexpr const char* kTitle = "7) キーイングボード";
    static constexpr std::size_t kFieldLimit = 255;
    static constexpr int kWindowNumber = 7;

    KeyingBoard(EventSink& frame, Settings& settings);

    void attach(Keyer* keyer) { keyer_ = keyer; changed(); }
    Keyer* keyer() const { return keyer_; }

    // ---- texts handed over by the main frame -------------------------------------
    // Shown in the field followed by a blank, then sent (a beacon repeats).
    void send(const std::string& text, bool beacon);
    // One character of the console's type-ahead: shown and sent.
    void sendCharacter(char c);

    // ---- the operator at the board --------------------------------------------------
    // A character typed into the field (CP932 byte): sent as it is typed; it
    // ends a running beacon.
    void typed(char c);
    void backspace();
    // The board's own keys; false for keys it does not use (the shell then
    // tries the keys every assistant window shares).
    bool keyPress(const KeyEvent& key);
    // Speed from the board's keys or the device: 5..50, the rig's keyer follows.
    void setSpeed(int wpm);
    void stepSpeed(int delta) { setSpeed(speed() + delta); }
    // Speed knob, buttons, stop requests and messages of the USB keyer or the
    // WinKeyer.
    void speedKnob(int wpm) { setSpeed(wpm); }
    void stopRequest();
    void clearField();

    // Writes the speed back ("CwParam"/"WPM").
    void close();

    const std::string& text() const { return text_; }
    std::string status() const;
    int speed() const;

    // Memory keys F1..F8 go to the main frame; so does the console focus.
    std::function<void(int memory)> onMemoryKey;
    std::function<void()> onChanged;
    void changed()
    {
        if (onChanged)
            onChanged();
    }

private:
    void show(const std::string& text);

    EventSink& frame_;
    Settings& settings_;
    Keyer* keyer_ = nullptr;
    std::string text_;   // CP932
    int typedPending_ = 0;   // typed characters that Backspace may take back
};

} // namespace hanto
