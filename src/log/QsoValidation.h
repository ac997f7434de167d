#pragma once
// Messages for band, mode and power typed as text in the edit, insert and bulk
// change dialogs. Texts are UTF-8, as typed in the user interface.
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

struct TypedCodes {
    std::string band;
    std::string mode;
    std::string power;
};

enum class CodeField { Band, Mode, Power };

// "ﾊﾞﾝﾄﾞ %s は不正です。" (or the mode or power one) for the typed text.
std::string invalidCodeMessage(CodeField field, std::string_view typed);

// One message per field that does not convert, in the order band, mode, power:
// "ﾊﾞﾝﾄﾞ %s は不正です。" and its siblings.
std::vector<std::string> invalidCodeMessages(const TypedCodes& typed);

// The insert dialog's single message: one line per problem, empty callsign first.
// Empty when everything is valid.
std::string insertProblems(std::string_view callsign, const TypedCodes& typed);

} // namespace hanto
