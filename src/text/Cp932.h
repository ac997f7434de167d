#pragma once
// The one place that converts between the Shift-JIS (CP932) bytes of records and
// files and the UTF-8 texts of the user interface.
#include <cstddef>
#include <string>
#include <string_view>

namespace hanto::text {

// UTF-8 to CP932. Characters CP932 cannot hold become '?'.
std::string toCp932(std::string_view utf8);

// The first character of a UTF-8 text that CP932 cannot hold (an emoji, a
// character of another script), as UTF-8; empty when every one fits. A text
// that is not valid UTF-8 gives its first bad byte.
std::string firstCharacterOutsideCp932(std::string_view utf8);

// CP932 to UTF-8. Bytes that are not valid CP932 become U+FFFD.
std::string fromCp932(std::string_view cp932);

// True when the byte opens a double-byte CP932 character.
constexpr bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Number of bytes of `s` that fit into `capacity` bytes without splitting a
// double-byte character.
std::size_t fitLength(std::string_view s, std::size_t capacity);

// `s` cut to at most `capacity` bytes at a character boundary.
std::string cutToBytes(std::string_view s, std::size_t capacity);

} // namespace hanto::text
