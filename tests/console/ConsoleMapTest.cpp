// The map.dat reader: areas, outline, limits and messages; and the operator list.
#include "FakeHost.h"
#include "TempDir.h"

#include "console/ConsoleMap.h"
#include "console/OperatorList.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <utility>

namespace hanto::test {
namespace {

// The first line is the centre of area 0. Each record after it is a name line ("number;name", or a
// bare name), a point count and that many points. END closes the records and outline points
// follow, where 0 0 splits polylines: here 10 10 / 200 10 / 200 100 and 50 50 / 60 60.
constexpr const char* kSmallMap =
    "100 100\r\n"
    "13;Saitama\r\n"
    "1\r\n"
    "120 , 80\r\n"
    "Sea\r\n"
    "3\r\n"
    "5 , 6\r\n"
    "7 , 8\r\n"
    "30 , 40\r\n"
    "END\r\n"
    "10 10\r\n200 10\r\n200 100\r\n0 0\r\n50 50\r\n60 60\r\n\r\n";

TEST(ConsoleMap, AreasAndOutline)
{
    ConsoleMap map;
    ASSERT_EQ(map.parse(kSmallMap), std::nullopt);
    ASSERT_EQ(map.areas.size(), 3u);
    EXPECT_EQ(map.areas[0].centre, (MapPoint{100, 100}));
    EXPECT_EQ(map.areas[1].number, 13);
    EXPECT_EQ(map.areas[1].name, "Saitama");
    EXPECT_EQ(map.areas[1].centre, (MapPoint{120, 80}));
    EXPECT_FALSE(map.areas[1].extraCentre);
    // Without ";" the area is never coloured; of its extra centres the last is kept.
    EXPECT_EQ(map.areas[2].number, -1);
    EXPECT_EQ(map.areas[2].centre, (MapPoint{30, 40}));
    EXPECT_EQ(map.areas[2].extraCentre, (MapPoint{7, 8}));
    EXPECT_EQ(map.maxX, 200);
    EXPECT_EQ(map.maxY, 100);
    auto lines = map.polylines();
    ASSERT_EQ(lines.size(), 2u);   // 0 0 separates two polylines
    EXPECT_EQ(lines[0].size(), 3u);
    EXPECT_EQ(lines[1].size(), 2u);
    // Each axis scales by the drawing size over the outline's extent: 200 × 400/200 = 400 and 100
    // × 300/100 = 300.
    EXPECT_EQ(map.scale({200, 100}, 400, 300), (MapPoint{400, 300}));
    EXPECT_EQ(map.scale({1, 1}, 100, 50), (MapPoint{1, 1}));   // 0.5 and 0.5 round up
}

// The worked flags are indexed by area number, so flag 13 marks Saitama and its centre becomes the
// one fill point. The "Sea" area, numbered -1, is never filled.
TEST(ConsoleMap, WorkedAreasAreFilledFromTheirCentres)
{
    ConsoleMap map;
    ASSERT_EQ(map.parse(kSmallMap), std::nullopt);
    std::array<bool, ConsoleMap::kWorkedFlags> worked{};
    worked[13] = true;
    map.applyWorked(worked);
    EXPECT_TRUE(map.areas[1].worked);
    EXPECT_EQ(map.fillPoints(), (std::vector<MapPoint>{{120, 80}}));
    // Applying the flags again clears the earlier mark, so worked is recomputed each time and
    // never accumulates.
    worked[13] = false;
    map.applyWorked(worked);
    EXPECT_TRUE(map.fillPoints().empty());
}

TEST(ConsoleMap, PointsBeyondTheOutlinesExtentAreNotUsed)
{
    // Centres far outside the 200 x 100 outline: the scaling would overflow an
    // int, and a fill from there would flood the drawing.
    ConsoleMap map;
    ASSERT_EQ(map.parse("0 0\r\n13;Far\r\n2\r\n-2000000000 , 5\r\n2000000000 , 2000000000\r\n"
                        "14;Near\r\n1\r\n20 , 30\r\nEND\r\n10 10\r\n200 100\r\n"),
              std::nullopt);
    // Both points of "Far" lie outside the 200 x 100 outline, so neither is taken: the centre
    // keeps its zero value and no extra centre is set.
    EXPECT_EQ(map.areas[1].centre, (MapPoint{0, 0}));
    EXPECT_FALSE(map.areas[1].extraCentre);
    EXPECT_EQ(map.areas[2].centre, (MapPoint{20, 30}));
    std::array<bool, ConsoleMap::kWorkedFlags> worked{};
    worked[13] = worked[14] = true;
    map.applyWorked(worked);
    EXPECT_EQ(map.fillPoints(), (std::vector<MapPoint>{{20, 30}}));
    for (const MapPoint& p : map.fillPoints()) {
        MapPoint s = map.scale(p, 400, 300);
        EXPECT_TRUE(s.x >= 0 && s.x <= 400 && s.y >= 0 && s.y <= 300);
    }
    // The scaling stays defined for any point it is given.
    MapPoint extreme = map.scale({2147483647, -2147483647}, 32767, 32767);
    EXPECT_EQ(extreme.x, 1000000000);
    EXPECT_EQ(extreme.y, -1000000000);

    // An outline point left of or above the origin makes the file unreadable.
    EXPECT_NE(map.parse("0 0\r\nEND\r\n10 10\r\n-5 20\r\n"), std::nullopt);
    EXPECT_FALSE(map.hasOutline());
}

// The overload taking a host reports the failure as a host message. The one without it returns the
// error text.
TEST(ConsoleMap, FilesThatAreRefused)
{
    TempDir dir;
    FakeHost host;
    ConsoleMap map;
    EXPECT_FALSE(map.load(dir / "missing.dat", host));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "ファイルを開けません. 処理を中止します.\n" + (dir / "missing.dat").string());

