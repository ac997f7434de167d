#pragma once
// Small text helpers of the protocol lines (their words: text/Words.h).
#include "platform/Events.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hanto::net {

// The line without its CR and LF bytes.
std::string withoutLineEnd(std::string_view line);
// Every tab as a blank.
std::string tabsAsBlanks(std::string text);
// A decimal number of at most nine digits; nothing for anything else.
std::optional<long> decimalNumber(const std::string& word);
// A line of another station that changes the log or the windows ("3 Q: ...",
// "B:", "A:", "L:", "D:", "W:", "WC:", "M:"), as the event the main frame takes;
// nothing for any other line.
std::optional<NetLine> stationLineEvent(std::string_view line);

} // namespace hanto::net
