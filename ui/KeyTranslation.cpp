/*
 * Maps a Qt key event onto the core's KeyEvent. Named keys go through a fixed table, A–Z and 0–9
 * are found by their offset from the Qt key code, modifiers become three flags, and a single
 * printable ASCII character is kept as text.
 */
#include "KeyTranslation.h"

#include <QKeyEvent>

#include <map>

namespace hanto::ui {

KeyEvent translateKey(const QKeyEvent& event)
{
    // Return and keypad Enter both become Enter. Backtab folds into Tab, and the shift flag is
    // then set from the modifiers.
    static const std::map<int, Key> special = {
        {Qt::Key_Return, Key::Enter}, {Qt::Key_Enter, Key::Enter},   {Qt::Key_Down, Key::Down},
        {Qt::Key_Insert, Key::Insert}, {Qt::Key_Tab, Key::Tab},      {Qt::Key_Backtab, Key::Tab},
        {Qt::Key_Space, Key::Space},  {Qt::Key_Escape, Key::Escape}, {Qt::Key_F1, Key::F1},
        {Qt::Key_F2, Key::F2},        {Qt::Key_F3, Key::F3},         {Qt::Key_F4, Key::F4},
        {Qt::Key_F5, Key::F5},        {Qt::Key_F6, Key::F6},         {Qt::Key_F7, Key::F7},
        {Qt::Key_F8, Key::F8},        {Qt::Key_Muhenkan, Key::NoConvert},
    };
    KeyEvent k;
    int key = event.key();
    if (auto it = special.find(key); it != special.end())
        k.key = it->second;
    else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        k.key = Key::Letter;
        // Qt letter codes are the uppercase ones, so Key_C gives 'C' whether or not Shift is held.
        k.letter = static_cast<char>('A' + (key - Qt::Key_A));
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        k.key = Key::Digit;
        k.letter = static_cast<char>('0' + (key - Qt::Key_0));
    }
    Qt::KeyboardModifiers m = event.modifiers();
    k.shift = m & Qt::ShiftModifier;
    k.ctrl = m & Qt::ControlModifier;
    k.alt = m & Qt::AltModifier;
    QString text = event.text();
    // Only one character from space to tilde is kept. Control characters, DEL and anything outside
    // ASCII leave text at 0.
    if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7F)
        k.text = static_cast<char>(text[0].unicode());
    k.fromKeyboard = true;
    return k;
}

bool coreHandlesKey(const KeyEvent& key)
{
    // A key that matched nothing above still counts if it produced printable text, such as '/'.
    return key.key != Key::Other || key.text != 0;
}

} // namespace hanto::ui
