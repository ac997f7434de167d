/*
 * Tables of menu entries, each pairing its shown UTF-8 text with a plain function pointer; the
 * captureless lambdas convert to that pointer type. Export entries are built from the format
 * registry rather than from a fixed table.
 */
#include "document/FormatMenus.h"

#include "document/AnalysisCommand.h"
#include "document/CheckListCommand.h"
#include "document/CheckListDialog.h"
#include "document/ExportFlow.h"
#include "document/MergeCommand.h"
#include "document/CHantoDoc.h"

namespace hanto {

const std::array<FormatMenuEntry, 2> kFileAddMenu = {{
    {"アペンド(&A)...", [](CHantoDoc& doc) { doc.appendLog(); }},
    {"マージ(&M)...", [](CHantoDoc& doc) { mergeLog(doc); }},
}};

std::vector<const FileFormat*> exportMenuFormats()
{
    std::vector<const FileFormat*> rows;
    // A row needs both a menu text and a writer; rows that can only be read never appear in the
    // export menu.
    for (const FileFormat& f : fileFormats())
        if (f.menuText && f.write)
            rows.push_back(&f);
    return rows;
}

// Uses the default `CopyOnly` target, so an export from the menu never renames the open log.
void runExportEntry(CHantoDoc& doc, const FileFormat& format) { runExport(doc, format); }

const std::array<FormatMenuEntry, 3> kListOutputMenu = {{
    {"Cabrilloフォーマットファイル(&C)", [](CHantoDoc& doc) { runExport(doc, kExportCabrillo); }},
    {"重複チェックリスト(&D)...", [](CHantoDoc& doc) { writeCheckList(doc); }},
    {"交信データの解析(&Z)...", [](CHantoDoc& doc) { analyseLog(doc); }},
}};

const std::array<FormatMenuEntry, 4> kOutputSettingsMenu = {{
    {"重複チェックリスト(&C)...", [](CHantoDoc& doc) { runCheckListSettings(doc); }},
    {"交信データ解析(&Z)...", [](CHantoDoc& doc) { runAnalysisSettings(doc); }},
    {"Turbo HAMLOG CSVファイル(&H)...", nullptr},
    {"T2LOG形式(&T)", nullptr},
}};

} // namespace hanto
