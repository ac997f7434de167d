#pragma once
// Contest files and network lines share one word rule: words part at blanks,
// CR and LF, and a double quote starts or ends a part in which blanks do not
// split (a name with a blank travels as one word). A TAB is an ordinary
// character.
#include <string>
#include <string_view>
#include <vector>

namespace hanto::text {

std::vector<std::string> splitWords(std::string_view line);

} // namespace hanto::text
