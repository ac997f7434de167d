#pragma once
// The QSO edit dialog in insert mode ("新規QSO入力", Ctrl+Q): its start values,
// the current-time option, its keys and its range checks. The dialog's fields
// are those of QsoEditDialog; this object changes them as the keys ask.
#include "platform/KeyEvent.h"
#include "document/DocumentDialogs.h"

#include <cstdint>
#include <optional>
#include <string>

namespace hanto {

class NewQsoEntry {
public:
    static constexpr const char* kTitle = "新規QSO入力";
    static constexpr const char* kCurrentTimeLabel = "現在時刻(&U)";
    static constexpr const char* kCurrentTimeTip = "交信日時に現在時刻を使用する場合はチェックします";

    enum class Field { Callsign, ReceivedNumber, Operator, Memo, Other };

    explicit NewQsoEntry(QsoEditDialog& dialog) : d_(dialog) {}

    // Start values; the date and time are Japan's at `now` (UTC seconds since
    // 1970) while "現在時刻" is on.
    void open(std::int64_t now);
    bool useCurrentTime = true;
    void setTimeFrom(std::int64_t now);

    // A key with the field that has the focus; true when the key was used (it
    // is then not typed). `focus` follows the keys that move it.
    bool keyDown(const KeyEvent& e, Field& focus, std::int64_t now);

    void stepMinute(int delta);
    void nextBand();
    void nextMode();
    void nextPower();
    // 'R', 'S' or 'T' of the received or the sent report.
    void stepReport(char which, bool sent);

    // The first field out of its range on OK, as a message; nothing when all fit.
    std::optional<std::string> rangeProblem() const;

private:
    void modeChanged();
    QsoEditDialog& d_;
};

} // namespace hanto
