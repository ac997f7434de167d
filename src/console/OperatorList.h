#pragma once
// The operator list "dat/zlog.op": operator names with a power letter per band.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

struct OperatorInfo {
    std::string name;                  // CP932, at most 31 bytes
    std::array<char, 16> powerLetters{};   // one letter per band code 0..15

    // Power code 0..3 for the band ("PLMH"); 3 (H) for any other letter.
    int powerOnBand(int band) const;
};

// Lines that are empty or begin with ";" are skipped; others give up to three
// words: name, default power letter, and a power text that gives the letter of
// each band when it is exactly 16 characters long.
std::vector<OperatorInfo> parseOperatorList(std::string_view text);
// A file that cannot be read gives an empty list.
std::vector<OperatorInfo> loadOperatorList(const std::filesystem::path& file);

} // namespace hanto
