#pragma once
// Line handling shared by the multiplier file and the super-check list: both
// are read through a 255-byte line buffer, so an over-long line arrives in
// pieces of at most 254 bytes, each piece handled as a line of its own.
#include <array>
#include <functional>
#include <string_view>

namespace hanto {

inline constexpr std::size_t kDataLinePiece = 254;

// Calls `onLine` for every piece that is neither empty nor a ";" comment, with
// its line end removed. CR LF and LF both end a line.
void forEachDataLine(std::string_view text, const std::function<void(std::string_view)>& onLine);

// The first three white-space-separated words of a line; missing words are empty.
std::array<std::string_view, 3> firstWords(std::string_view line);

} // namespace hanto
