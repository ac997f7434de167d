#pragma once
// A key press as the windows see it, free of any toolkit: the key, the
// character it types, the modifiers, and whether it came from the keyboard
// itself (characters inserted by other means are not acted on).
namespace hanto {

enum class Key {
    Other,
    Enter,
    Down,
    Insert,
    Tab,
    Space,
    Escape,
    F1, F2, F3, F4, F5, F6, F7, F8,
    NoConvert,   // the Japanese keyboard's no-conversion key
    Letter,      // `letter` holds 'A'..'Z'
    Digit,       // `letter` holds '0'..'9'
};

struct KeyEvent {
    Key key = Key::Other;
    char letter = 0;
    char text = 0;          // the character the key types; 0 when none
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool fromKeyboard = true;

    bool noModifier() const { return !shift && !ctrl && !alt; }
    bool is(char c) const { return (key == Key::Letter || key == Key::Digit) && letter == c; }
    // F1..F8 as 1..8; 0 for any other key.
    int functionNumber() const
    {
        int n = static_cast<int>(key) - static_cast<int>(Key::F1) + 1;
        return n >= 1 && n <= 8 ? n : 0;
    }
};

} // namespace hanto
