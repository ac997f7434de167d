#pragma once
// Protocol lines are split into words at blanks, CR and LF; a double quote
// starts or ends a part in which blanks do not split.
#include <string>
#include <string_view>
#include <vector>

namespace hanto::net {

std::vector<std::string> splitNetWords(std::string_view line);
// The line without its CR and LF bytes.
std::string withoutLineEnd(std::string_view line);
// Every tab as a blank.
std::string tabsAsBlanks(std::string text);

} // namespace hanto::net
