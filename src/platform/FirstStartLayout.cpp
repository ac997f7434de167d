#include "platform/FirstStartLayout.h"

#include <algorithm>

namespace hanto {
namespace {

// A client rectangle whose frame fills the cell (x, y, w, h) of the screen.
WindowGeometry inCell(int x, int y, int w, int h, const FrameMargins& frame, int visible)
{
    WindowGeometry g;
    g.left = x + frame.side;
    g.top = y + frame.top;
    g.right = x + w - frame.side;
    g.bottom = y + h - frame.side;
    g.visible = visible;
    return g;
}

} // namespace

FirstStartLayout firstStartLayout(const ScreenArea& screen, const FrameMargins& frame)
{
    FirstStartLayout layout;
    const int gap = 2;
    // The left column takes a little more than half: the log's nineteen columns
    // and the console's fields want the width; the windows on the right are lists.
    const int leftWidth = std::clamp(screen.width * 58 / 100, 600, 1100);
    const int rightWidth = screen.width - leftWidth - gap;
    const int logHeight = screen.height * 52 / 100;
    const int consoleHeight = screen.height - logHeight - gap;

    layout.main = inCell(screen.left, screen.top, leftWidth, logHeight, frame, 1);
    auto& w = layout.windows;
    w[kWindowConsole] = inCell(screen.left, screen.top + logHeight + gap, leftWidth, consoleHeight, frame, 1);

    // Windows 1-6 in two columns of three rows on the right.
    const int columnWidth = (rightWidth - gap) / 2;
    const int rowHeight = (screen.height - 2 * gap) / 3;
    const int rightLeft = screen.left + leftWidth + gap;
    for (int n = kWindowScore; n <= kWindowCheckMulti; ++n) {
        const int column = (n - 1) / 3;
        const int row = (n - 1) % 3;
        w[static_cast<std::size_t>(n)] = inCell(rightLeft + column * (columnWidth + gap),
                                                screen.top + row * (rowHeight + gap), columnWidth,
                                                rowHeight, frame, 1);
    }
    // Hidden ones open over the right column when first asked for.
    for (int n = kWindowKeying; n <= kWindowNetwork; ++n)
        w[static_cast<std::size_t>(n)] =
            inCell(rightLeft + (n - kWindowKeying) * 24, screen.top + (n - kWindowKeying) * 24,
                   std::max(columnWidth, 320), std::max(rowHeight * 3 / 2, 300), frame, 0);
    // The rate window's chart wants the width of both columns.
    w[kWindowRate] = inCell(rightLeft, screen.top + rowHeight + gap, rightWidth,
                            2 * rowHeight + gap, frame, 0);
    return layout;
}

bool framesOverlap(const WindowGeometry& a, const WindowGeometry& b, const FrameMargins& frame)
{
    auto outer = [&](const WindowGeometry& g) {
        return std::array<int, 4>{g.left - frame.side, g.top - frame.top, g.right + frame.side,
                                  g.bottom + frame.side};
    };
    auto [al, at, ar, ab] = outer(a);
    auto [bl, bt, br, bb] = outer(b);
    return al < br && bl < ar && at < bb && bt < ab;
}

} // namespace hanto
