#pragma once
// The menu entries of the file interchange commands, for the shell to build
// its menus from. Texts are UTF-8 as shown; `run` is empty for entries that
// are shown but have no behaviour.
#include <array>
#include <vector>

namespace hanto {

class CHantoDoc;
struct FileFormat;

struct FormatMenuEntry {
    const char* text;
    void (*run)(CHantoDoc& doc);
};

// File menu, next to Open.
extern const std::array<FormatMenuEntry, 2> kFileAddMenu;         // アペンド, マージ
// File, データ書き出し: the registry's rows that have a menu text, in table
// order. Each entry runs the export of its own row.
std::vector<const FileFormat*> exportMenuFormats();
void runExportEntry(CHantoDoc& doc, const FileFormat& format);
// Tools, list output.
extern const std::array<FormatMenuEntry, 3> kListOutputMenu;
// Tools, settings.
extern const std::array<FormatMenuEntry, 4> kOutputSettingsMenu;

} // namespace hanto
