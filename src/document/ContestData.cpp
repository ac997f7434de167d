/*
 * editContestData copies the header's CP932 texts into the dialog as UTF-8 and writes the edited
 * values back on OK. importContestData asks for a zLog binary file, reads its first record and
 * decodes the header from it. Both paths finish with noteHeaderChanged followed by commit. A
 * decode that fails leaves the header untouched and is reported to the operator.
 */
#include "document/ContestData.h"

#include "io/FileIo.h"
#include "log/BinaryLog.h"
#include "document/CHantoDoc.h"
#include "text/AsciiCase.h"
#include "text/Cp932.h"

namespace hanto {

bool editContestData(CHantoDoc& doc)
{
    ContestDataDialog d;
    d.callsign = text::fromCp932(doc.header.stationCallsign);
    d.contestName = text::fromCp932(doc.header.contestName);
    d.version = doc.header.version;
    d.utc = doc.header.utc;
    d.coefficient = static_cast<unsigned>(doc.header.coefficient);
    if (!doc.host().runDialog(d))
        return false;
    // The version is shown read-only, so it is not written back.
    doc.header.utc = d.utc;
    doc.header.coefficient = static_cast<int>(d.coefficient);
    // The callsign is converted to CP932 and then uppercased in its ASCII letters.
    doc.header.stationCallsign = text::upperAscii(text::toCp932(d.callsign));
    doc.header.contestName = text::toCp932(d.contestName);
    doc.noteHeaderChanged();
    doc.commit();
    return true;
}

ContestImportResult importContestHeader(std::string_view bytes, LogHeader& header)
{
    // Decoded into a copy: a refused file must leave the log's header untouched.
    LogHeader read = header;
    // Only the first kRecordSize bytes are decoded; a shorter input is passed whole.
    if (!decodeHeader(bytes.substr(0, std::min(bytes.size(), kRecordSize)), read))
        return ContestImportResult::FromServer;
    header = read;
    return ContestImportResult::Imported;
}

bool importContestData(CHantoDoc& doc)
{
    const std::string title = "コンテストデータのインポート";
    const std::string description = "zLog for Windows ﾊﾞｲﾅﾘﾌｧｲﾙ";
    const std::string pattern = "*.ZLO";
    // The filter has the form "description (*.ZLO)|*.ZLO||".
    FileDialogRequest request{title, description + " (" + pattern + ")|" + pattern + "||", "", ""};
    auto path = doc.host().openFileDialog(request);
    if (!path)
        return false;
    auto bytes = io::readWholeFile(*path, kRecordSize);
    // A failed read returns false without showing a message.
    if (!bytes)
        return false;
    // The header is changed only on Imported, so a refused file leaves the document as it was.
    if (importContestHeader(*bytes, doc.header) == ContestImportResult::FromServer) {
        doc.host().messageBox("このファイルのコンテストデータは使えません。", Buttons::Ok,
                              Icon::Warning);
        return false;
    }
    // The imported values go to the log's header on disk at once.
    doc.noteHeaderChanged();
    doc.commit();
    return true;
}

} // namespace hanto
