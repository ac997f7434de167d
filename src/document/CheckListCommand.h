#pragma once
// Writes the duplicate check lists of the open log beside it.
#include <string>
#include <vector>

namespace hanto {

class CHantoDoc;

// The Tools menu's "重複チェックリスト(&D)...": runs the settings dialog, writes
// the files beside the log and names them in a message. Returns the paths written.
std::vector<std::string> writeCheckList(CHantoDoc& doc);

} // namespace hanto
