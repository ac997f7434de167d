#pragma once
// The View menu's sort commands on the open log.
namespace hanto {

class CHantoDoc;

// The View menu command: sorts the document's log by `key`, marks it modified
// and refreshes the views. With fewer than two QSOs it shows
// "ソートすべきデータがありません。" and returns false.
bool sortLog(CHantoDoc& doc, unsigned key);

// A click on a column header: on a sortable column of a non-empty log asks
// "この列でソートしますか?" and sorts on OK. True when the log was sorted.
bool sortByColumn(CHantoDoc& doc, int column);

} // namespace hanto
