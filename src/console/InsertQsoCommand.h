#pragma once
// "新規QSO入力": QSOs typed into the edit dialog in insert mode and put into the
// log at the cursor row or at its end, one after another until the operator
// closes the dialog.
#include <functional>
#include <optional>
#include <string>

namespace hanto {

class CHantoDoc;

// What the dialog opens with, kept from one use to the next for the whole run.
struct InsertDefaults {
    std::string sentNumber;   // UTF-8, as typed
    std::string band = "1.9";
    std::string operatorName;
    std::string power = "P";
};

// `cursorRow` is the focused and selected row, if any. `showRow` selects and
// scrolls to each inserted row. Returns how many QSOs were inserted.
int insertQsoDialog(CHantoDoc& doc, std::optional<int> cursorRow, InsertDefaults& defaults,
                    const std::function<void(int row)>& showRow);

} // namespace hanto
