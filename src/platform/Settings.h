#pragma once
// The settings file "Hanto.ini": sections of keys with integer or text values.
// Values are CP932 bytes, as the file holds them. Names match case-insensitively;
// keys and lines the program does not know are kept when the file is written.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

class Settings {
public:
    Settings() = default;
    explicit Settings(std::filesystem::path file);

    // Points the store at a file and reads it (a missing file is an empty store).
    void open(std::filesystem::path file);
    const std::filesystem::path& path() const { return path_; }

    // A missing key gives the caller's default. An integer reads like the C
    // library's decimal conversion: leading digits, anything else 0.
    std::string getString(std::string_view section, std::string_view key,
                          std::string_view defaultValue = {}) const;
    int getInt(std::string_view section, std::string_view key, int defaultValue) const;
    bool hasKey(std::string_view section, std::string_view key) const;

    // Writing creates the section and key, and the file follows at once unless a
    // Batch is open.
    void setString(std::string_view section, std::string_view key, std::string_view value);
    void setInt(std::string_view section, std::string_view key, int value);

    // Holds the file writes back until the outermost Batch ends.
    class Batch {
    public:
        explicit Batch(Settings& settings);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Settings& settings_;
    };

    // Writes the file now; false when it could not be written.
    bool flush();
    std::string serialize() const;

private:
    struct Line {
        std::string key;    // empty for a comment or blank line
        std::string value;
        std::string raw;    // the line as read, for lines that are not key=value
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    void parse(std::string_view text);
    const Line* find(std::string_view section, std::string_view key) const;
    Section& sectionFor(std::string_view section);
    void changed();

    std::filesystem::path path_;
    // sections_[0] holds lines before any [section]; a store in memory has it too.
    std::vector<Section> sections_ = std::vector<Section>(1);
    int batchDepth_ = 0;
    bool dirty_ = false;
};

} // namespace hanto
