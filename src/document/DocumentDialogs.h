#pragma once
// Dialog models of the log document's commands. Texts are UTF-8 as shown.
#include "platform/Host.h"

#include <cstdint>
#include <functional>
#include <string>

namespace hanto {

// "送信ﾅﾝﾊﾞｰの一括変更"
struct SentNumberDialog : Dialog {
    std::string sentNumber;   // "送信ﾅﾝﾊﾞｰ(&S):"
    const char* dialogName() const override { return "SentNumberDialog"; }
};

// "ﾅﾝﾊﾞｰ欄からﾏﾙﾁ欄へｺﾋﾟｰ"
struct NumberToMultiDialog : Dialog {
    int cutTail = 1;          // between "末尾の" and "文字をカットする"
    bool digitsOnly = false;  // "数字以外の文字以降をカットする"
    const char* dialogName() const override { return "NumberToMultiDialog"; }
};

// "QSOのｴﾃﾞｨｯﾄ": every field as the dialog shows it.
struct QsoEditDialog : Dialog {
    int line = 0;   // 1-based, read-only
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::string callsign;
    int sentRst = 0;
    std::string sentNumber;
    int receivedRst = 0;
    std::string receivedNumber;
    std::string multi1;
    bool newMulti1 = false;
    std::string multi2;
    bool newMulti2 = false;
    std::string band;    // texts as typed; validated on OK
    std::string mode;
    std::string power;
    int txNumber = 0;
    int points = 0;
    std::string operatorName;
    std::string memo;
    // Insert mode ("新規QSO入力"): the current-time box is shown, the keys of
    // the new-QSO entry apply, and `now` gives the clock for them.
    bool insertMode = false;
    bool useCurrentTime = true;
    std::function<std::int64_t()> now;
    const char* dialogName() const override { return "QsoEditDialog"; }
};

} // namespace hanto
