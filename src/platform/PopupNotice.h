#pragma once
// The small pop-up notice (urgent chat, QSY requests): a title, a text and a
// lifetime in seconds counted down once a second, then it closes. It never
// takes the focus.
#include "platform/Host.h"

#include <string>

namespace hanto {

class Settings;

class PopupNotice : public TimerClient {
public:
    static constexpr int kTimerId = 1;

    explicit PopupNotice(Host& host) : host_(host) {}
    ~PopupNotice() override;
    PopupNotice(const PopupNotice&) = delete;
    PopupNotice& operator=(const PopupNotice&) = delete;

    // Texts are UTF-8. A notice already open is replaced.
    void open(std::string title, std::string text, int seconds);
    void close();
    void onTimer(int timerId) override;

    bool visible() const { return visible_; }
    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }
    int secondsLeft() const { return secondsLeft_; }

    // Where the notice goes: at "Window"/"PopUpX", "PopUpY" (default the middle of
    // the desktop) when "FixPopUp" is not 0, else its bottom-right corner 10
    // pixels right of and below the mouse pointer. Returns the top-left corner.
    static void placement(const Settings& settings, int mouseX, int mouseY, int desktopWidth,
                          int desktopHeight, int width, int height, int& x, int& y);

private:
    Host& host_;
    bool visible_ = false;
    std::string title_;
    std::string text_;
    int secondsLeft_ = 0;
};

} // namespace hanto
