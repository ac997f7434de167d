#pragma once
// The console's outline map "dat/map.dat": areas (each tied to a multiplier
// number, with centre points to colour from) and the outline polylines. Only the
// data side lives here; the view draws it.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

class Host;

struct MapPoint {
    int x = 0;
    int y = 0;
    bool operator==(const MapPoint&) const = default;
};

struct MapArea {
    bool worked = false;
    std::string name;                      // CP932
    MapPoint centre;                       // the main centre point
    std::optional<MapPoint> extraCentre;   // the last additional centre point
    int number = -1;                       // multiplier number; -1: never coloured
};

class ConsoleMap {
public:
    static constexpr std::size_t kMaxFileBytes = 1048576;
    static constexpr std::size_t kAreaRecords = 70;   // record 0 and areas 1..69
    static constexpr int kWorkedFlags = 120;          // multiplier numbers 0..119

    // Record 0 holds the two numbers of the first line; areas follow in file order.
    std::vector<MapArea> areas;
    std::vector<MapPoint> outline;   // (0, 0) separates polylines
    int maxX = 0;
    int maxY = 0;

    // Reads the file; on failure the map is left empty and the error box text
    // ("%s 処理を中止します.\n%s") is shown through the host. True on success.
    bool load(const std::filesystem::path& file, Host& host);
    // The same without a host: the error box text on failure.
    std::optional<std::string> load(const std::filesystem::path& file);
    // Parses the bytes of a map file; the problem's message on failure.
    std::optional<std::string> parse(std::string_view bytes);
    void clear();

    bool hasOutline() const { return !outline.empty() && maxX > 0 && maxY > 0; }
    std::vector<std::vector<MapPoint>> polylines() const;

    // Takes the worked flags of the current band; areas without a usable
    // number keep theirs.
    void applyWorked(const std::array<bool, kWorkedFlags>& worked);
    // Points to flood-fill from: main and additional centres of worked areas
    // whose main centre x is not 0.
    std::vector<MapPoint> fillPoints() const;
    // A map point in a client area of width x height.
    MapPoint scale(MapPoint p, int width, int height) const;
};

} // namespace hanto
