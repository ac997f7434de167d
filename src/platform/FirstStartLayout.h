#pragma once
// Where the windows go when the program starts with no stored placement: the
// log list and the console share the left of the screen, the console below the
// log with room for its fields and map; windows 1-6 tile the right side; the
// keying board, band map and network window start hidden (they need a keyer,
// a radio or a network first), and so does the rate window, which opens over
// the lower right when asked for. Nothing overlaps the console.
#include "platform/AssistantWindows.h"
#include "platform/WindowGeometry.h"

#include <array>

namespace hanto {

struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// What the window manager adds around a window's client area.
struct FrameMargins {
    int top = 28;
    int side = 2;
};

struct FirstStartLayout {
    WindowGeometry main;   // visible = 1 (normal show state)
    std::array<WindowGeometry, kAssistantWindowCount> windows;
};

// Client rectangles ("left, top, right, bottom") for the screen's free area.
FirstStartLayout firstStartLayout(const ScreenArea& screen, const FrameMargins& frame = {});

// True when two rectangles share any pixel, frames included.
bool framesOverlap(const WindowGeometry& a, const WindowGeometry& b, const FrameMargins& frame = {});

} // namespace hanto
