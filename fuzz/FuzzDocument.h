#pragma once
// One log document shared by the runs of a fuzz target; it is emptied before
// each input. Messages go nowhere, questions are answered OK.
#include "document/CHantoDoc.h"

#include <string_view>

namespace hanto::fuzz {

CHantoDoc& document();
// Empties the log and, for append and merge, gives it a few QSOs first so the
// merge index has something to compare with.
void prepare(CHantoDoc& doc, LoadMode mode);
// Runs every writer over what was read, as an export would.
void exportEverything(const CHantoDoc& doc);
LoadMode modeOf(unsigned char selector);

} // namespace hanto::fuzz
