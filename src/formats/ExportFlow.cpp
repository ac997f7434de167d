/*
 * Runs a zLog layout export. It refuses an empty document with a message and asks for a path with
 * a save dialog built from the matching kKinds row. It then writes the log through the document
 * and adopts the written file as the document's name, marked unmodified.
 */
#include "formats/ExportFlow.h"

#include "app/Host.h"
#include "log/CHantoDoc.h"

#include <filesystem>

namespace hanto {
namespace {

struct KindInfo {
    int kind;
    const char* typeName;
    const char* extension;
    SaveKind writer;
};

constexpr KindInfo kKinds[] = {
    {kExportZlogBinary, "zLog for Windows ﾊﾞｲﾅﾘﾌｧｲﾙ", "ZLO", SaveKind::ZlogBinary},
    {kExportZlogWinText, "zLog for Windows ﾃｷｽﾄﾌｧｲﾙ", "ALL", SaveKind::ZlogWinText},
    {kExportZlogDosText, "zLog for DOS ﾃｷｽﾄﾌｧｲﾙ", "TXT", SaveKind::ZlogDosText},
};

} // namespace

// The zLog text writers arrive with the file interchange work.
std::string winTextLogBytes(const CHantoDoc&) { return {}; }
std::string dosTextLogBytes(const CHantoDoc&) { return {}; }

bool runExport(CHantoDoc& doc, int kind)
{
    if (doc.empty()) {
        doc.host().messageBox("データがありません。");
        return false;
    }
    // A kind with no row, a cancelled dialog or a failed write each return false and leave the
    // name and modified flag unchanged.
    for (const auto& k : kKinds) {
        if (k.kind != kind)
            continue;
        FileDialogRequest request;
        request.title = "ファイルを名前を付けて保存";
        request.filter = std::string(k.typeName) + " (*." + k.extension + ")|*." + k.extension + "||";
        request.defaultExtension = k.extension;
        request.defaultName = std::filesystem::path(doc.fileName()).stem().string();
        auto path = doc.host().saveFileDialog(request);
        if (!path)
            return false;
        if (!doc.writeLogFile(*path, k.writer))
            return false;
        doc.setFileName(*path);
        doc.setModified(false);
        return true;
    }
    return false;
}

} // namespace hanto
