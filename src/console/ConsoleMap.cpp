/*
 * Parses a map file into record 0 (the first line's point), named area blocks with centre points,
 * and an outline of points, then serves that data to a view. load reads the whole file under a
 * size cap and hands the bytes to parse. parse clears the map on any failure, so the map is either
 * complete or empty. parse also finds the extent maxX and maxY. polylines, applyWorked, fillPoints
 * and scale all read the areas and extent that parse left, so they only mean something after a
 * successful parse.
 */
#include "console/ConsoleMap.h"

#include "platform/Host.h"
#include "text/Cp932.h"

#include <algorithm>
#include <cstdint>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

namespace hanto {
namespace {

constexpr const char* kCannotOpen = "ファイルを開けません.";
constexpr const char* kTooLarge = "ファイルが大きすぎ. たぶんデータファイルじゃないです.";
constexpr const char* kException = "データファイル読み込み中に例外が発生しました．";

// Splits the bytes into lines, dropping the CR of CR LF ends.
std::vector<std::string_view> splitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        // A last line with no newline is pushed before this break. A trailing newline empties the
        // bytes instead, so no empty final line is added.
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view trimmed(std::string_view s)
{
    // An empty or all-blank view gives an empty view, so callers can test emptiness after
    // trimming.
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos)
        return {};
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Reads an optionally signed decimal at the front of `s` after blanks; moves
// `s` past it.
bool readInt(std::string_view& s, int& value)
{
    s = trimmed(s);
    // from_chars accepts a leading minus but not a plus, so the plus is dropped here.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // This fails on no digits or on a value beyond int. `s` keeps its trimming but no digits are
    // consumed.
    if (ec != std::errc())
        return false;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return true;
}

// "%d %d" or "%d , %d".
std::optional<MapPoint> readPoint(std::string_view line, bool comma)
{
    // Anything after the second number is ignored, e.g. "12 , 34 x" with comma set gives (12, 34).
    // Without the comma, "12 34" reads the same.
    MapPoint p;
    if (!readInt(line, p.x))
        return std::nullopt;
    line = trimmed(line);
    if (comma) {
        if (line.empty() || line.front() != ',')
            return std::nullopt;
        line.remove_prefix(1);
    }
    if (!readInt(line, p.y))
        return std::nullopt;
    return p;
}

MapArea areaFromNameLine(std::string_view line)
{
    MapArea a;
    // A line with no ';' is a bare name and keeps number -1. "12;ABC" gives number 12 and name
    // "ABC".
    std::size_t semi = line.find(';');
    if (semi == std::string_view::npos) {
        a.name = line;
        return a;
    }
    std::string_view head = line.substr(0, semi);
    std::size_t digits = 0;
    // Digits count only from the very start, so " 12;x" or "ab;x" keeps -1.
    while (digits < head.size() && head[digits] >= '0' && head[digits] <= '9')
        ++digits;
    int number = -1;
    // Up to nine digits always fit an int, so from_chars cannot overflow here. Longer digit runs
    // also keep -1.
    if (digits > 0 && digits <= 9)
        std::from_chars(head.data(), head.data() + digits, number);
    a.number = number;
    a.name = line.substr(semi + 1);
    return a;
}

} // namespace

void ConsoleMap::clear()
{
    // This is the empty state that parse and load start from and that every failure returns to.
    areas.clear();
    outline.clear();
    maxX = maxY = 0;
}

std::optional<std::string> ConsoleMap::parse(std::string_view bytes)
{
    clear();
    auto lines = splitLines(bytes);
    std::size_t at = 0;
    // Every failure goes through this lambda, so a half-read file never leaves areas or outline
    // partly filled.
    auto fail = [this](const char* message) {
        clear();
        return std::optional<std::string>(message);
    };
    while (at < lines.size() && trimmed(lines[at]).empty())
        ++at;
    // Empty or all-blank input has no first point and fails.
    if (at >= lines.size())
        return fail(kException);
    auto first = readPoint(lines[at++], false);
    if (!first)
        return fail(kException);
    // Record 0 holds the first line's numbers as its centre. It is never worked, and the later
    // loops start at index 1 to leave it alone.
    areas.push_back(MapArea{false, {}, *first, std::nullopt, -1});

    // Area blocks up to "END". Blocks beyond the table's 69 areas are read and
    // dropped so the file's outline still loads.
    for (;;) {
        while (at < lines.size() && trimmed(lines[at]).empty())
            ++at;
        if (at >= lines.size())
            return fail(kException);
        std::string_view nameLine = lines[at++];
        if (trimmed(nameLine) == "END")
            break;
        MapArea area = areaFromNameLine(nameLine);
        int count = 0;
        // A name line at the end of the input leaves an empty count line, which fails readInt.
        std::string_view countLine = at < lines.size() ? lines[at++] : std::string_view();
        if (!readInt(countLine, count) || count < 1)
            return fail(kException);
        for (int i = 0; i < count; ++i) {
            if (at >= lines.size())
                return fail(kException);
            auto p = readPoint(lines[at++], true);
            if (!p)
                return fail(kException);
            // Each point but the last overwrites extraCentre, and the last becomes the main
            // centre. E.g. count 3 with points A, B, C gives extraCentre B and centre C.
            if (i + 1 < count)
                area.extraCentre = *p;
            else
                area.centre = *p;
        }
        if (areas.size() < kAreaRecords)
            areas.push_back(std::move(area));
    }

    // After END, every non-blank line is an outline point, with blank lines skipped anywhere.
    for (; at < lines.size(); ++at) {
        if (trimmed(lines[at]).empty())
            continue;
        auto p = readPoint(lines[at], false);
        if (!p)
            return fail(kException);
        // The outline spans 0..maxX by 0..maxY; a point left of or above
        // the origin is no map this program can draw.
        if (p->x < 0 || p->y < 0)
            return fail(kException);
        outline.push_back(*p);
        // The extent starts at 0 from clear, so it never goes negative.
        maxX = std::max(maxX, p->x);
        maxY = std::max(maxY, p->y);
    }
    // A centre outside the outline's extent cannot be filled from: the area
    // stays uncoloured rather than flooding the drawing from somewhere off it.
    auto inside = [this](const MapPoint& p) {
        return p.x >= 0 && p.y >= 0 && p.x <= maxX && p.y <= maxY;
    };
    for (std::size_t i = 1; i < areas.size(); ++i) {
        MapArea& a = areas[i];
        // The reset centre has x 0, which fillPoints skips.
        if (!inside(a.centre))
            a.centre = {};
        if (a.extraCentre && !inside(*a.extraCentre))
            a.extraCentre.reset();
    }
    return std::nullopt;
}

std::optional<std::string> ConsoleMap::load(const std::filesystem::path& file)
{
    clear();
    auto report = [&file](const char* message) {
        return std::optional<std::string>(std::string(message) + " 処理を中止します.\n" +
                                          file.string());
    };
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // Passing ec makes is_directory report errors through it rather than throw. A directory gets
    // the same message as a file that will not open.
    if (!in || std::filesystem::is_directory(file, ec))
        return report(kCannotOpen);
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg gives -1 when the position cannot be read.
    if (size < 0)
        return report(kException);
    // The cap is checked before allocating the string that holds the whole file.
    if (static_cast<std::uint64_t>(size) > kMaxFileBytes)
        return report(kTooLarge);
    in.seekg(0);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), size))
        return report(kException);
    if (auto problem = parse(bytes))
        return std::optional<std::string>(*problem + " 処理を中止します.\n" + file.string());
    return std::nullopt;
}

