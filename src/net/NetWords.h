#pragma once
// Small text helpers of the protocol lines (their words: text/Words.h).
#include <string>
#include <string_view>
#include <vector>

namespace hanto::net {

// The line without its CR and LF bytes.
std::string withoutLineEnd(std::string_view line);
// Every tab as a blank.
std::string tabsAsBlanks(std::string text);

} // namespace hanto::net
