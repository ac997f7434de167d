#include "document/FormatMenus.h"

#include "document/AnalysisCommand.h"
#include "document/CheckListCommand.h"
#include "document/CheckListDialog.h"
#include "document/ExportFlow.h"
#include "document/MergeCommand.h"
#include "document/CHantoDoc.h"

namespace hanto {
namespace {

template <int Kind>
void exportKind(CHantoDoc& doc)
{
    runExport(doc, Kind);
}

} // namespace

const std::array<FormatMenuEntry, 2> kFileAddMenu = {{
    {"アペンド(&A)...", [](CHantoDoc& doc) { doc.appendLog(); }},
    {"マージ(&M)...", [](CHantoDoc& doc) { mergeLog(doc); }},
}};

const std::array<FormatMenuEntry, 10> kExportMenu = {{
    {kExportKinds[0].menuText, exportKind<kExportZlogBinary>},
    {kExportKinds[1].menuText, exportKind<kExportZlogWinText>},
    {kExportKinds[2].menuText, exportKind<kExportZlogDosText>},
    {kExportKinds[3].menuText, exportKind<kExportCabrillo>},
    {kExportKinds[4].menuText, exportKind<kExportSuperCheck>},
    {kExportKinds[5].menuText, exportKind<kExportHamlogOld>},
    {kExportKinds[6].menuText, exportKind<kExportHamlog445>},
    {kExportKinds[7].menuText, exportKind<kExportHamlog500>},
    {kExportKinds[8].menuText, exportKind<kExportLogTaro8>},
    {kExportKinds[9].menuText, exportKind<kExportAdif>},
}};

const std::array<FormatMenuEntry, 3> kListOutputMenu = {{
    {"Cabrilloフォーマットファイル(&C)", exportKind<kExportCabrillo>},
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
