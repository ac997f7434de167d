/*
 * Keeps one code byte per character byte, filled from the built-in international and Wabun tables
 * and optionally overridden from a text table. A code holds the elements from the top bit down
 * (dash 1, dot 0), then a 1 marker bit and zeros, so 0 means no entry. encode and codeElements
 * convert between a pattern and a code. set stores a code under a character and its other ASCII
 * case, and loadText parses "character pattern" lines into set.
 */
#include "keyer/MorseTable.h"

#include "io/FileIo.h"
#include "text/Cp932.h"

namespace hanto {
namespace {

struct Entry {
    const char* character;   // one CP932 byte
    const char* pattern;
};

// International code.
constexpr Entry kInternational[] = {
    {"A", ".-"}, {"B", "-..."}, {"C", "-.-."}, {"D", "-.."}, {"E", "."}, {"F", "..-."},
    {"G", "--."}, {"H", "...."}, {"I", ".."}, {"J", ".---"}, {"K", "-.-"}, {"L", ".-.."},
    {"M", "--"}, {"N", "-."}, {"O", "---"}, {"P", ".--."}, {"Q", "--.-"}, {"R", ".-."},
    {"S", "..."}, {"T", "-"}, {"U", "..-"}, {"V", "...-"}, {"W", ".--"}, {"X", "-..-"},
    {"Y", "-.--"}, {"Z", "--.."},
    {"0", "-----"}, {"1", ".----"}, {"2", "..---"}, {"3", "...--"}, {"4", "....-"},
    {"5", "....."}, {"6", "-...."}, {"7", "--..."}, {"8", "---.."}, {"9", "----."},
    {"@", ".--.-."}, {".", ".-.-.-"}, {",", "--..--"}, {"/", "-..-."}, {"\"", ".-..-."},
    {"'", ".----."}, {"?", "..--.."}, {"-", "-....-"}, {"(", "-.--."}, {")", "-.--.-"},
    {":", "---..."}, {"+", ".-.-."}, {"=", "-...-"},
};

// Wabun code on the half-width katakana (CP932 bytes).
constexpr Entry kWabun[] = {
    {"\xB1", "--.--"}, {"\xB2", ".-"}, {"\xB3", "..-"}, {"\xB4", "-.---"}, {"\xB5", ".-..."},
    {"\xB6", ".-.."}, {"\xB7", "-.-.."}, {"\xB8", "...-"}, {"\xB9", "-.--"}, {"\xBA", "----"},
    {"\xBB", "-.-.-"}, {"\xBC", "--.-."}, {"\xBD", "---.-"}, {"\xBE", ".---."}, {"\xBF", "---."},
    {"\xC0", "-."}, {"\xC1", "..-."}, {"\xC2", ".--."}, {"\xC3", ".-.--"}, {"\xC4", "..-.."},
    {"\xC5", ".-."}, {"\xC6", "-.-."}, {"\xC7", "...."}, {"\xC8", "--.-"}, {"\xC9", "..--"},
    {"\xCA", "-..."}, {"\xCB", "--..-"}, {"\xCC", "--.."}, {"\xCD", "."}, {"\xCE", "-.."},
    {"\xCF", "-..-"}, {"\xD0", "..-.-"}, {"\xD1", "-"}, {"\xD2", "-...-"}, {"\xD3", "-..-."},
    {"\xD4", ".--"}, {"\xD5", "-..--"}, {"\xD6", "--"},
    {"\xD7", "..."}, {"\xD8", "--."}, {"\xD9", "-.--."}, {"\xDA", "---"}, {"\xDB", ".-.-"},
    {"\xDC", "-.-"}, {"\xDD", ".-.-."},
    {"\xA6", ".---"},     // wo
    {"\xB0", ".--.-"},    // long vowel mark
    {"\xDE", ".."},       // dakuten
    {"\xDF", "..--."},    // handakuten
    {"\xA3", ".-.-.."},   // closing bracket
};

constexpr unsigned char kHalfWidthMiddleDot = 0xA5;
constexpr std::string_view kUtf8MiddleDot = "\xEF\xBD\xA5";

// ASCII only; CP932 katakana bytes pass through unchanged.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// One byte of the file's encoding: CP932 as the file is meant to be, or a UTF-8
// character that is one CP932 byte (a table written on a UTF-8 desktop).
bool singleByte(std::string_view token, char& out)
{
    // A one-byte token is taken as it is; anything longer must convert to exactly one CP932 byte,
    // and a lone '?' result is refused.
    if (token.size() == 1) {
        out = token[0];
        return true;
    }
    std::string converted = text::toCp932(token);
    if (converted.size() == 1 && converted[0] != '?') {
        out = converted[0];
        return true;
    }
    return false;
}

} // namespace

MorseTable::MorseTable()
{
    // Each table character is a single byte, so set also fills the lowercase letters.
    for (const auto& e : kInternational)
        set(e.character[0], e.pattern);
    for (const auto& e : kWabun)
        set(e.character[0], e.pattern);
}

// Example: ".-" gives bits 01 with count 2, then the marker makes 011, and shifting left by 5
// gives 0x60. The first character that is not a dot or dash ends the pattern, and elements past
// kMaxElements are dropped. A pattern with no elements gives 0.
std::uint8_t MorseTable::encode(std::string_view pattern)
{
    unsigned bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < pattern.size() && count < kMaxElements; ++i) {
        unsigned char c = static_cast<unsigned char>(pattern[i]);
        bool dash;
        if (c == '.' || c == kHalfWidthMiddleDot) {
            dash = false;
        } else if (c == '-' || c == '_') {
            dash = true;
        } else if (pattern.substr(i, kUtf8MiddleDot.size()) == kUtf8MiddleDot) {
            dash = false;
            i += kUtf8MiddleDot.size() - 1;
        } else {
            break;
        }
        bits = (bits << 1) | (dash ? 1U : 0U);
        ++count;
    }
    if (count == 0)
        return 0;
    bits = (bits << 1) | 1U;                  // end marker
    return static_cast<std::uint8_t>(bits << (7 - count));
}

