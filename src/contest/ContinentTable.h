#pragma once
// Which continent a callsign's prefix belongs to, for the analysis by
// continent. The table is a small hand-made file ("continent.dat") of ITU
// prefix blocks; the longest prefix that matches the callsign wins.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hanto {

class ContinentTable {
public:
    // The continents in the order the analysis lists them; "?" for a callsign
    // no prefix matches.
    static constexpr std::string_view kContinents[] = {"AF", "AN", "AS", "EU", "NA", "OC", "SA", "?"};
    static constexpr std::string_view kUnknown = "?";

    // Lines "PREFIX CONTINENT" or "FIRST-LAST CONTINENT" (a block of prefixes
    // of one length that differ in their last character); ";" starts a comment.
    // Returns the number of prefixes added; a file that cannot be read adds none.
    std::size_t load(const std::filesystem::path& file);
    std::size_t loadText(std::string_view text);
    std::size_t size() const { return byPrefix_.size(); }

    std::string_view continentOf(std::string_view callsign) const;

    // The part of a callsign that names its country: the call itself, or the
    // prefix written before or after it ("KH6/JA1ABC", "JA1ABC/KH6"). One
    // character after a slash ("/1", "/P") and QRP, QRPP, MM and AM do not
    // name a country.
    static std::string countryPart(std::string_view callsign);

private:
    void addPrefix(std::string prefix, std::string_view continent);
    std::unordered_map<std::string, std::string> byPrefix_;
    std::size_t longest_ = 0;
};

} // namespace hanto
