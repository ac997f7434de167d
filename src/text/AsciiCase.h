#pragma once
// Callsigns, rig commands and prefixes are compared in upper case. Only the
// ASCII letters change, so the result does not depend on the locale the
// program runs in. The text is CP932: the second byte of a double-byte
// character can look like an ASCII letter ("値" is 0x92 'l') and is left alone.
#include "text/Cp932.h"

#include <string>
#include <string_view>

namespace hanto::text {

inline std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (isLeadByte(c))
            ++i;   // the trail byte stays as it is
        else if (c >= 'a' && c <= 'z')
            out[i] = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

} // namespace hanto::text
