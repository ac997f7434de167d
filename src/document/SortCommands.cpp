/*
 * The View menu's sort commands: `sortByColumn` maps a column to a sort key, asks, and then goes
 * through `sortLog`, which reorders, commits and refreshes the views.
 */
#include "document/SortCommands.h"

#include "document/CHantoDoc.h"
#include "log/SortOrders.h"
#include "platform/Host.h"

namespace hanto {

bool sortLog(CHantoDoc& doc, unsigned key)
{
    if (doc.count() < 2) {
        doc.host().messageBox("ソートすべきデータがありません。", Buttons::Ok, Icon::Information);
        return false;
    }
    // The modified flag is set before the reorder; the busy cursor covers only the sort and the
    // commit.
    doc.setModified();
    {
        BusyCursor busy(doc.host());
        sortQsos(doc.qsoListForReorder(), key);
        doc.commit();
    }
    doc.updateAllViews();
    return true;
}

bool sortByColumn(CHantoDoc& doc, int column)
{
    const unsigned key = sortKeyForColumn(column);
    // A column with no sort key (0) or an empty log returns false without asking.
    if (key == 0 || doc.empty())
        return false;
    if (doc.host().messageBox("この列でソートしますか?", Buttons::OkCancel, Icon::Question) !=
        Answer::Ok)
        return false;
    return sortLog(doc, key);
}

} // namespace hanto
