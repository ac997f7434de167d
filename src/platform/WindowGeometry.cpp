/*
 * Converts a window rectangle and its show state to and from five comma-separated integers. It
 * also reads and writes that text under the WindowPlacement key for the named window.
 */
#include "platform/WindowGeometry.h"

#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <cstdio>

namespace hanto {

std::string WindowGeometry::format() const
{
    char buf[80];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d", left, top, right, bottom, visible);
    return buf;
}

std::optional<WindowGeometry> WindowGeometry::parse(std::string_view text)
{
    std::string s(text);
    WindowGeometry g;
    // All five fields must convert; "10,20,30" gives 3 and so no geometry.
    if (std::sscanf(s.c_str(), "%d,%d,%d,%d,%d", &g.left, &g.top, &g.right, &g.bottom,
                    &g.visible) != 5)
        return std::nullopt;
    return g;
}

std::optional<WindowGeometry> restoreWindowGeometry(const Settings& settings, std::string_view key,
                                                    const WindowGeometry& current)
{
    // A window with nothing stored gets back its current rectangle with visible 0.
    WindowGeometry fallback = current;
    fallback.visible = 0;
    return WindowGeometry::parse(readText(settings, keys::WindowPlacement.key(key), fallback.format()));
}

void saveWindowGeometry(Settings& settings, std::string_view key, const WindowGeometry& geometry)
{
    write(settings, keys::WindowPlacement.key(key), geometry.format());
}

} // namespace hanto
