#pragma once
// A plain-text log of the server's work, shared by its threads: each entry is
// appended with the local time "%H:%M " in front and CRs removed; the file is
// opened and closed for every entry so nothing is lost when the program dies.
#include <filesystem>
#include <mutex>
#include <string_view>

namespace hanto::net {

class ServerLog {
public:
    ServerLog() = default;
    ServerLog(std::filesystem::path path, bool tabsAsBlanks);
    ServerLog(const ServerLog&) = delete;
    ServerLog& operator=(const ServerLog&) = delete;

    void reset(std::filesystem::path path, bool tabsAsBlanks);
    const std::filesystem::path& path() const { return path_; }
    // The text is written as it is (never used as a format).
    void write(std::string_view text);

private:
    std::mutex mutex_;
    std::filesystem::path path_;
    bool tabsAsBlanks_ = false;
};

} // namespace hanto::net
