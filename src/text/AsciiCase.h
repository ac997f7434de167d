#pragma once
// Callsigns, rig commands and prefixes are compared in upper case. Only the
// ASCII letters change: a CP932 byte is never a letter to the C locale either,
// and the result does not depend on the locale the program runs in.
#include <string>
#include <string_view>

namespace hanto::text {

inline std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace hanto::text
