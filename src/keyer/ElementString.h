#pragma once
// Text to what the keyer sends: the element string for host timing ('.' dot,
// '-' dash, ',' letter space, '_' word space) and the code bytes the device
// takes for device timing.
#include "keyer/MorseTable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hanto {

// A character in the table gives its elements, followed by a letter space
// unless a blank follows or a '~' join runs; a blank gives a word space and
// ends the join; characters not in the table give nothing.
std::string buildElements(std::string_view text, const MorseTable& table);

// The device's code of one character: the table code, 0x80 for a blank, 0xFF
// for the '~' join, 0 for a character the table lacks.
std::uint8_t deviceCode(char c, const MorseTable& table);

} // namespace hanto
