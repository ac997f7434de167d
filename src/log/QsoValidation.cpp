/*
 * Builds the error messages for band, mode and power typed as text. One table pairs each field's
 * display word with its converter and its TypedCodes member. Every function walks that table, runs
 * the converter on the typed text and reports each field whose result is negative.
 */
#include "log/QsoValidation.h"

#include "log/QsoCodes.h"

namespace hanto {
namespace {

struct CodeFieldInfo {
    const char* word;
    int (*convert)(std::string_view);
    std::string TypedCodes::*text;
};

// Rows follow CodeField order, so a CodeField cast to int indexes its own row.
constexpr CodeFieldInfo kCodeFields[] = {
    {"ﾊﾞﾝﾄﾞ", bandFromText, &TypedCodes::band},
    {"ﾓｰﾄﾞ", modeFromText, &TypedCodes::mode},
    {"ﾊﾟﾜｰ", powerFromText, &TypedCodes::power},
};

} // namespace

std::string invalidCodeMessage(CodeField field, std::string_view typed)
{
    return std::string(kCodeFields[static_cast<int>(field)].word) + " " + std::string(typed) +
           " は不正です。";
}

std::vector<std::string> invalidCodeMessages(const TypedCodes& typed)
{
    std::vector<std::string> messages;
    for (int i = 0; i < 3; ++i) {
        const std::string& text = typed.*kCodeFields[i].text;
        if (kCodeFields[i].convert(text) < 0)
            messages.push_back(invalidCodeMessage(static_cast<CodeField>(i), text));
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
    // Only the insert dialog's message checks the callsign, and only for emptiness; that line
    // comes before the code fields.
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
