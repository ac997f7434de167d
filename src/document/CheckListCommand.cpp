/*
 * Runs the settings dialog and then makes one pass per band, collecting that band's QSOs. Each
 * non-empty band gets a check list built with the stored layout, written with CRLF line ends to
 * the log's base name plus that band's suffix. The first failed write ends the run, and the paths
 * written before it are returned without the success message. An empty log produces no file and
 * only a "no data" message.
 */
#include "document/CheckListCommand.h"

#include "document/CHantoDoc.h"
#include "document/CheckListDialog.h"
#include "formats/CheckList.h"
#include "formats/TextOutput.h"
#include "io/FileIo.h"
#include "platform/Host.h"
#include "text/Cp932.h"

#include <filesystem>

namespace hanto {
namespace {

std::string baseNameOf(const CHantoDoc& doc)
{
    // A log that has never been saved has no name, so its lists are named "untitled" in the
    // program folder.
    if (doc.fileName().empty())
        return (doc.paths().programFolder() / "untitled").string();
    // replace_extension() with no argument strips the extension, so ".../test.zlo" becomes
    // ".../test".
    return std::filesystem::path(doc.fileName()).replace_extension().string();
}

} // namespace

std::vector<std::string> writeCheckList(CHantoDoc& doc)
{
    std::vector<std::string> written;
    if (!runCheckListSettings(doc))
        return written;
    Host& host = doc.host();
    CheckListLayout layout{doc.output.stationsPerLine, doc.output.charactersPerStation,
                           doc.output.showPortable};
    // Each time the check list code reports a QSO through this callback, its callsign is shown in
    // a message box.
    auto invalid = [&host](const CQso& q) {
        host.messageBox("Invalid Last Letter: " + text::fromCp932(q.callsign) + "  ");
    };
    const std::string base = baseNameOf(doc);
    for (int band = 0; band < kBandCount; ++band) {
        std::vector<const CQso*> bandQsos;
        for (const auto& q : doc.qsos())
            if (q->band == band)
                bandQsos.push_back(q.get());
        if (bandQsos.empty())
            continue;
        BandCheckList list = checkListForBand(bandQsos, band, layout, invalid);
        // The suffix table is indexed by band, so it needs one entry for each of the kBandCount
        // bands.
        std::string path = base + std::string(kCheckListSuffixes[static_cast<std::size_t>(band)]);
        std::string error;
        if (!io::writeFileAtomically(path, formats::toCrLf(list.text), &error)) {
            host.messageBox("ファイル " + path + " を保存できませんでした。\n" + error,
                            Buttons::Ok, Icon::Error);
            // Files already written stay on disk and are still returned.
            return written;
        }
        written.push_back(path);
    }
    // Nothing was written only when no band had any QSO.
    if (written.empty()) {
        host.messageBox("データがありません。");
        return written;
    }
    std::string message = "重複ﾁｪｯｸﾘｽﾄ\n\n";
    for (const auto& path : written)
        message += "  " + path + "\n";
    message += "\nを出力しました。";
    host.messageBox(message, Buttons::Ok, Icon::Information);
    return written;
}

} // namespace hanto
