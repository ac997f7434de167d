#pragma once
// The common export flow: save dialog, write, and, when the log is saved
// through it, the written file becomes the document's name. The kinds are the
// rows of the format registry.
#include "formats/FormatRegistry.h"

#include <string>

namespace hanto {

class CHantoDoc;

// Bytes of the zLog text layouts for the whole log (CP932, CR LF).
std::string winTextLogBytes(const CHantoDoc& doc);
std::string dosTextLogBytes(const CHantoDoc& doc);
// The whole file of an export; Cabrillo takes the document's Cabrillo values,
// ADIF the host's clock for its creation time.
std::string exportBytes(const CHantoDoc& doc, const FileFormat& format);
std::string exportBytes(const CHantoDoc& doc, int kind);

// Writes the export to `path` without asking anything. On failure the message
// tells the operator and false is returned.
bool writeExportFile(CHantoDoc& doc, const FileFormat& format, const std::string& path);

// What the written file is to the document. An export is a copy for someone
// else (a submission, another logger): the log keeps its own name and save
// target, or the next save would write the binary log over the submission.
// Saving an untitled log (Save As, the save-on-close question) goes through the
// same flow, and there the written file becomes the log's file.
enum class ExportTarget { CopyOnly, BecomesTheLog };

inline constexpr const char* kEmptyJarlLogQuestion =
    "ログにQSOがありません。サマリーシートと空のログシートを書き出しますか?";

// The export command: an empty log answers "データがありません。" (the JARL
// electronic log asks whether to write an empty log sheet); Cabrillo and the
// JARL log run their dialogs first; then the save dialog and the file. True
// when a file was written.
bool runExport(CHantoDoc& doc, const FileFormat& format,
               ExportTarget target = ExportTarget::CopyOnly);
// The same by export kind number; false for a number no export has.
bool runExport(CHantoDoc& doc, int kind, ExportTarget target = ExportTarget::CopyOnly);

} // namespace hanto
