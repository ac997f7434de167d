/*
 * Splits a line into words in a single pass, carrying a flag for being inside quotes; empty words,
 * including "", are dropped.
 */
#include "text/Words.h"

namespace hanto::text {
namespace {

bool isSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

} // namespace

std::vector<std::string> splitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    const std::size_t n = line.size();
    while (at < n) {
        while (at < n && isSeparator(line[at]))
            ++at;
        if (at >= n)
            break;
        bool quoted = false;
        // The opening quote is skipped. A quote inside a word toggles the flag but stays in the
        // text, so ab"c d"e gives the single word ab"c d"e.
        if (line[at] == '"') {
            quoted = true;
            ++at;
        }
        std::size_t start = at;
        while (at < n && (quoted || !isSeparator(line[at]))) {
            if (line[at] == '"')
                quoted = !quoted;
            ++at;
        }
        std::string_view word = line.substr(start, at - start);
        // "A B" gives A B: the closing quote ends the quoted part, and this drops it from the
        // word.
        if (!word.empty() && word.back() == '"')
            word.remove_suffix(1);
        if (!word.empty())
            words.emplace_back(word);
    }
    return words;
}

} // namespace hanto::text
