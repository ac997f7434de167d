#include "platform/AppPaths.h"

#include <cstdlib>
#include <system_error>

namespace hanto {

AppPaths AppPaths::fromEnvironment()
{
    if (const char* home = std::getenv("HANTO_HOME"); home && *home)
        return AppPaths(home);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return AppPaths(std::filesystem::current_path(ec));
    return AppPaths(exe.parent_path());
}

void AppPaths::createWorkFolders() const
{
    std::error_code ec;
    std::filesystem::create_directories(bak(), ec);
    std::filesystem::create_directories(system(), ec);
}

} // namespace hanto
