#pragma once
// The log window's "DUPE QSOの削除": selects the duplicated records of the log so
// the operator can look at them before deleting.
#include <cstddef>
#include <vector>

namespace hanto {

class CHantoDoc;

// Asks, sorts the log, selects the repeated records in `selected` (one flag per
// row; rows selected before stay selected; resized to the log) and tells the
// operator. Nothing is deleted. Returns the number of rows it selected.
std::size_t selectDuplicateRecords(CHantoDoc& doc, std::vector<bool>& selected);

} // namespace hanto
