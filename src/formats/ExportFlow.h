#pragma once
// The export kinds and the common export flow: save dialog, write, and the
// exported file becomes the document's name.
#include <string>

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
};

// Bytes of the zLog text layouts for the whole log (CP932, CR LF).
std::string winTextLogBytes(const CHantoDoc& doc);
std::string dosTextLogBytes(const CHantoDoc& doc);

// Runs the export of `kind` with its file dialog; true when a file was written.
bool runExport(CHantoDoc& doc, int kind);

} // namespace hanto
