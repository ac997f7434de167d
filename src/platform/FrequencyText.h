#pragma once
// The rig frequency as the status line shows it: Hz without the last digit,
// dotted before the last two and the last six characters (7012345 gives
// "7.012.34").
#include <cstdint>
#include <string>

namespace hanto {

std::string frequencyText(std::int64_t hz);

} // namespace hanto
