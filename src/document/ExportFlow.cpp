/*
 * Builds the bytes of an export by handing the document's QSOs, header, Cabrillo values, version
 * and host clock to the format row's `write` function, and runs the interactive export around it.
 * `runExport` checks for an empty log, runs the Cabrillo or JARL dialogs the row asks for, shows
 * the save dialog, and then calls `writeExportFile`, which builds the bytes through `exportBytes`
 * and writes them atomically. The JARL summary is recomputed for every build, so the file always
 * carries the current score. Only `ExportTarget::BecomesTheLog` renames the document and clears
 * its modified flag.
 */
#include "document/ExportFlow.h"

#include "platform/Host.h"
#include "document/CabrilloDialog.h"
#include "document/JarlDialog.h"
#include "io/FileIo.h"
#include "document/CHantoDoc.h"
#include "document/JarlSubmission.h"

#include <filesystem>

#ifndef HANTO_VERSION
#define HANTO_VERSION "0.0.0"
#endif

namespace hanto {

std::string exportBytes(const CHantoDoc& doc, const FileFormat& format)
{
    // A registry row without a writer has nothing to export, so the result is empty bytes.
    if (!format.write)
        return {};
    ExportInput input{doc.qsos(), doc.header, doc.cabrillo, HANTO_VERSION, doc.host().now()};
    // `jarl` lives in this scope and `input.jarl` points at it, so it stays valid for the
    // `format.write` call below.
    JarlSummary jarl;
    if (format.asksJarlSummary) {
        jarl = jarlSummaryToWrite(doc);
        input.jarl = &jarl;
    }
    return format.write(input);
}

std::string exportBytes(const CHantoDoc& doc, int kind)
{
    const FileFormat* format = formatOfKind(kind);
    // An unknown kind number yields empty bytes rather than failing.
    return format ? exportBytes(doc, *format) : std::string();
}

std::string winTextLogBytes(const CHantoDoc& doc) { return exportBytes(doc, kExportZlogWinText); }
std::string dosTextLogBytes(const CHantoDoc& doc) { return exportBytes(doc, kExportZlogDosText); }

bool writeExportFile(CHantoDoc& doc, const FileFormat& format, const std::string& path)
{
    std::string error;
    // On failure `error` holds the writer's reason, and it is shown under the path.
    if (io::writeFileAtomically(path, exportBytes(doc, format), &error))
        return true;
    doc.host().messageBox("ファイル " + path + " を保存できませんでした。\n" + error, Buttons::Ok,
                          Icon::Error);
    return false;
}

bool runExport(CHantoDoc& doc, const FileFormat& format, ExportTarget target)
{
    if (!format.write)
        return false;
    if (doc.empty()) {
        // A summary sheet with an empty log sheet is a real submission (a
        // station that made no QSO still reports), but rarely meant.
        if (!format.asksJarlSummary) {
            doc.host().messageBox("データがありません。");
            return false;
        }
        // Only an explicit Yes goes on; No leaves without a dialog or a file.
        if (doc.host().messageBox(kEmptyJarlLogQuestion, Buttons::YesNo, Icon::Question) != Answer::Yes)
            return false;
    }
    // The Cabrillo dialog runs before the JARL dialog, and a cancel in either returns before the
    // save dialog, so nothing is written.
    if (format.asksCabrilloHeader && !runCabrilloDialog(doc))
        return false;
    if (format.asksJarlSummary && !runJarlDialog(doc))
        return false;
    const std::string extension = format.extension();
    FileDialogRequest request;
    request.title = std::string(format.typeName) + "のｾｰﾌﾞ";
    request.filter = exportDialogFilter(format);
    request.defaultExtension = extension;
    // The default name is the log's own path with its extension replaced, so "/logs/test.zlo" with
    // extension E is offered as "/logs/test.E"; an untitled log gets no default name.
    if (!doc.fileName().empty())
        request.defaultName = std::filesystem::path(doc.fileName()).replace_extension().string() +
                              "." + extension;
    auto path = doc.host().saveFileDialog(request);
    if (!path)
        return false;
    // The busy cursor stays up through the write and the renaming and goes away when the function
    // returns.
    BusyCursor busy(doc.host());
    if (!writeExportFile(doc, format, *path))
        return false;
    // The name and the modified flag change only after a successful write, so a failed save leaves
    // the document as it was.
    if (target == ExportTarget::BecomesTheLog) {
        doc.setFileName(*path);
        doc.setModified(false);
    }
    return true;
}

bool runExport(CHantoDoc& doc, int kind, ExportTarget target)
{
    const FileFormat* format = formatOfKind(kind);
    // A null format short-circuits to false.
    return format && runExport(doc, *format, target);
}

} // namespace hanto
