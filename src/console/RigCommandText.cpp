#include "console/RigCommandText.h"

#include <cctype>

namespace hanto {
namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// A prefix of one to three characters, a digit, one to four characters ending
// in a letter; a "/" anywhere marks a portable call.
bool hasCallsignShape(std::string_view text)
{
    if (text.find('/') != std::string_view::npos)
        return true;
    for (std::size_t digit = 1; digit <= 3 && digit < text.size(); ++digit) {
        if (!isDigit(text[digit]))
            continue;
        std::string_view suffix = text.substr(digit + 1);
        if (!suffix.empty() && suffix.size() <= 4 && isLetter(suffix.back()))
            return true;
    }
    return false;
}

} // namespace

bool isTypedRigCommand(std::string_view text)
{
    if (text.size() < 2)
        return false;
    switch (std::toupper(static_cast<unsigned char>(text.front()))) {
    case 'K': case 'I': case 'Y': case 'V': break;
    default: return false;
    }
    return !hasCallsignShape(text);
}

} // namespace hanto
