#pragma once
// The record commands of the log window: edit, delete and find over the rows
// the operator selected. Rows are 0-based positions in the log.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

class CHantoDoc;

// The QSO edit dialog for each selected row in turn; with no row selected the
// operator is told to pick one. Returns how many QSOs were changed.
int editSelectedQsos(CHantoDoc& doc, const std::vector<int>& rows);

// Asks "このデータを削除しますか?" and deletes the selected rows. Returns how
// many QSOs were deleted.
int deleteSelectedQsos(CHantoDoc& doc, std::vector<int> rows);

// The first row from `start` on whose callsign contains `text` (bytes,
// case-sensitive); nothing when no row does.
std::optional<int> findCallsign(const CHantoDoc& doc, std::string_view text, int start);

// The find dialog's search: the row found, or the message and nothing. `next`
// is where the following search starts (after a miss: row 0 again).
std::optional<int> findNext(CHantoDoc& doc, std::string_view textUtf8, int& next);

// Files dropped on the log window: one is opened like File > Open (which asks
// before replacing a log that holds QSOs); more than one is refused with
// "複数ファイルは読み込めません。". Returns the file that was opened.
std::optional<std::string> dropFiles(CHantoDoc& doc, const std::vector<std::string>& paths);

} // namespace hanto
