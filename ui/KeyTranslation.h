#pragma once
// Qt key events as the core's toolkit-free KeyEvent.
#include "platform/KeyEvent.h"

class QKeyEvent;

namespace hanto::ui {

KeyEvent translateKey(const QKeyEvent& event);
// True for keys the core acts on or types itself; other keys (arrows, Backspace,
// Home, ...) are left to the edit control and reported back as text changes.
bool coreHandlesKey(const KeyEvent& key);

} // namespace hanto::ui
