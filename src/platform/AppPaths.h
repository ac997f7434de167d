#pragma once
// The program folder and the folders below it.
//
// Data (dat/, manual/) is read from the program folder: HANTO_HOME when set,
// else the executable's folder when dat/ lies beside it (the build folder, an
// unpacked copy), else <prefix>/share/hanto for an executable in <prefix>/bin.
// What the program writes (bak/, system/, wav/) goes below the program folder
// when that folder is writable, else below $XDG_DATA_HOME/hanto
// (~/.local/share/hanto when XDG_DATA_HOME is unset).
#include <filesystem>
#include <functional>
#include <string>

namespace hanto {

// A file name made absolute and normalised, so it still names the same file
// after the program starts from another folder; empty stays empty, and a name
// the system cannot resolve is kept as given.
std::string absoluteFileName(const std::string& name);

class AppPaths {
public:
    using Environment = std::function<std::string(const char* name)>;

    static AppPaths fromEnvironment();
    // Data and work in one folder.
    explicit AppPaths(std::filesystem::path programFolder)
        : root_(programFolder), work_(std::move(programFolder)) {}
    AppPaths(std::filesystem::path programFolder, std::filesystem::path workFolder)
        : root_(std::move(programFolder)), work_(std::move(workFolder)) {}

    const std::filesystem::path& programFolder() const { return root_; }
    const std::filesystem::path& workFolder() const { return work_; }
    std::filesystem::path dat() const { return root_ / "dat"; }
    // The multiplier table a station without a stored "Category"/"DatFile" uses.
    std::filesystem::path defaultMultiplierFile() const { return dat() / "aja.dat"; }
    std::filesystem::path manual() const { return root_ / "manual"; }
    std::filesystem::path wav() const { return work_ / "wav"; }
    std::filesystem::path system() const { return work_ / "system"; }
    std::filesystem::path bak() const { return work_ / "bak"; }

    // Creates "bak" and "system" if missing; failures are left to later writes.
    void createWorkFolders() const;

    // The program folder of an executable that lives in exeFolder.
    static std::filesystem::path dataFolderFor(const std::filesystem::path& exeFolder);
    // Where bak/ and system/ go for this program folder.
    static std::filesystem::path workFolderFor(const std::filesystem::path& programFolder,
                                               bool programFolderWritable, const Environment& env);
    static bool isWritableFolder(const std::filesystem::path& folder);

private:
    std::filesystem::path root_;
    std::filesystem::path work_;
};

} // namespace hanto
