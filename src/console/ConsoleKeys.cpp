// The console's key table: keys acted on before the field sees them (and then
// not typed), and typed characters acted on when they come from the keyboard.
#include "platform/AssistantWindows.h"
#include "console/ConsoleWindow.h"
#include "console/RigCommandText.h"

#include <string_view>

namespace hanto {

// Tries the key table first, then the typed-character shortcuts, and inserts the character only if
// neither took it; a handled key never reaches the field.
void ConsoleWindow::keyPress(const KeyEvent& e)
{
    if (keyDown(e))
        return;
    // A key with no character, such as an arrow, stops here once keyDown has declined it.
    if (e.text == 0)
        return;
    if (character(e.text, e.fromKeyboard))
        return;
    // Control characters are never typed into the fields.
    if (static_cast<unsigned char>(e.text) >= 0x20 && !e.ctrl && !e.alt)
        insertText(std::string(1, e.text));
}

// The modifier checks exclude one another: a Ctrl+Alt combination reaches only handlePlainKey, and
// the Alt shortcuts act only in the callsign field.
bool ConsoleWindow::keyDown(const KeyEvent& e)
{
    if (e.ctrl && !e.alt && handleCtrlKey(e))
        return true;
    if (e.shift && !e.ctrl && !e.alt && handleShiftKey(e))
        return true;
    // Each Alt shortcut asks the frame to focus a control in another window; in any other field
    // the key falls through to handlePlainKey.
    if (e.alt && !e.ctrl && !e.shift && focus_ == ConsoleField::Callsign) {
        if (e.is('K')) {
            frame_.postMessage(UM_FOCUS_WINDOW, kDialogKeying, kIdKeyingInput);
            return true;
        }
        if (e.is('Z')) {
            frame_.postMessage(UM_FOCUS_WINDOW, kDialogNetwork, kIdNetworkInput);
            return true;
        }
        if (e.is('B')) {
            frame_.postMessage(UM_FOCUS_WINDOW, kDialogBandMap, kIdBandMapList);
            return true;
        }
    }
    return handlePlainKey(e);
}

// Answers without acting whether the console wants the key. Ctrl keys go to claimsCtrlKey. Shift
// letters count when they are B, M, P, R, S, T or F, or Z in the callsign field, and none count in
// the operator or memo field. Unmodified keys count unless they are letters, digits or Key::Other.
bool ConsoleWindow::claimsKey(const KeyEvent& e) const
{
    if (e.ctrl && !e.alt)
        return claimsCtrlKey(e);
    if (e.alt && !e.ctrl && !e.shift)
        return focus_ == ConsoleField::Callsign && (e.is('K') || e.is('Z'));
    if (e.alt || e.ctrl)
        return false;
    if (e.shift && e.key == Key::Letter)
        return !inOperatorOrMemo() &&
               (std::string_view("BMPRSTF").find(e.letter) != std::string_view::npos ||
                (e.letter == 'Z' && focus_ == ConsoleField::Callsign));
    return e.key != Key::Other && e.key != Key::Letter && e.key != Key::Digit;
}

// Ctrl with any digit is claimed; handleCtrlKey hides the console for 0 and asks the frame to
// focus window n for 1..9.
bool ConsoleWindow::claimsCtrlKey(const KeyEvent& e) const
{
    if (e.key == Key::Digit)
        return true;
    if (e.key != Key::Letter)
        return false;
    if (e.shift) {
        switch (e.letter) {
        case 'B': case 'M': case 'P': return true;
        case 'R': case 'S': case 'T': return !inOperatorOrMemo();
        default: return false;
        }
    }
    switch (e.letter) {
    case 'N': case 'H': case 'R': return true;
    case 'Z': case 'Q': case 'S': return focus_ == ConsoleField::Callsign;
    case 'A': case 'T': case 'E': case 'W': case 'K': return isEntryField(focus_);
    default: return false;
    }
}

bool ConsoleWindow::handleCtrlKey(const KeyEvent& e)
{
    if (!claimsCtrlKey(e))
        return false;
    if (e.key == Key::Digit) {
        // Ctrl+0 hides the console's own window, if it has one, and reports the change.
        if (e.letter == '0') {
            if (window_)
                window_->visible = false;
            changed();
        } else {
            // The digit itself is the window number sent to the frame, so Ctrl+3 posts 3.
            frame_.postMessage(UM_FOCUS_WINDOW, e.letter - '0', 0);
        }
        return true;
    }
    if (e.shift) {
        // Ctrl+Shift steps down.
        switch (e.letter) {
        case 'B': bandStep(false); bandKeyPending_ = true; return true;
        case 'M': modeStep(false); modeKeyPending_ = true; return true;
        case 'P': powerStep(false); return true;
        // Only R, S and T reach default, because claimsCtrlKey allows no other Shift letter; R
        // gives 1, S 2 and T 3.
        default: stepReceivedRst(e.letter - 'R' + 1, false); return true;
        }
    }
    switch (e.letter) {
    case 'N': frame_.postMessage(UM_SPOT_TO_BANDMAP, 0, 0); return true;
    case 'R': frame_.postMessage(UM_FOCUS_WINDOW, kWindowRate, 0); return true;
    case 'H': frame_.postMessage(UM_HELP, kDialogConsole, 0); return true;
    case 'Z': startCqRepeat(false); return true;
    case 'Q': case 'S': frame_.postMessage(UM_CW_SPEED, 1, e.letter == 'Q' ? 0 : 1); return true;
    // Ctrl+A and Ctrl+T put an empty selection at the start of the field, and Ctrl+E puts it at
    // the end.
    case 'A': case 'T': case 'E':
        select(focus_, e.letter == 'E' ? field(focus_).text.size() : 0,
               e.letter == 'E' ? field(focus_).text.size() : 0);
        return true;
    case 'W':
        // Clearing the callsign field also clears the dupe mark.
        if (focus_ == ConsoleField::Callsign)
            dupe_ = false;
        setFieldText(focus_, "");
        return true;
    // Only K reaches default, because claimsCtrlKey limits the letters; it clears the callsign,
    // number and memo and returns to the callsign field.
    default:   // 'K'
        for (ConsoleField f : {ConsoleField::Callsign, ConsoleField::ReceivedNumber,
                               ConsoleField::Memo})
            setText(f, "");
        dupe_ = false;
        setFocus(ConsoleField::Callsign);
        return true;
    }
}

bool ConsoleWindow::handleShiftKey(const KeyEvent& e)
{
    if (e.key == Key::Enter) {
        commit(true);
        return true;
    }
    // Shift-letter shortcuts are off in the operator and memo fields, so there keyPress types the
    // capital letter instead.
    if (e.key != Key::Letter || inOperatorOrMemo())
        return false;
    switch (e.letter) {
    case 'B': bandStep(true); bandKeyPending_ = true; return true;
    case 'M': modeStep(true); modeKeyPending_ = true; return true;
    case 'P': powerStep(true); return true;
    case 'R': case 'S': case 'T': stepReceivedRst(e.letter - 'R' + 1, true); return true;
    case 'F': toggleRunMode(); return true;
    case 'Z':
        if (focus_ != ConsoleField::Callsign)
            return false;
        startCqRepeat(true);
        return true;
    default: return false;
    }
}

bool ConsoleWindow::handlePlainKey(const KeyEvent& e)
{
    const bool inCall = focus_ == ConsoleField::Callsign;
    const bool inNumber = focus_ == ConsoleField::ReceivedNumber;
    switch (e.key) {
    // Enter commits from any field; Shift+Enter on its own is taken earlier by handleShiftKey.
    case Key::Enter: commit(e.shift); return true;
    case Key::Down:
        if (!inCall && !inNumber)
            return false;
        commit(e.shift);
        return true;
    case Key::Insert:
        if (!inCall)
            return false;
        commit(e.shift);
        return true;
    case Key::Tab:
        // Tab commits only from the callsign field, with key mode 1 and no modifier held;
        // otherwise it is left to the field.
        if (!inCall || keyMode_ != 1 || !e.noModifier())
            return false;
        commit(false);
        return true;
    case Key::Space: return handleSpace();
    case Key::Escape: return handleEscape();
    case Key::NoConvert:
        if (!inCall)
            return false;
        commandText_ = ",PTT";
        frame_.postMessage(UM_CONSOLE_COMMAND, 0, 0);
        return true;
    default: break;
    }
    // An unmodified function key sends memory n; any key that is not a function key gives 0.
    if (int n = e.functionNumber(); n != 0 && e.noModifier()) {
        sendMemory(n, false);
        return true;
    }
    return false;
}

bool ConsoleWindow::handleSpace()
{
    switch (focus_) {
    case ConsoleField::Callsign:
    case ConsoleField::ReceivedRst:
        // Space in the callsign or received-report field tells the frame the callsign changed,
        // then moves the focus to the number.
        frame_.postMessage(UM_CALL_CHANGED, kIdCallsign, 2);
        setFocus(ConsoleField::ReceivedNumber);
        return true;
    case ConsoleField::ReceivedNumber: {
        setFocus(ConsoleField::Callsign);
        // A "." stands for a character not copied yet: put the caret on it so
        // the next key replaces it.
        std::size_t dot = callsign_.text.find('.');
        if (dot != std::string::npos)
            select(ConsoleField::Callsign, dot, dot + 1);
        return true;
    }
    // Space is swallowed in the operator field, so no blank is typed there.
    case ConsoleField::Operator: return true;
    default: return false;
    }
}

bool ConsoleWindow::handleEscape()
{
    if (focus_ != ConsoleField::Callsign) {
        setFocus(ConsoleField::Callsign);
        return true;
    }
    // Two Escapes within kDoubleEscapeMs in the callsign field take the focus away altogether;
    // each Escape first stops sending and restores the status bar.
    const std::int64_t now = host_.steadyMs();
    const bool second = escapeAt_ >= 0 && now - escapeAt_ <= kDoubleEscapeMs;
    stopSending();
    restoreStatus();
    if (second) {
        escapeAt_ = -1;
        setFocus(ConsoleField::None);
    } else {
        escapeAt_ = now;
    }
    return true;
}

bool ConsoleWindow::character(char c, bool fromKeyboard)
{
    // Characters that do not come from the keyboard carry no shortcut meaning and are typed as
    // they are.
    if (!fromKeyboard)
        return false;
    const bool inCall = focus_ == ConsoleField::Callsign;
    const bool inNumber = focus_ == ConsoleField::ReceivedNumber;
    switch (c) {
    case ';':
        // ";" ends a typed rig command ("KFA", "I0700", "VB") without ever
        // turning a callsign into one; otherwise it commits.
        if (inCall && isTypedRigCommand(callsign_.text)) {
            commandText_ = callsign_.text;
            frame_.postMessage(UM_CONSOLE_COMMAND, 0, 0);
            setFieldText(ConsoleField::Callsign, "");
            return true;
        }
        // A ';' that is not a rig command commits, just as '+' does.
        [[fallthrough]];
    case '+':
        if (!inCall && !inNumber)
            return false;
        commit(false);
        return true;
    case '?':
        if (!inCall && !inNumber)
            return false;
        // '?' sends memory 6 from the callsign field and memory 5 from the number field.
        sendMemory(inCall ? 6 : 5, false);
        return true;
    case '\\':
        if (!inCall)
            return false;
        commandText_ = ",PTT";
        frame_.postMessage(UM_CONSOLE_COMMAND, 0, 0);
        return true;
    default: return false;
    }
}

void ConsoleWindow::keyUp(const KeyEvent& e)
{
    // The rig follows a band or mode changed from the keyboard once the key is
    // let go, so that holding the key does not flood the rig with commands.
    const bool b = e.is('B') && bandKeyPending_;
    const bool m = e.is('M') && modeKeyPending_;
    // The pending flags are cleared even in the operator or memo field, so a later key release
    // sends nothing stale.
    if (b)
        bandKeyPending_ = false;
    if (m)
        modeKeyPending_ = false;
    if (inOperatorOrMemo())
        return;
    // Each band or mode change made from the keyboard is sent to the frame once, on release, with
    // the value current at that moment.
    if (b)
        frame_.postMessage(UM_BAND_CHANGED, kDialogConsole, band_);
    if (m)
        frame_.postMessage(UM_MODE_CHANGED, kDialogConsole, mode_);
}

} // namespace hanto
