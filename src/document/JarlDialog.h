#pragma once
// The dialog "JARL電子ログ作成" that collects the summary sheet's values before
// the JARL electronic log is written. Texts are UTF-8 as shown.
//
// The values belong to the log: they are kept in a side file beside it (the
// log's name with ".jarl"), never in the log file itself, and come back the
// next time that log is submitted. The entrant's name, address, e-mail and
// signature are also kept in "Hanto.ini" for the next contest.
#include "platform/Host.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hanto {

class CHantoDoc;
class Settings;
struct JarlSummary;

struct JarlDialog : Dialog {
    static constexpr const char* kTitle = "JARL電子ログ作成";
    static constexpr const char* kHelpPage = "jarl.html";

    // The contest's category codes with what each means ("CAM  電信 全バンド
    // 100W"), when its definition lists them; the code field stays free text.
    std::vector<std::string> categoryChoices;
    std::string categoryCode;   // "参加部門コード(&K):" editable drop-down
    std::string callsign;       // "コールサイン(&C):" with /area when portable
    std::string opCallsign;     // "運用者のコールサイン(&O):"
    std::string name;           // "氏名(&N):"
    std::string address;        // "住所(&A):" several lines
    std::string email;          // "電子メール(&E):"
    std::string power;          // "空中線電力(&P):" watts
    std::string operators;      // "運用者リスト(&M):" multi-operator entries
    std::string date;           // "日付(&D):"
    std::string signature;      // "署名(&S):"
    std::string oath;           // "宣誓文(&T):" several lines
    // Shown, not edited: what the file will say.
    std::string contestName;
    std::int64_t totalScore = 0;
    std::string coefficientText;   // Field Day's FDCOEFF, empty elsewhere

    // Ctrl+H in the dialog: the help page of the submission.
    std::function<void()> openHelp;

    const char* dialogName() const override { return "JarlDialog"; }
};

// The category code of a choice: its first word ("CAM" of "CAM  電信 ...").
std::string categoryCodeOfChoice(const std::string& choice);

// The side file that keeps a log's summary values: beside the log, its name
// with ".jarl". Empty for an untitled log.
std::filesystem::path jarlSideFile(const std::string& logFileName);
// Reads and writes the values of a side file (CP932 lines "Key=value", a line
// end inside a value kept as "\n"). Reading a missing file leaves `summary`
// alone and gives false.
bool readJarlSideFile(const std::filesystem::path& file, JarlSummary& summary);
bool writeJarlSideFile(const std::filesystem::path& file, const JarlSummary& summary);

// What a committee would reject, one sentence each: no category code, no
// callsign, a total of 0 in an entry that is no check log.
std::vector<std::string> jarlEntryWarnings(const JarlSummary& summary);

// Runs the dialog for the document's log: values of its side file, else the
// ones remembered in the settings; then the checks. Characters the file cannot
// hold are refused and the dialog comes back; the warnings ask whether to
// write all the same ("いいえ" goes back to the dialog). On OK the values
// become the document's, its side file and the remembered ones are written.
// False on cancel.
bool runJarlDialog(CHantoDoc& doc);

} // namespace hanto
