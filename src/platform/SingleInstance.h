#pragma once
// Keeps a second copy of the program from running beside the first: a lock on a
// file in the user's runtime folder, held for the life of the process.
#include <filesystem>
#include <string>

namespace hanto {

class SingleInstance {
public:
    // `folder` defaults to XDG_RUNTIME_DIR (or the temporary folder).
    explicit SingleInstance(std::filesystem::path folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process holds the lock; false when another copy runs.
    bool acquired() const { return fd_ >= 0; }
    const std::filesystem::path& lockPath() const { return lockPath_; }
    // Name the first copy listens on so a second start can bring it forward.
    std::string serverName() const;

private:
    std::filesystem::path lockPath_;
    int fd_ = -1;
};

} // namespace hanto
