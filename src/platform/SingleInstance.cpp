/*
 * Uses a per-user exclusive file lock to detect another running copy. The open descriptor holds
 * the lock until the destructor closes it.
 */
#include "platform/SingleInstance.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hanto {

SingleInstance::SingleInstance(std::filesystem::path folder)
{
    if (folder.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // An unset or empty XDG_RUNTIME_DIR falls back to the system temporary folder.
        folder = runtime && *runtime ? std::filesystem::path(runtime)
                                     : std::filesystem::temp_directory_path();
    }
    lockPath_ = folder / ("hanto-" + std::to_string(::getuid()) + ".lock");
    fd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // The lock is non-blocking, so a held lock fails at once instead of waiting. A failed open
    // also leaves fd_ at -1, so acquired() reads false in both cases.
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string SingleInstance::serverName() const
{
    return "hanto-" + std::to_string(::getuid());
}

} // namespace hanto
