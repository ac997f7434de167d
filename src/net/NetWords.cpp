#include "net/NetWords.h"

#include <algorithm>

namespace hanto::net {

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
