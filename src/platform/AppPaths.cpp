/*
 * Finds the folder data is read from and the folder the program writes to. It uses environment
 * variables, the executable's location and a writability test. fromEnvironment picks the program
 * folder, then passes it to workFolderFor. The static helpers take their inputs as arguments, with
 * the environment passed in as a function.
 */
#include "platform/AppPaths.h"

#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace hanto {
namespace {

std::string fromProcess(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool hasData(const std::filesystem::path& folder)
{
    std::error_code ec;
    return std::filesystem::is_directory(folder / "dat", ec);
}

} // namespace

AppPaths AppPaths::fromEnvironment()
{
    std::filesystem::path root;
    if (std::string home = fromProcess("HANTO_HOME"); !home.empty()) {
        root = home;
    } else {
        std::error_code ec;
        // /proc/self/exe is a Linux link. When it cannot be read, the current folder is used, or
        // an empty path if even that fails.
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        root = ec ? std::filesystem::current_path(ec) : dataFolderFor(exe.parent_path());
    }
    return AppPaths(root, workFolderFor(root, isWritableFolder(root), fromProcess));
}

std::filesystem::path AppPaths::dataFolderFor(const std::filesystem::path& exeFolder)
{
    if (hasData(exeFolder))
        return exeFolder;
    // Example: an executable in /usr/bin without dat/ beside it gets /usr/share/hanto when that
    // folder has dat/.
    auto shared = exeFolder.parent_path() / "share" / "hanto";
    if (hasData(shared))
        return shared;
    return exeFolder;
}

std::filesystem::path AppPaths::workFolderFor(const std::filesystem::path& programFolder,
                                              bool programFolderWritable, const Environment& env)
{
    if (programFolderWritable)
        return programFolder;
    // Relative values are to be ignored, as the XDG rules say.
    std::filesystem::path base = env("XDG_DATA_HOME");
    if (base.empty() || base.is_relative()) {
        std::filesystem::path home = env("HOME");
        // With neither a usable XDG_DATA_HOME nor HOME, writes go to the program folder even
        // though it was found not writable.
        if (home.empty())
            return programFolder;
        base = home / ".local" / "share";
    }
    return base / "hanto";
}

bool AppPaths::isWritableFolder(const std::filesystem::path& folder)
{
    // Creating entries inside a folder needs both write and search permission.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

void AppPaths::createWorkFolders() const
{
    std::error_code ec;
    // Errors are not checked, and the shared ec does not stop the second call. wav/ is not created
    // here.
    std::filesystem::create_directories(bak(), ec);
    std::filesystem::create_directories(system(), ec);
}

std::string absoluteFileName(const std::string& name)
{
    if (name.empty())
        return name;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(name, ec);
    // A relative name is resolved against the current folder at the time of this call.
    return ec ? name : absolute.lexically_normal().string();
}

} // namespace hanto
