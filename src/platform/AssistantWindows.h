#pragma once
// The assistant windows around the log: their numbers, titles, settings
// keys and help pages, and the state the main frame keeps for each (they are
// created once and only hidden when closed).
#include "platform/WindowGeometry.h"

#include <array>
#include <optional>
#include <string_view>

namespace hanto {

struct AssistantWindowInfo {
    int number;
    const char* title;       // UTF-8
    const char* settingsKey; // under "Window"
    const char* helpPage;
};

inline constexpr int kAssistantWindowCount = 11;
extern const std::array<AssistantWindowInfo, kAssistantWindowCount> kAssistantWindows;

// Window numbers.
enum : int {
    kWindowConsole = 0,
    kWindowScore = 1,
    kWindowMulti = 2,
    kWindowPartial = 3,
    kWindowSuperCheck = 4,
    kWindowCheckCall = 5,
    kWindowCheckMulti = 6,
    kWindowKeying = 7,
    kWindowBandMap = 8,
    kWindowNetwork = 9,
    kWindowRate = 10,   // no digit of its own: Ctrl+R
};

// A window named as the target of an event: the assistant windows by their
// numbers, and the pop-up notice, which has a help page of its own.
enum class Window {
    Console = kWindowConsole,
    Score = kWindowScore,
    Multi = kWindowMulti,
    Partial = kWindowPartial,
    SuperCheck = kWindowSuperCheck,
    CheckCall = kWindowCheckCall,
    CheckMulti = kWindowCheckMulti,
    Keying = kWindowKeying,
    BandMap = kWindowBandMap,
    Network = kWindowNetwork,
    Rate = kWindowRate,
    Popup,
};

// The assistant window of a number 0..10, and the number of an assistant window
// (nothing for the pop-up notice).
std::optional<Window> windowOfNumber(int number);
std::optional<int> numberOfWindow(Window window);

// A control named as the target of an event: the console's fields and the
// input of the windows that Alt+K, Alt+Z and Alt+B reach.
enum class Control {
    None,            // the window's default
    Callsign,
    ReceivedRst,
    ReceivedNumber,
    Operator,
    Memo,
    SentRst,
    KeyingInput,     // the keying board's text field
    NetworkInput,    // the chat line of window 9
    BandMapList,     // the band map's list
};

// Help page of a window ("manual/...").
std::string_view helpPageOf(Window window);

struct WindowState {
    bool visible = false;
    // The control that should have the focus when the window is active.
    Control focusControl = Control::None;
    std::optional<WindowGeometry> geometry;
};

} // namespace hanto
