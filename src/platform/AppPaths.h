#pragma once
// The program folder and the folders below it.
#include <filesystem>

namespace hanto {

class AppPaths {
public:
    // HANTO_HOME when set, else the folder of the running executable.
    static AppPaths fromEnvironment();
    explicit AppPaths(std::filesystem::path programFolder) : root_(std::move(programFolder)) {}

    const std::filesystem::path& programFolder() const { return root_; }
    std::filesystem::path dat() const { return root_ / "dat"; }
    std::filesystem::path wav() const { return root_ / "wav"; }
    std::filesystem::path system() const { return root_ / "system"; }
    std::filesystem::path bak() const { return root_ / "bak"; }
    std::filesystem::path manual() const { return root_ / "manual"; }

    // Creates "bak" and "system" if missing; failures are left to later writes.
    void createWorkFolders() const;

private:
    std::filesystem::path root_;
};

} // namespace hanto
