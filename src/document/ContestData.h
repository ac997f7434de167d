#pragma once
// The log's contest data (header values), its dialog and its import from a
// zLog for Windows binary file.
#include "platform/Host.h"
#include "log/LogHeader.h"

#include <string>
#include <string_view>

namespace hanto {

class CHantoDoc;

// "ｺﾝﾃｽﾄﾃﾞｰﾀ". Texts are UTF-8 as the dialog shows them.
struct ContestDataDialog : Dialog {
    std::string callsign;
    std::string contestName;
    double version = 0;      // read-only
    bool utc = false;        // JST / UTC radio buttons
    unsigned coefficient = 0;
    const char* dialogName() const override { return "ContestDataDialog"; }
};

// "コンテストデータ(&C)...": edits the document's contest data; true on OK.
bool editContestData(CHantoDoc& doc);

enum class ContestImportResult { Imported, FromServer };
// Takes the contest data from the first 256 bytes of a zLog binary file into
// `header` (a shorter image leaves the rest of the header image as it was).
ContestImportResult importContestHeader(std::string_view bytes, LogHeader& header);

// "コンテストデータのインポート(&C)...": asks for a file and imports its header.
// True when the document's contest data changed.
bool importContestData(CHantoDoc& doc);

} // namespace hanto
