#pragma once
// The export kinds and the common export flow: save dialog, write, and the
// exported file becomes the document's name.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace hanto {

class CHantoDoc;

enum ExportKind : int {
    kExportZlogBinary = 1,
    kExportZlogWinText = 2,
    kExportZlogDosText = 3,
    kExportZlogRelated = 4,   // open dialogs only
    kExportCabrillo = 5,
    kExportSuperCheck = 6,
    kExportHamlogOld = 7,
    kExportHamlog445 = 8,
    kExportHamlog500 = 9,
    kExportLogTaro8 = 10,
    kExportAdif = 11,
};

struct ExportKindInfo {
    int kind;
    const char* menuText;   // File, データ書き出し (UTF-8)
    const char* typeName;   // shown in the save dialog
    const char* extension;
};

// The export submenu in menu order (kind 4 is not an export).
extern const std::array<ExportKindInfo, 10> kExportKinds;
const ExportKindInfo* exportKindInfo(int kind);
// The kind a file name's extension asks for (case-insensitive): ZLO, ALL, TXT
// (zLog for DOS), CBR, SPC, CSV, ADI and ADIF. Nothing for other extensions.
std::optional<int> exportKindForExtension(std::string_view fileName);

// Bytes of the zLog text layouts for the whole log (CP932, CR LF).
std::string winTextLogBytes(const CHantoDoc& doc);
std::string dosTextLogBytes(const CHantoDoc& doc);
// The whole file of an export kind; Cabrillo takes the document's Cabrillo
// values, ADIF the host's clock for its creation time.
std::string exportBytes(const CHantoDoc& doc, int kind);

// Writes the export to `path` without asking anything. On failure the message
// tells the operator and false is returned.
bool writeExportFile(CHantoDoc& doc, int kind, const std::string& path);

// What the written file is to the document. An export is a copy for someone
// else (a submission, another logger): the log keeps its own name and save
// target, or the next save would write the binary log over the submission.
// Saving an untitled log (Save As, the save-on-close question) goes through the
// same flow, and there the written file becomes the log's file.
enum class ExportTarget { CopyOnly, BecomesTheLog };

// The export command of `kind`: an empty log answers "データがありません。";
// Cabrillo runs its dialog first; then the save dialog and the file. True when
// a file was written.
bool runExport(CHantoDoc& doc, int kind, ExportTarget target = ExportTarget::CopyOnly);

} // namespace hanto
