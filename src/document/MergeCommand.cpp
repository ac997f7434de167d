/*
 * The merge command: when the log holds two or more QSOs it asks, then sorts by callsign and time
 * before loading the other file in merge mode, and afterwards sorts by time. The reported count is
 * the rise in `doc.count()` across the load.
 */
#include "document/MergeCommand.h"

#include "platform/Host.h"
#include "formats/FormatRegistry.h"
#include "formats/TextOutput.h"
#include "document/CHantoDoc.h"
#include "log/SortOrders.h"

namespace hanto {
namespace {

// Reorders the list in place, marks the document modified, commits and refreshes the views, all
// under a busy cursor.
void sortDocument(CHantoDoc& doc, void (*sort)(CHantoDoc::QsoList&))
{
    BusyCursor busy(doc.host());
    sort(doc.qsoListForReorder());
    doc.setModified();
    doc.commit();
    doc.updateAllViews();
}

void sortByCallsignThenTime(CHantoDoc::QsoList& qsos) { sortForMerge(qsos); }
void sortByTime(CHantoDoc::QsoList& qsos) { sortQsos(qsos, kSortTime); }

} // namespace

int mergeLog(CHantoDoc& doc)
{
    const std::size_t before = doc.count();
    // Logs of zero or one QSO skip the question and both sorts.
    const bool sorting = before > 1;
    if (sorting) {
        if (doc.host().messageBox("前処理のためデータをソートします。\nよろしいですか?",
                                  Buttons::OkCancel, Icon::Question) != Answer::Ok)
            return -1;
        sortDocument(doc, sortByCallsignThenTime);
    }
    FileDialogRequest request{"ファイルのマージﾞ", openDialogFilter(), "", ""};
    auto path = doc.host().openFileDialog(request);
    // Cancelling the file dialog after the first sort leaves the log in callsign order and marked
    // modified.
    if (!path)
        return -1;
    doc.load(*path, LoadMode::Merge);
    if (sorting)
        sortDocument(doc, sortByTime);
    // The difference in counts, so a load that added nothing reports 0.
    int added = static_cast<int>(doc.count() - before);
    doc.host().messageBox(formats::cformat("%d個のQSOデータをマージしました。", added),
                          Buttons::Ok, Icon::Information);
    return added;
}

} // namespace hanto
