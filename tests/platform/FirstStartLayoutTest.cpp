// The first start puts every window on the screen and none over the console.
#include "platform/FirstStartLayout.h"

#include <gtest/gtest.h>

using namespace hanto;

TEST(FirstStartLayout, NothingCoversTheConsoleOnCommonScreens)
{
    const ScreenArea screens[] = {
        {0, 0, 1366, 740},   // 1366x768 with a panel
        {0, 0, 1366, 768},
        {0, 27, 1920, 1053},
        {1920, 0, 2560, 1400},   // a second monitor
    };
    for (const auto& s : screens) {
        FirstStartLayout layout = firstStartLayout(s);
        const WindowGeometry& console = layout.windows[kWindowConsole];
        EXPECT_EQ(console.visible, 1);
        EXPECT_FALSE(framesOverlap(layout.main, console)) << s.width;
        std::vector<WindowGeometry> shown{layout.main};
        for (int n = 0; n < kAssistantWindowCount; ++n) {
            const auto& g = layout.windows[static_cast<std::size_t>(n)];
            EXPECT_EQ(g.visible, n <= kWindowCheckMulti ? 1 : 0) << n;
            // Inside the screen, frame and all.
            EXPECT_GE(g.left - 2, s.left);
            EXPECT_GE(g.top - 28, s.top);
            EXPECT_LE(g.right + 2, s.left + s.width);
            EXPECT_LE(g.bottom + 2, s.top + s.height);
            EXPECT_GE(g.width(), 240) << n;
            EXPECT_GE(g.height(), 160) << n;
            if (g.visible)
                shown.push_back(g);
        }
        // The log list, the console and windows 1-6 are all in full view.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(framesOverlap(shown[i], shown[j])) << s.width << ": " << i << " " << j;
        // The console has room for its fields and a readable map.
        EXPECT_GE(console.width(), 600);
        EXPECT_GE(console.height(), 300);
    }
}
