#include "log/QsoValidation.h"

#include "log/QsoCodes.h"

namespace hanto {
namespace {

struct CodeField {
    const char* word;
    int (*convert)(std::string_view);
    std::string TypedCodes::*text;
};

constexpr CodeField kCodeFields[] = {
    {"ﾊﾞﾝﾄﾞ", bandFromText, &TypedCodes::band},
    {"ﾓｰﾄﾞ", modeFromText, &TypedCodes::mode},
    {"ﾊﾟﾜｰ", powerFromText, &TypedCodes::power},
};

} // namespace

std::vector<std::string> invalidCodeMessages(const TypedCodes& typed)
{
    std::vector<std::string> messages;
    for (const auto& field : kCodeFields) {
        const std::string& text = typed.*field.text;
        if (field.convert(text) < 0)
            messages.push_back(std::string(field.word) + " " + text + " は不正です。");
    }
    return messages;
}

std::string insertProblems(std::string_view callsign, const TypedCodes& typed)
{
    std::string message;
    auto add = [&message](const char* word, std::string_view text) {
        message += word;
        message += " \"";
        message += text;
        message += "\" は不正です。\n";
    };
    if (callsign.empty())
        add("ｺｰﾙｻｲﾝ", callsign);
    for (const auto& field : kCodeFields) {
        const std::string& text = typed.*field.text;
        if (field.convert(text) < 0)
            add(field.word, text);
    }
    return message;
}

} // namespace hanto
