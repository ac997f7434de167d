/*
 * Formats printf-style text into std::string: appendf, cformat and appendLinef all go through
 * vappendf. vappendf tries a 512-byte stack buffer first and, for longer results, formats a second
 * time straight into the string. Writers build files with LF line ends and convert them once with
 * toCrLf.
 */
#include "formats/TextOutput.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace hanto::formats {
namespace {

void vappendf(std::string& out, const char* format, va_list args)
{
    char buffer[512];
    va_list again;
    // The first vsnprintf consumes args, so a copy is kept for the second pass.
    va_copy(again, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    // A formatting error appends nothing.
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(n));
    } else {
        std::size_t old = out.size();
        // One extra byte for vsnprintf's terminating NUL, which the second resize removes again.
        out.resize(old + static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data() + old, static_cast<std::size_t>(n) + 1, format, again);
        out.resize(old + static_cast<std::size_t>(n));
    }
    va_end(again);
}

} // namespace

void appendf(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vappendf(out, format, args);
    va_end(args);
}

std::string cformat(const char* format, ...)
{
    std::string out;
    va_list args;
    va_start(args, format);
    vappendf(out, format, args);
    va_end(args);
    return out;
}

void padTo(std::string& line, std::size_t column)
{
    if (line.size() < column)
        line.append(column - line.size(), ' ');
}

void blankControls(std::string& text, std::size_t from)
{
    char* const end = text.data() + text.size();
    // from is clipped to the size, so a start past the end changes nothing.
    for (char* p = text.data() + std::min(from, text.size()); p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        *p = c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    }
}

std::string oneLine(std::string_view text)
{
    std::string out(text);
    blankControls(out);
    return out;
}

void appendLinef(std::string& out, const char* format, ...)
{
    const std::size_t at = out.size();
    va_list args;
    va_start(args, format);
    vappendf(out, format, args);
    va_end(args);
    // Blanking starts at the old size, so earlier lines keep their LFs and the LF added next is
    // the new line's only line end.
    blankControls(out, at);
    out += '\n';
}

std::string toCrLf(std::string_view text)
{
    std::string out;
    // Reserves room for about one CR per 32 bytes; the string still grows if the text needs more.
    out.reserve(text.size() + text.size() / 32 + 16);
    for (char c : text) {
        // Every LF gets a CR, so an existing CR LF becomes CR CR LF.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace hanto::formats
