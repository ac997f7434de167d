/*
 * Names each run's log file after its start time and appends time-stamped lines to it. The file is
 * opened in append mode afresh for every write.
 */
#include "platform/SystemLog.h"

#include <cstdio>

namespace hanto {

std::string timeStampedName(std::time_t when, std::string_view suffix)
{
    std::tm tm{};
    localtime_r(&when, &tm);
    char buf[32];
    // Month, day, hour, minute and second make 10 digits, which fit in buf.
    std::strftime(buf, sizeof buf, "%m%d%H%M%S", &tm);
    return std::string(buf) + std::string(suffix) + ".log";
}

SystemLog::SystemLog(const std::filesystem::path& folder, std::time_t startTime)
    : path_(folder / timeStampedName(startTime, "s"))
{
}

bool SystemLog::write(std::string_view text, std::time_t when) const
{
    if (path_.empty())
        return false;
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    if (!f)
        return false;
    std::tm tm{};
    localtime_r(&when, &tm);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M ", &tm);
    bool ok = std::fputs(stamp, f) >= 0 && std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
              std::fputc('\n', f) != EOF;
    // fclose runs even after a failed write, so the handle is released; true needs both the writes
    // and the close to succeed.
    return std::fclose(f) == 0 && ok;
}

} // namespace hanto
