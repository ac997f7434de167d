#pragma once
// "選択されたQSO行の一括変更": one change applied to every selected QSO, limited
// to one band and/or one mode if asked. Texts are UTF-8 as typed.
#include "platform/Host.h"

#include <string>
#include <vector>

namespace hanto {

class CHantoDoc;

struct BulkChangeDialog : Dialog {
    template <typename T>
    struct Change {
        bool enabled = false;
        T value{};
    };
    Change<int> year, month, day;          // "交信日(&D)" sets the date
    bool shiftTime = false;                // "交信時間(&T)" ... "分 ずらす"
    int shiftHours = 0;
    int shiftMinutes = 0;
    Change<int> sentRst;                   // "送信RST(&R)"
    Change<std::string> sentNumber;        // "送信ﾅﾝﾊﾞｰ(&N)"
    Change<int> receivedRst;               // "受信RST(&R)"
    Change<std::string> band;              // "ﾊﾞﾝﾄﾞ(&B)"
    Change<std::string> mode;              // "ﾓｰﾄﾞ(&W)"
    Change<std::string> power;             // "ﾊﾟﾜｰ(&P)"
    Change<int> txNumber;                  // "TX#(&X)"
    Change<int> points;                    // "得点(&I)"
    Change<std::string> operatorName;      // "ｵﾍﾟﾚｰﾀ(&O)"
    Change<std::string> memo;              // "ﾒﾓ(&M)"
    // "変更条件": only QSOs on this band / in this mode.
    Change<std::string> onlyBand;
    Change<std::string> onlyMode;

    const char* dialogName() const override { return "BulkChangeDialog"; }
};

// Runs the dialog over the selected rows; returns how many QSOs changed.
int bulkChangeSelected(CHantoDoc& doc, const std::vector<int>& rows);

} // namespace hanto
