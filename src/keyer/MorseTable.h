#pragma once
// The CW character table: one code byte per (CP932 single-byte) character.
// A code holds the elements from its top bit down, 0 for a dot and 1 for a
// dash, then a single 1 bit that ends them ("A" .- is 0x60). Built in are the
// International code and the Japanese Wabun code on the half-width katakana;
// the optional file "UsbKeyer.tbl" replaces or adds characters.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace hanto {

class MorseTable {
public:
    static constexpr int kMaxElements = 7;
    static constexpr const char* kFileName = "UsbKeyer.tbl";

    MorseTable();

    // 0 when the character has no code.
    std::uint8_t code(char c) const { return codes_[static_cast<unsigned char>(c)]; }
    // The elements of a character as '.' and '-'; empty when it has none.
    std::string elements(char c) const { return codeElements(code(c)); }
    bool has(char c) const { return code(c) != 0; }

    // Sets a character from a pattern of '.' (or '･') and '-' (or '_'); only the
    // first seven symbols count. False when the pattern holds no element.
    bool set(char c, std::string_view pattern);

    // Reads "character blank pattern" lines; ';' starts a comment line. Lines it
    // cannot use are skipped. Returns the number of characters set; a missing
    // file sets none.
    int loadFile(const std::filesystem::path& file);
    int loadText(std::string_view text);

    static std::string codeElements(std::uint8_t code);
    static std::uint8_t encode(std::string_view pattern);

private:
    std::array<std::uint8_t, 256> codes_{};
};

} // namespace hanto
