// The shipped prefecture map: every multiplier area is colourable, colouring
// stays inside its prefecture, and an outline pixel never becomes a seed.
#include "ConsoleMapView.h"
#include "console/ConsoleMap.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <vector>

using namespace hanto;
using hanto::ui::renderConsoleMap;

namespace {

// load returns nullopt on success, so any error text fails the test; the map is returned either
// way.
ConsoleMap shippedMap()
{
    ConsoleMap map;
    EXPECT_EQ(map.load(HANTO_SOURCE_DIR "/dat/map.dat"), std::nullopt);
    return map;
}

// Counts only pixels exactly equal to colour, so shades close to the worked fill are not counted.
int countColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// The worked-area fill the renderer is expected to use, matched exactly by countColour.
const QRgb kWorked = qRgb(255, 127, 127);

// The ALL JA areas on the map: the prefectures 02-47 and Hokkaido's districts 101-114.
std::vector<int> allJaAreas()
{
    // 46 prefectures plus 14 districts give 60 multiplier numbers.
    std::vector<int> numbers;
    for (int n = 2; n <= 47; ++n)
        numbers.push_back(n);
    for (int n = 101; n <= 114; ++n)
        numbers.push_back(n);
    return numbers;
}

} // namespace

TEST(ConsoleMapRender, ShippedMapHasEveryPrefectureAndHokkaidoDistrictOfAllJa)
{
    ConsoleMap map = shippedMap();
    std::set<int> numbers;
    // The loop starts at index 1, so areas[0] is not counted as a multiplier area.
    for (std::size_t i = 1; i < map.areas.size(); ++i)
        numbers.insert(map.areas[i].number);
    for (int n : allJaAreas())
        EXPECT_TRUE(numbers.count(n)) << "no area for multiplier " << n;
    // The outline point count must be between 1000 and 8000 exclusive.
    EXPECT_GT(map.outline.size(), 1000u);
    EXPECT_LT(map.outline.size(), 8000u);
}

TEST(ConsoleMapRender, EachPrefectureColoursOnlyItselfAtConsoleSizes)
{
    ConsoleMap map = shippedMap();
    for (QSize size : {QSize(420, 300), QSize(300, 200), QSize(800, 500)}) {
        std::array<bool, ConsoleMap::kWorkedFlags> worked{};
        map.applyWorked(worked);
        const int none = countColour(renderConsoleMap(map, size), kWorked);
        EXPECT_EQ(none, 0);
        int total = 0;
        for (int n : allJaAreas()) {
            // worked is cleared on each pass, so exactly one area is coloured per render.
            worked = {};
            worked[static_cast<std::size_t>(n)] = true;
            map.applyWorked(worked);
            int one = countColour(renderConsoleMap(map, size), kWorked);
            // Never the sea or the whole outline: a prefecture is a small part of the picture.
            EXPECT_LT(one, size.width() * size.height() / 12) << "multiplier " << n << " at " << size.width();
            total += one;
        }
        worked.fill(true);
        map.applyWorked(worked);
        int all = countColour(renderConsoleMap(map, size), kWorked);
        // If the single-area counts add up to the all-worked count, no two areas share a filled
        // pixel.
        EXPECT_EQ(all, total) << "areas overlap or leak at " << size.width();
        // At 420x300 the worked fill must exceed 126000 / 60 = 2100 pixels.
        EXPECT_GT(all, size.width() * size.height() / 60);
        // Setting HANTO_MAP_PNG writes each size's picture to <value>-<width>.png for inspection.
        if (const char* dump = std::getenv("HANTO_MAP_PNG"))
            renderConsoleMap(map, size).save(QString("%1-%2.png").arg(dump).arg(size.width()));
    }
}

TEST(ConsoleMapRender, ASeedOnTheOutlineLeavesTheAreaWhite)
{
    ConsoleMap map;
    // A 10x10 map with one area, number 2, drawn as a square outline. Its seed 1,1 is the
    // outline's first corner, so the seed lies on the outline and nothing may be filled.
    ASSERT_EQ(map.parse("10 10\r\n2;A\r\n1\r\n1 , 1\r\nEND\r\n1 1\r\n9 1\r\n9 9\r\n1 9\r\n1 1\r\n"),
              std::nullopt);
    std::array<bool, ConsoleMap::kWorkedFlags> worked{};
    worked[2] = true;
    map.applyWorked(worked);
    QImage image = renderConsoleMap(map, QSize(40, 40));
    EXPECT_EQ(countColour(image, kWorked), 0);
}

TEST(ConsoleMapRender, SmallPrefecturesColourInAShortWideConsole)
{
    ConsoleMap map = shippedMap();
    // 780x185 is much wider than it is tall, which leaves little room for small prefectures.
    for (int n : {10, 20, 25, 36}) {   // Tokyo, Aichi, Osaka, Kagawa
        std::array<bool, ConsoleMap::kWorkedFlags> worked{};
        worked[static_cast<std::size_t>(n)] = true;
        map.applyWorked(worked);
        EXPECT_GT(countColour(renderConsoleMap(map, QSize(780, 185)), kWorked), 0) << n;
    }
}
