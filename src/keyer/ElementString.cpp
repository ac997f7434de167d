/*
 * Turns text into the element string the engine times on the host, and single characters into the
 * code bytes a device-timed keyer takes; both read the same MorseTable.
 */
#include "keyer/ElementString.h"

namespace hanto {

std::string buildElements(std::string_view text, const MorseTable& table)
{
    std::string out;
    bool joining = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            out += '_';
            joining = false;
            continue;
        }
        if (c == '~') {
            joining = true;
            continue;
        }
        if (!table.has(c))
            continue;
        out += table.elements(c);
        // Example: "AB C" gives ".-,-..._-.-.," because B gets no comma before the blank, whose
        // '_' already separates the words.
        const bool blankFollows = i + 1 < text.size() && text[i + 1] == ' ';
        if (!blankFollows && !joining)
            out += ',';
    }
    return out;
}

std::uint8_t deviceCode(char c, const MorseTable& table)
{
    if (c == ' ')
        return 0x80;
    if (c == '~')
        return 0xFF;
    return table.code(c);
}

} // namespace hanto
