/*
 * Asks once before sorting the log in place and committing it, then refreshes the views. After a
 * second question, it flags the rows that findDuplicateRecords reports in the sorted log. A cancel
 * at the second question leaves the log sorted and committed with nothing selected. Rows are only
 * selected, never deleted.
 */
#include "document/DuplicateDeletion.h"

#include "document/CHantoDoc.h"
#include "log/DuplicateRecords.h"
#include "log/SortOrders.h"
#include "platform/Host.h"

#include <algorithm>

namespace hanto {

std::size_t selectDuplicateRecords(CHantoDoc& doc, std::vector<bool>& selected)
{
    Host& host = doc.host();
    // A log with fewer than two records cannot hold a duplicate.
    if (doc.count() < 2) {
        host.messageBox("削除すべきデータがありません。", Buttons::Ok, Icon::Information);
        return 0;
    }
    if (host.messageBox("前処理のためデータをソートします。\nよろしいですか?", Buttons::OkCancel,
                        Icon::Question) != Answer::Ok)
        return 0;
    // The document is marked modified before its records are reordered.
    doc.setModified();
    {
        // The busy cursor covers only the sort and the commit and ends before the views are
        // redrawn.
        BusyCursor busy(host);
        sortForDuplicateSearch(doc.qsoListForReorder());
        doc.commit();
    }
    doc.updateAllViews();
    if (host.messageBox("DUPE QSOデータをチェックします", Buttons::OkCancel, Icon::Question) !=
        Answer::Ok)
        return 0;
    // Existing flags are kept and rows added to the vector start unselected.
    selected.resize(doc.count(), false);
    std::size_t added = 0;
    // Only rows not already flagged are counted. If rows 3 and 4 are found and row 3 was already
    // selected, the result is 1.
    for (std::size_t row : findDuplicateRecords(doc.qsos())) {
        if (!selected[row])
            ++added;
        selected[row] = true;
    }
    // Earlier selections count here too, so the "selected" message can appear even when no row was
    // newly added.
    const bool any = std::find(selected.begin(), selected.end(), true) != selected.end();
    host.messageBox(any ? "DUPE QSOデータが選択されました。\n不要な場合は削除して下さい。"
                        : "DUPE QSOデータはありません。",
                    Buttons::Ok, Icon::Information);
    return added;
}

} // namespace hanto
