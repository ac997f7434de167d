#pragma once
// The main frame's activity log under "system": one file per run, each line
// stamped with the local time "%H:%M ". The file is opened and closed for every
// line so that nothing is lost when the program dies.
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace hanto {

// Local-time file name of the run, e.g. "0426213000s.log" for `suffix` "s".
std::string timeStampedName(std::time_t when, std::string_view suffix);

class SystemLog {
public:
    SystemLog() = default;
    SystemLog(const std::filesystem::path& folder, std::time_t startTime);

    const std::filesystem::path& path() const { return path_; }
    // Appends "%H:%M " + text + "\n" with the local time `when`; false on failure.
    bool write(std::string_view text, std::time_t when) const;

private:
    std::filesystem::path path_;
};

} // namespace hanto
