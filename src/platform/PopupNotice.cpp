/*
 * Holds a notice's title, text and a seconds countdown driven by a one-second host timer: open
 * starts the timer, each tick counts down, and close stops it. Placement works out the window's
 * corner from settings or the mouse pointer.
 */
#include "platform/PopupNotice.h"

#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

namespace hanto {

PopupNotice::~PopupNotice()
{
    if (visible_)
        host_.stopTimer(kTimerId, this);
}

void PopupNotice::open(std::string title, std::string text, int seconds)
{
    title_ = std::move(title);
    text_ = std::move(text);
    secondsLeft_ = seconds;
    visible_ = true;
    host_.startTimer(kTimerId, 1000, this);
}

void PopupNotice::close()
{
    if (!visible_)
        return;
    host_.stopTimer(kTimerId, this);
    visible_ = false;
    secondsLeft_ = 0;
}

void PopupNotice::onTimer(int timerId)
{
    if (timerId != kTimerId || !visible_)
        return;
    // With seconds 3 the third tick closes it; a count of 0 or less closes on the first tick.
    if (--secondsLeft_ <= 0)
        close();
}

void PopupNotice::placement(const Settings& settings, int mouseX, int mouseY, int desktopWidth,
                            int desktopHeight, int width, int height, int& x, int& y)
{
    if (readFlag(settings, keys::FixPopUp)) {
        x = readInt(settings, keys::PopUpX, desktopWidth / 2);
        y = readInt(settings, keys::PopUpY, desktopHeight / 2);
        return;
    }
    // Mouse at (500, 400) with a 200 by 80 notice gives (310, 330), so the bottom-right corner
    // lands 10 pixels past the pointer.
    x = mouseX + 10 - width;
    y = mouseY + 10 - height;
}

} // namespace hanto