    // Two MiB of '1' is refused before parsing, and the map is left without an outline.
    auto big = dir.write("big.dat", std::string(2 * 1048576, '1'));
    auto error = map.load(big);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "ファイルが大きすぎ. たぶんデータファイルじゃないです. 処理を中止します.\n" +
                          big.string());
    EXPECT_FALSE(map.hasOutline());

    // "many" is not a point count, so parsing throws. The error carries that prefix and the areas
    // are emptied.
    auto broken = dir.write("broken.dat", "1 1\r\nArea\r\nmany\r\n");
    error = map.load(broken);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with("データファイル読み込み中に例外が発生しました．"));
    EXPECT_TRUE(map.areas.empty());

    // A file without END also yields an error.
    auto noEnd = dir.write("noend.dat", "1 1\r\n1;A\r\n1\r\n2 , 2\r\n");
    EXPECT_TRUE(map.load(noEnd));
}

// 80 records plus area 0 overflow the table. The extra records are dropped, yet the outline after
// END is still read.
TEST(ConsoleMap, AreasBeyondTheTableAreDropped)
{
    std::string text = "1 1\n";
    for (int i = 0; i < 80; ++i)
        text += std::to_string(i) + ";A\n1\n" + std::to_string(i + 1) + " , 1\n";
    text += "END\n1 1\n90 90\n";
    ConsoleMap map;
    ASSERT_EQ(map.parse(text), std::nullopt);
    EXPECT_EQ(map.areas.size(), ConsoleMap::kAreaRecords);
    EXPECT_TRUE(map.hasOutline());
    // Numbers outside the flags are never looked up.
    map.areas[5].number = 500;
    std::array<bool, ConsoleMap::kWorkedFlags> worked{};
    worked.fill(true);
    map.applyWorked(worked);
    EXPECT_FALSE(map.areas[5].worked);
}

TEST(ConsoleMap, AnyBytesAreReadWithoutHarm)
{
    // A fixed seed makes the 2000 random inputs repeat on every run. The alphabet mixes digits,
    // separators, the letters of END and high bytes.
    std::mt19937 random(5);
    const std::string alphabet = "0123456789 ,;-\r\nEND\x81\xff";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int n = static_cast<int>(random() % 200); n > 0; --n)
            text += alphabet[random() % alphabet.size()];
        ConsoleMap map;
        auto error = map.parse(text);
        // Each input either fails or keeps no more areas than the table holds, and no polyline
        // comes out empty.
        EXPECT_TRUE(error || map.areas.size() <= ConsoleMap::kAreaRecords);
        for (const auto& line : map.polylines())
            EXPECT_FALSE(line.empty());
    }
}

