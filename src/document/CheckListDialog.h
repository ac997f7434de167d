#pragma once
// The dialog "重複ﾁｪｯｸﾘｽﾄの設定" of the duplicate check list. Texts are UTF-8.
#include "platform/Host.h"

namespace hanto {

class CHantoDoc;

struct CheckListSettingsDialog : Dialog {
    int stationsPerLine = 8;        // "1行あたりの局数(&C):"
    int charactersPerStation = 8;   // "1局あたりの文字数(&L):"
    bool showPortable = true;       // "ポータブル('/')の表示をする(&P)"
    // Values the fields accept; the list needs at least one station per line.
    static constexpr int kMinimum = 1;
    static constexpr int kMaximum = 999;
    const char* dialogName() const override { return "CheckListSettingsDialog"; }
};

// Opens with the document's settings, the characters per station widened to
// fit the longest callsign of the log; OK stores the three values (kept within
// the accepted range). False on cancel. Also the Tools, settings entry
// "重複チェックリスト(&C)...".
bool runCheckListSettings(CHantoDoc& doc);

} // namespace hanto
