/*
 * Keeps the recent-file list, newest first, with at most `kCount` absolute names, mirrored into
 * the settings keys "File1" to "File3". `remember` moves a name to the front and rewrites every
 * slot, and `noteLogName` adds a log's name only once its file exists on disk.
 */
#include "document/RecentFiles.h"

#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <algorithm>
#include <filesystem>

namespace hanto {
namespace {

// Index 0 maps to "File1", so keys are 1-based.
NamedTextKey keyOf(std::size_t index) { return keys::RecentFile.key("File" + std::to_string(index + 1)); }

} // namespace

RecentFiles::RecentFiles(Settings& settings) : settings_(settings)
{
    for (std::size_t i = 0; i < kCount; ++i) {
        std::string file = readText(settings_, keyOf(i));
        // Blank and repeated entries are dropped on load, so the list may hold fewer than `kCount`
        // names.
        if (!file.empty() && std::find(files_.begin(), files_.end(), file) == files_.end())
            files_.push_back(std::move(file));
    }
}

bool RecentFiles::remember(const std::string& given)
{
    // A relative name (from the command line) breaks once the program starts
    // from another folder.
    const std::string path = absoluteFileName(given);
    // Relative names are made absolute first, so the same file given both ways is one entry.
    if (path.empty() || (!files_.empty() && files_.front() == path))
        return false;
    // Removes any earlier occurrence so that each path appears once, and the oldest entry drops
    // off past `kCount`.
    std::erase(files_, path);
    files_.insert(files_.begin(), path);
    if (files_.size() > kCount)
        files_.resize(kCount);
    store();
    return true;
}

bool RecentFiles::noteLogName(const std::string& name)
{
    if (name.empty() || name == lastLogName_)
        return false;
    std::error_code ec;
    // A name whose file is not on disk yet does not update `lastLogName_`, so the next call checks
    // it again.
    if (!std::filesystem::is_regular_file(name, ec))
        return false;
    lastLogName_ = name;
    return remember(name);
}

void RecentFiles::store()
{
    Settings::Batch batch(settings_);
    // Slots past the list's end are written empty, which clears names that have dropped off.
    for (std::size_t i = 0; i < kCount; ++i)
        write(settings_, keyOf(i), i < files_.size() ? files_[i] : std::string());
}

} // namespace hanto
