#pragma once
// The message memory bar under the main window: eight buttons whose captions
// follow the console's mode and run mode.
#include <array>
#include <string>

namespace hanto {

class Settings;

struct ButtonRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ButtonRect&) const = default;
};

class MemoryBar {
public:
    static constexpr int kButtons = 8;
    std::array<std::string, kButtons> captions;   // UTF-8
    std::array<ButtonRect, kButtons> buttons;
    int width = 300;

    // Captions of the active bank: "CwMsgMemoryX" in RTTY, else the CW or voice
    // bank of the run mode; each key defaults to its own name.
    void readCaptions(const Settings& settings, int mode, bool runModeCq);
    // Lays the buttons out for the main window's client width.
    void layout(int clientWidth);
};

} // namespace hanto
