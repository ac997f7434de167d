#include "net/NetWords.h"

#include <algorithm>

namespace hanto::net {
namespace {

bool isSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

} // namespace

std::vector<std::string> splitNetWords(std::string_view line)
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
        if (line[at] == '"') {
            quoted = true;
            ++at;
        }
        const std::size_t start = at;
        while (at < n && (quoted || !isSeparator(line[at]))) {
            if (line[at] == '"')
                quoted = !quoted;
            ++at;
        }
        std::string_view word = line.substr(start, at - start);
        if (!word.empty() && word.back() == '"')
            word.remove_suffix(1);
        if (!word.empty())
            words.emplace_back(word);
    }
    return words;
}

std::string withoutLineEnd(std::string_view line)
{
    std::string out(line);
    std::erase_if(out, [](char c) { return c == '\r' || c == '\n'; });
    return out;
}

std::string tabsAsBlanks(std::string text)
{
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

} // namespace hanto::net