TEST(ConsoleMap, ShippedMapCoversTheAllJaMultipliers)
{
    ConsoleMap map;
    ASSERT_EQ(map.load(std::filesystem::path(HANTO_SOURCE_DIR) / "dat" / "map.dat"), std::nullopt);
    // The first record, Hokkaido's 14 districts 101-114 and the 46 prefectures 02-47.
    EXPECT_EQ(map.areas.size(), 61u);
    EXPECT_TRUE(map.hasOutline());
    std::array<bool, ConsoleMap::kWorkedFlags> worked{};
    // Flag 48 is set too, but no area carries that number, so it adds no fill point.
    worked[10] = worked[101] = worked[114] = worked[48] = true;
    map.applyWorked(worked);
    // Tokyo, Soya and Oshima; Ogasawara has no area of its own.
    std::set<std::pair<int, int>> expected;
    for (const auto& a : map.areas)
        if (a.number == 10 || a.number == 101 || a.number == 114)
            expected.insert({a.centre.x, a.centre.y});
    ASSERT_EQ(expected.size(), 3u);
    std::set<std::pair<int, int>> filled;
    for (const MapPoint& p : map.fillPoints())
        filled.insert({p.x, p.y});
    EXPECT_EQ(filled, expected);
    // Every centre lies inside some ring of the outline (an odd number of crossings).
    auto lines = map.polylines();
    // Index 0 is the first record's point, not an area, so it is skipped.
    for (std::size_t i = 1; i < map.areas.size(); ++i) {
        const MapPoint c = map.areas[i].centre;
        bool insideAny = false;
        for (const auto& ring : lines) {
            bool in = false;
            // The even–odd test: j trails k around the ring, so each pass checks the edge from
            // ring[j] to ring[k], wrapping from the last point to the first.
            for (std::size_t k = 0, j = ring.size() - 1; k < ring.size(); j = k++) {
                const MapPoint a = ring[k], b = ring[j];
                // The edge counts only if it straddles the horizontal line through the centre and
                // crosses it to the centre's right.
                if ((a.y > c.y) != (b.y > c.y) &&
                    c.x < a.x + static_cast<double>(c.y - a.y) * (b.x - a.x) / (b.y - a.y))
                    in = !in;
            }
            insideAny = insideAny || in;
        }
        EXPECT_TRUE(insideAny) << map.areas[i].number;
    }
}

TEST(OperatorList, NamesAndPowerLetters)
{
    // Lines starting with ';' and blank lines are skipped. Each entry gives a name, a default
    // power letter and optionally one letter per band: H is 3, M is 2 and L is 1.
    auto list = parseOperatorList("; comment\r\n\r\nOP1 M\r\nOP2 H HHHHHHHHHMMMLLLL\r\nOP3\r\n"
                                  "OP4 L LONG\r\n");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, "OP1");
    EXPECT_EQ(list[0].powerOnBand(5), 2);
    EXPECT_EQ(list[1].powerOnBand(0), 3);
    // In OP2's sixteen letters, bands 0–8 are H, 9–11 are M and 12–15 are L, so band 9 gives M and
    // band 15 gives L.
    EXPECT_EQ(list[1].powerOnBand(9), 2);
    EXPECT_EQ(list[1].powerOnBand(15), 1);
    EXPECT_EQ(list[2].powerOnBand(3), 3);   // no letter: H
    EXPECT_EQ(list[3].powerOnBand(3), 1);   // a power text of another length: the default letter
    // A 40-character name is cut to 31 characters.
    EXPECT_EQ(parseOperatorList(std::string(40, 'X') + " P\n")[0].name.size(), 31u);
}

} // namespace
} // namespace hanto::test
