#pragma once
// The recent-file list of the File menu ("Recent File List" in Hanto.ini): the
// three logs the operator last kept, newest first, stored as absolute names so
// a start from another folder still finds them. Every file the log comes to be
// kept in joins it: an opened log, the log reopened at start-up, the target of
// Save As, the first file an untitled log was saved to.
#include <string>
#include <vector>

namespace hanto {

class Settings;

class RecentFiles {
public:
    static constexpr std::size_t kCount = 3;

    explicit RecentFiles(Settings& settings);

    const std::vector<std::string>& files() const { return files_; }

    // Puts `path` first. False when it was first already: then nothing changes
    // and Hanto.ini is not written again.
    bool remember(const std::string& path);

    // The log's file name after a change: it joins the list once its file is
    // on disk. A name given before its file is written (the .zlo of an opened
    // Cabrillo file) is looked at again after the next change, until a save
    // made it. True when the list changed.
    bool noteLogName(const std::string& name);

private:
    void store();

    Settings& settings_;
    std::vector<std::string> files_;
    std::string lastLogName_;
};

} // namespace hanto