bool ConsoleMap::load(const std::filesystem::path& file, Host& host)
{
    if (auto error = load(file)) {
        host.messageBox(*error, Buttons::Ok, Icon::Error);
        return false;
    }
    return true;
}

std::vector<std::vector<MapPoint>> ConsoleMap::polylines() const
{
    std::vector<std::vector<MapPoint>> out;
    std::vector<MapPoint> current;
    for (const MapPoint& p : outline) {
        // A (0, 0) point ends the current polyline and is not drawn. Leading, trailing or repeated
        // separators add no empty polylines. E.g. (1,1) (2,2) (0,0) (0,0) (3,3) gives two
        // polylines.
        if (p.x == 0 && p.y == 0) {
            if (!current.empty())
                out.push_back(std::move(current));
            current.clear();
            continue;
        }
        current.push_back(p);
    }
    if (!current.empty())
        out.push_back(std::move(current));
    return out;
}

void ConsoleMap::applyWorked(const std::array<bool, kWorkedFlags>& worked)
{
    for (std::size_t i = 1; i < areas.size(); ++i) {
        int n = areas[i].number;
        // The area number indexes the flags directly. -1 and numbers of 120 or more are skipped.
        if (n >= 0 && n < kWorkedFlags)
            areas[i].worked = worked[static_cast<std::size_t>(n)];
    }
}

std::vector<MapPoint> ConsoleMap::fillPoints() const
{
    std::vector<MapPoint> out;
    for (std::size_t i = 1; i < areas.size(); ++i) {
        const MapArea& a = areas[i];
        // A main centre x of 0 means no usable centre. This includes centres reset by parse, and
        // the extra centre is dropped with it.
        if (!a.worked || a.centre.x == 0)
            continue;
        out.push_back(a.centre);
        if (a.extraCentre)
            out.push_back(*a.extraCentre);
    }
    return out;
}

MapPoint ConsoleMap::scale(MapPoint p, int width, int height) const
{
    // A map with no extent would divide by zero, so every point maps to (0, 0).
    if (maxX <= 0 || maxY <= 0)
        return {};
    // Points are within the extent after loading; the clamp keeps the
    // conversion defined for any point a caller may pass.
    auto s = [](int size, int v, int max) {
        // Each coordinate becomes size * v / max, rounded half up. E.g. width 400, x 50, maxX 200
        // gives floor(100 + 0.5) = 100.
        const double scaled = std::floor(static_cast<double>(size) * v / max + 0.5);
        return static_cast<int>(std::clamp(scaled, -1e9, 1e9));
    };
    return {s(width, p.x, maxX), s(height, p.y, maxY)};
}

} // namespace hanto
