#include "document/ExportFlow.h"

#include "platform/Host.h"
#include "document/CabrilloDialog.h"
#include "formats/AdifWriter.h"
#include "formats/CabrilloWriter.h"
#include "formats/HamlogWriters.h"
#include "formats/LogTaroWriter.h"
#include "formats/SuperCheckWriter.h"
#include "formats/ZlogDosTextWriter.h"
#include "formats/ZlogWinTextWriter.h"
#include "io/FileIo.h"
#include "document/CHantoDoc.h"

#include <filesystem>
#include <strings.h>

namespace hanto {

const std::array<ExportKindInfo, 10> kExportKinds = {{
    {kExportZlogBinary, "zLog for Windowsﾊﾞｲﾅﾘファイル(&Z)", "zLog for Windows ﾊﾞｲﾅﾘﾌｧｲﾙ", "ZLO"},
    {kExportZlogWinText, "zLog for Windowsテキストファイル(&A)", "zLog for Windows ﾃｷｽﾄﾌｧｲﾙ",
     "ALL"},
    {kExportZlogDosText, "zLog for DOS ﾃｷｽﾄﾌｧｲﾙ(&T)", "zLog for DOS ﾃｷｽﾄﾌｧｲﾙ", "TXT"},
    {kExportCabrillo, "Cabrilloﾌｫｰﾏｯﾄﾌｧｲﾙ(&C)", "Cabrilloﾌｫｰﾏｯﾄﾌｧｲﾙ", "CBR"},
    {kExportSuperCheck, "zLogｽｰﾊﾟｰﾁｪｯｸ用ﾌｧｲﾙ(&S)", "zLogｽｰﾊﾟｰﾁｪｯｸ用ﾌｧｲﾙ", "SPC"},
    {kExportHamlogOld, "Turbo HAMLOG用 CSVﾌｧｲﾙ (旧式) (&H)", "Turbo HAMLOG用 CSVﾌｧｲﾙ", "TXT"},
    {kExportHamlog445, "Turbo HAMLOG用 CSVﾌｧｲﾙ (Ver4.45以降) (&H)", "Turbo HAMLOG用 CSVﾌｧｲﾙ",
     "TXT"},
    {kExportHamlog500, "Turbo HAMLOG用 CSVﾌｧｲﾙ (Ver5.00以降) (&H)", "Turbo HAMLOG用 CSVﾌｧｲﾙ",
     "TXT"},
    {kExportLogTaro8, "ログ太郎のパパv8用 CSVﾌｧｲﾙ (&P)", "ログ太郎のパパv8用 CSVﾌｧｲﾙ", "CSV"},
    {kExportAdif, "ADIFﾌｧｲﾙ(&D)", "ADIFﾌｧｲﾙ", "ADI"},
}};

namespace {

#ifndef HANTO_VERSION
#define HANTO_VERSION "0.0.0"
#endif

struct ExtensionAlias {
    const char* extension;
    int kind;
};
// Extensions in use besides the one each kind proposes.
constexpr ExtensionAlias kExtensionAliases[] = {{"ADIF", kExportAdif}};

std::string adifBytes(const CHantoDoc& doc)
{
    AdifExportHeader header;
    header.utcLog = doc.header.utc;
    header.stationCallsign = doc.header.stationCallsign;
    header.programVersion = HANTO_VERSION;
    header.createdUtc = doc.host().now();
    return writeAdif(doc.qsos(), header);
}

} // namespace

const ExportKindInfo* exportKindInfo(int kind)
{
    for (const auto& k : kExportKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

std::optional<int> exportKindForExtension(std::string_view fileName)
{
    std::string ext = std::filesystem::path(fileName).extension().string();
    if (ext.size() < 2)
        return std::nullopt;
    // The first kind with the extension: "TXT" means the zLog for DOS text.
    for (const auto& k : kExportKinds)
        if (strcasecmp(ext.c_str() + 1, k.extension) == 0)
            return k.kind;
    for (const auto& alias : kExtensionAliases)
        if (strcasecmp(ext.c_str() + 1, alias.extension) == 0)
            return alias.kind;
    return std::nullopt;
}

std::string winTextLogBytes(const CHantoDoc& doc) { return writeWinTextLog(doc.qsos()); }
std::string dosTextLogBytes(const CHantoDoc& doc) { return writeDosTextLog(doc.qsos()); }

std::string exportBytes(const CHantoDoc& doc, int kind)
{
    switch (kind) {
    case kExportZlogBinary: return doc.binaryLogBytes();
    case kExportZlogWinText: return winTextLogBytes(doc);
    case kExportZlogDosText: return dosTextLogBytes(doc);
    case kExportCabrillo: return writeCabrillo(doc.qsos(), doc.cabrillo);
    case kExportSuperCheck: return writeSuperCheckFile(doc.qsos());
    case kExportHamlogOld: return writeHamlogCsv(doc.qsos(), HamlogLayout::Old, doc.header.utc);
    case kExportHamlog445: return writeHamlogCsv(doc.qsos(), HamlogLayout::V445, doc.header.utc);
    case kExportHamlog500: return writeHamlogCsv(doc.qsos(), HamlogLayout::V500, doc.header.utc);
    case kExportLogTaro8: return writeLogTaroCsv(doc.qsos());
    case kExportAdif: return adifBytes(doc);
    default: return {};
    }
}

bool writeExportFile(CHantoDoc& doc, int kind, const std::string& path)
{
    std::string error;
    if (io::writeFileAtomically(path, exportBytes(doc, kind), &error))
        return true;
    doc.host().messageBox("ファイル " + path + " を保存できませんでした。\n" + error, Buttons::Ok,
                          Icon::Error);
    return false;
}

bool runExport(CHantoDoc& doc, int kind, ExportTarget target)
{
    const ExportKindInfo* info = exportKindInfo(kind);
    if (!info)
        return false;
    if (doc.empty()) {
        doc.host().messageBox("データがありません。");
        return false;
    }
    if (kind == kExportCabrillo && !runCabrilloDialog(doc))
        return false;
    FileDialogRequest request;
    request.title = std::string(info->typeName) + "のｾｰﾌﾞ";
    request.filter = std::string(info->typeName) + " (*." + info->extension + ")|*." +
                     info->extension + "||";
    request.defaultExtension = info->extension;
    if (!doc.fileName().empty())
        request.defaultName = std::filesystem::path(doc.fileName()).replace_extension().string() +
                              "." + info->extension;
    auto path = doc.host().saveFileDialog(request);
    if (!path)
        return false;
    BusyCursor busy(doc.host());
    if (!writeExportFile(doc, kind, *path))
        return false;
    if (target == ExportTarget::BecomesTheLog) {
        doc.setFileName(*path);
        doc.setModified(false);
    }
    return true;
}

} // namespace hanto
