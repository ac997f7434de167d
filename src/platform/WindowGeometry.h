#pragma once
// Window positions under section "Window": "left,top,right,bottom,visible".
#include <optional>
#include <string>
#include <string_view>

namespace hanto {

class Settings;

struct WindowGeometry {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int visible = 0;   // for the main window: its show state

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    std::string format() const;
    // All five numbers or nothing; a partial value leaves the window where it is.
    static std::optional<WindowGeometry> parse(std::string_view text);
};

// Reads the window's key with the current rectangle (visibility 0) as default.
std::optional<WindowGeometry> restoreWindowGeometry(const Settings& settings, std::string_view key,
                                                    const WindowGeometry& current);
void saveWindowGeometry(Settings& settings, std::string_view key, const WindowGeometry& geometry);

} // namespace hanto
