/*
 * Cleans each entry and builds its "%H:%M " stamp before taking the mutex, which then covers only
 * the path check and the append; reset() takes the same mutex to change the path.
 */
#include "net/ServerLog.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace hanto::net {

ServerLog::ServerLog(std::filesystem::path path, bool tabsAsBlanks)
    : path_(std::move(path)), tabsAsBlanks_(tabsAsBlanks)
{
}

void ServerLog::reset(std::filesystem::path path, bool tabsAsBlanks)
{
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
    tabsAsBlanks_ = tabsAsBlanks;
}

void ServerLog::write(std::string_view text)
{
    std::string entry;
    entry.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\r')
            continue;
        entry += (c == '\t' && tabsAsBlanks_) ? ' ' : c;
    }
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M ", &tm);
    std::lock_guard lock(mutex_);
    // An empty path turns logging off and the entry is dropped; a file that cannot be opened is
    // skipped the same way, without any report.
    if (path_.empty())
        return;
    if (std::FILE* f = std::fopen(path_.c_str(), "ab")) {
        std::fputs(stamp, f);
        std::fwrite(entry.data(), 1, entry.size(), f);
        std::fclose(f);
    }
}

} // namespace hanto::net
