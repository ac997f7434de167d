/*
 * Keeps one log document for the fuzz targets, built on first use with a host that writes to a
 * discarding stream and default settings. prepare clears it and, for append and merge, seeds three
 * QSOs. exportEverything runs every file format writer and the check-list builder over the QSOs.
 * modeOf turns a selector byte into a load mode.
 */
#include "FuzzDocument.h"

#include "platform/Settings.h"
#include "platform/ConsoleHost.h"
#include "document/ExportFlow.h"
#include "formats/CheckList.h"

#include <ostream>

namespace hanto::fuzz {

CHantoDoc& document()
{
    // A stream with no buffer discards everything written to it.
    static std::ostream nowhere(nullptr);
    static ConsoleHost host(nowhere);
    static Settings settings;
    static CHantoDoc doc(host, settings, AppPaths("/nonexistent-hanto-fuzz"));
    return doc;
}

void prepare(CHantoDoc& doc, LoadMode mode)
{
    doc.clearLog();
    if (mode == LoadMode::Open)
        return;
    // Open returns above, so only append and merge get these three QSOs, one minute apart.
    for (int i = 0; i < 3; ++i) {
        auto q = std::make_unique<CQso>(2005, 11, 3, 2130 + i, "JA1ABC", 599, "10H", 599,
                                        "1005H", "1005", "", "7", "CW", "H", 1, 0, "", "");
        doc.appendQso(std::move(q));
    }
}

void exportEverything(const CHantoDoc& doc)
{
    for (const FileFormat& format : fileFormats())
        (void)exportBytes(doc, format);
    std::vector<const CQso*> all;
    for (const auto& q : doc.qsos()) {
        all.push_back(q.get());
        (void)lastLetterGroup(q->callsign);
    }
    (void)checkListForBand(all, 0, {}, [](const CQso&) {});
}

LoadMode modeOf(unsigned char selector)
{
    // Selectors 0, 3, 6 and so on give Open; for example 0x85 is 133, and 133 % 3 = 1 gives
    // Append.
    switch (selector % 3) {
    case 1: return LoadMode::Append;
    case 2: return LoadMode::Merge;
    default: return LoadMode::Open;
    }
}

} // namespace hanto::fuzz
