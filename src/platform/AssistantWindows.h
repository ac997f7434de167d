#pragma once
// The assistant windows around the log: their numbers, titles, commands,
// settings keys, dialog ids and help pages, and the state the main frame keeps
// for each (they are created once and only hidden when closed).
#include "platform/WindowGeometry.h"

#include <array>
#include <optional>
#include <string_view>

namespace hanto {

struct AssistantWindowInfo {
    int number;
    const char* title;       // UTF-8
    int commandId;
    const char* settingsKey; // under "Window"
    int dialogId;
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

// The number of the window with this dialog id; nothing for an unknown id.
std::optional<int> windowNumberOfDialog(int dialogId);
// Help page of a dialog id ("manual/..."); the pop-up notice has one too.
std::optional<std::string_view> helpPageOfDialog(int dialogId);

struct WindowState {
    bool visible = false;
    // The control that should have the focus when the window is active (0: the
    // window's default).
    int focusControl = 0;
    std::optional<WindowGeometry> geometry;
};

} // namespace hanto