std::string MorseTable::codeElements(std::uint8_t code)
{
    std::string out;
    if (code == 0)
        return out;
    // The lowest set bit is the marker; the bits above it, read from bit 7 down, are the elements.
    // Example: 0x60 has its marker at bit 5, so bits 7 and 6 give ".-".
    int marker = 0;
    while (!(code & (1U << marker)))
        ++marker;
    for (int bit = 7; bit > marker; --bit)
        out += (code & (1U << bit)) ? '-' : '.';
    return out;
}

bool MorseTable::set(char c, std::string_view pattern)
{
    std::uint8_t code = encode(pattern);
    // A pattern with no elements is refused and leaves any earlier code in place.
    if (code == 0)
        return false;
    codes_[static_cast<unsigned char>(c)] = code;
    char u = upper(c);
    // Example: set('a', ".-") stores the code under 'a' and 'A'.
    if (u != c)
        codes_[static_cast<unsigned char>(u)] = code;
    if (c >= 'A' && c <= 'Z')
        codes_[static_cast<unsigned char>(c - 'A' + 'a')] = code;
    return true;
}

int MorseTable::loadText(std::string_view textBytes)
{
    int count = 0;
    std::size_t pos = 0;
    while (pos < textBytes.size()) {
        std::size_t end = textBytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = textBytes.size();
        std::string_view line = textBytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == ';')
            continue;
        // Searching from index 1 lets the character itself be a blank. The token may be several
        // bytes, such as a UTF-8 character.
        std::size_t blank = line.find(' ', 1);
        if (blank == std::string_view::npos)
            continue;
        char c = 0;
        if (!singleByte(line.substr(0, blank), c))
            continue;
        std::string_view pattern = line.substr(blank + 1);
        // Blanks and tabs before the pattern are skipped; anything after the pattern is ignored by
        // encode.
        while (!pattern.empty() && (pattern.front() == ' ' || pattern.front() == '\t'))
            pattern.remove_prefix(1);
        if (set(c, pattern))
            ++count;
    }
    // The count of lines accepted. A later line for the same character replaces an earlier one.
    return count;
}

int MorseTable::loadFile(const std::filesystem::path& file)
{
    // A table is a few hundred bytes; anything much bigger is not one.
    auto bytes = io::readWholeFile(file, 1 << 20);
    // An unreadable file gives 0, the same as a file with no usable lines.
    return bytes ? loadText(*bytes) : 0;
}

} // namespace hanto
