/*
 * Drives the attached keyer from the keying board. send, sendCharacter and typed append to the
 * CP932 text field, pass the text to the keyer when there is one, and call changed() so the shell
 * redraws. typedPending_ counts characters typed since the last handed-over text, which bounds
 * what backspace may take back. Speed changes go through setSpeed, which checks the CwWpm range,
 * sets the keyer and posts RigKeyerSpeed so the rig follows; close writes the speed back.
 */
#include "app/KeyingBoard.h"

#include "keyer/CwParams.h"
#include "keyer/Keyer.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <cstdio>

namespace hanto {

KeyingBoard::KeyingBoard(EventSink& frame, Settings& settings) : frame_(frame), settings_(settings) {}

int KeyingBoard::speed() const
{
    // With no keyer, the speed shown is the saved setting.
    return keyer_ ? keyer_->speed() : readInt(settings_, keys::CwWpm);
}

std::string KeyingBoard::status() const
{
    // The version shows as x.y: 20 is "2.0".
    char version[8];
    // Worked through the steps below, 20 prints "20" and shows "2.0", 5 prints "05" and shows
    // "0.5", and 123 becomes 23 and shows "2.3"; no keyer shows "0.0".
    std::snprintf(version, sizeof version, "%.2d", keyer_ ? keyer_->deviceVersion() % 100 : 0);
    const std::string v = version;
    const std::string shown = v.substr(0, v.size() - 1) + "." + v.substr(v.size() - 1);
    char line[96];
    std::snprintf(line, sizeof line, "WPM=%d, Rvs=%d, Beacon=%d, KORIN=%s", speed(),
                  keyer_ && keyer_->paddleReverse() ? 1 : 0, keyer_ ? keyer_->beaconRemaining() : 0,
                  shown.c_str());
    // Which keyer keys, and whether it is there.
    const std::string keyer = keyer_ ? keyer_->keyerStatus() : "キーヤーなし";
    return keyer.empty() ? std::string(line) : std::string(line) + ", " + keyer;
}

void KeyingBoard::show(const std::string& text)
{
    // The field is emptied only before an append, so it may run past kFieldLimit by one append.
    if (text_.size() > kFieldLimit)
        text_.clear();
    text_ += text;
}

void KeyingBoard::send(const std::string& text, bool beacon)
{
    show(text + " ");
    // A handed-over text resets the count, so Backspace cannot reach into it.
    typedPending_ = 0;
    if (keyer_)
        keyer_->sendText(text, beacon);
    changed();
}

void KeyingBoard::sendCharacter(char c)
{
    show(std::string(1, c));
    typedPending_ = 0;
    if (keyer_)
        keyer_->sendCharacter(c);
    changed();
}

void KeyingBoard::typed(char c)
{
    if (static_cast<unsigned char>(c) < 0x20)
        return;
    // Typing ends a running beacon, and BeaconEnded lets the frame clear the rig's keyer text too.
    if (keyer_ && keyer_->beaconRemaining() > 0) {
        keyer_->endBeacon();
        frame_.post(BeaconEnded{});
    }
    show(std::string(1, c));
    ++typedPending_;
    if (keyer_)
        keyer_->sendCharacter(c);
    changed();
}

void KeyingBoard::backspace()
{
    // The field loses a byte only when a typed character is pending and the keyer agrees it
    // removed one.
    if (typedPending_ == 0 || !keyer_ || !keyer_->removeLast())
        return;
    --typedPending_;
    if (!text_.empty())
        text_.pop_back();
    changed();
}

void KeyingBoard::clearField()
{
    text_.clear();
    typedPending_ = 0;
    changed();
}

void KeyingBoard::setSpeed(int wpm)
{
    // Out of range, or with no keyer, nothing changes and nothing is posted.
    if (!keys::CwWpm.accepts(wpm) || !keyer_)
        return;
    keyer_->setSpeed(wpm);
    frame_.post(RigKeyerSpeed{wpm});
    changed();
}

void KeyingBoard::stopRequest()
{
    // The device asks on every report while a paddle is held; only a text in
    // progress needs stopping.
    if (keyer_ && keyer_->isSending()) {
        keyer_->stop();
        changed();
    }
}

bool KeyingBoard::keyPress(const KeyEvent& key)
{
    // Plain function keys are always consumed, even when no memory handler is set.
    if (int n = key.functionNumber(); n && !key.ctrl && !key.alt) {
        if (onMemoryKey)
            onMemoryKey(n);
        return true;
    }
    if (!key.ctrl || key.key != Key::Letter)
        return false;
    if (key.alt) {
        if (key.letter != 'K')
            return false;
        frame_.post(FocusWindow{Window::Console, Control::Callsign});
        return true;
    }
    switch (key.letter) {
    case 'Q': stepSpeed(+1); return true;
    case 'S': stepSpeed(-1); return true;
    case 'W':
    case 'K': clearField(); return true;
    case 'Z':
        if (keyer_)
            keyer_->restartBeacon();
        changed();
        return true;
    default: return false;
    }
}

void KeyingBoard::close()
{
    if (keyer_)
        write(settings_, keys::CwWpm, keyer_->speed());
}

} // namespace hanto
