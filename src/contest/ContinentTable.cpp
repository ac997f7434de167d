/*
 * Maps callsigns to continents through a prefix table loaded from data lines of a prefix, or a
 * prefix range, followed by a continent. A range such as "JA-JS" is expanded by its last character
 * into JA, JB … JS. continentOf first picks the country part of the call, then tries its prefixes
 * from the longest loaded length down to one character. longest_ records the longest prefix added
 * and bounds that search.
 */
#include "contest/ContinentTable.h"

#include "contest/DataFileLines.h"
#include "io/FileIo.h"
#include "text/AsciiCase.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace hanto {

namespace {

bool isKnownContinent(std::string_view word)
{
    const auto& list = ContinentTable::kContinents;
    // The final entry of kContinents is left out of the search, so a data line can never map a
    // prefix to it.
    return std::find(std::begin(list), std::end(list) - 1, word) != std::end(list) - 1;
}

std::vector<std::string_view> segments(std::string_view call)
{
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const auto slash = call.find('/', from);
        // With no slash left, slash - from wraps around and substr takes the rest. "JA1ABC/3"
        // gives "JA1ABC" and "3", and a leading "/" gives an empty first part.
        parts.push_back(call.substr(from, slash - from));
        if (slash == std::string_view::npos)
            return parts;
        from = slash + 1;
    }
}

bool namesCountry(std::string_view segment)
{
    static constexpr std::array<std::string_view, 4> kStations = {"QRP", "QRPP", "MM", "AM"};
    // A part of one character, or one of these station words, does not name a country.
    return segment.size() >= 2 &&
           std::find(kStations.begin(), kStations.end(), segment) == kStations.end();
}

} // namespace

std::size_t ContinentTable::load(const std::filesystem::path& file)
{
    const auto bytes = io::readWholeFile(file);
    return bytes ? loadText(*bytes) : 0;
}

std::size_t ContinentTable::loadText(std::string_view text)
{
    // The result counts only new prefixes; a prefix given again takes the later continent but adds
    // nothing to the count.
    const std::size_t before = byPrefix_.size();
    forEachDataLine(text, [this](std::string_view line) {
        const auto words = firstWords(line);
        const std::string continent = text::upperAscii(words[1]);
        // Lines without a prefix, or with a continent not in the list, are skipped. Both words are
        // upper-cased, so case in the file does not matter.
        if (words[0].empty() || !isKnownContinent(continent))
            return;
        const std::string block = text::upperAscii(words[0]);
        const auto dash = block.find('-');
        if (dash == std::string::npos) {
            addPrefix(block, continent);
            return;
        }
        const std::string first = block.substr(0, dash);
        const std::string last = block.substr(dash + 1);
        // The two ends must be the same length and differ only in their last character, in order.
        // "JA-J", "JA-KS" and "JS-JA" are all dropped.
        if (first.empty() || first.size() != last.size() ||
            first.compare(0, first.size() - 1, last, 0, last.size() - 1) != 0 ||
            first.back() > last.back())
            return;
        for (char c = first.back(); c <= last.back(); ++c)
            addPrefix(first.substr(0, first.size() - 1) + c, continent);
    });
    return byPrefix_.size() - before;
}

void ContinentTable::addPrefix(std::string prefix, std::string_view continent)
{
    longest_ = std::max(longest_, prefix.size());
    byPrefix_[std::move(prefix)] = std::string(continent);
}

std::string ContinentTable::countryPart(std::string_view callsign)
{
    const std::string call = text::upperAscii(callsign);
    const auto parts = segments(call);
    // A call without "/" is its own country part.
    if (parts.size() == 1)
        return call;
    // The station's own call is the longest part; a country prefix stands
    // beside it.
    const auto base = std::max_element(parts.begin(), parts.end(),
                                       [](auto a, auto b) { return a.size() < b.size(); });
    // The first qualifying part in call order wins: "KH6/JA1ABC" gives "KH6", while "JA1ABC/QRP"
    // falls back to "JA1ABC". max_element keeps the first of equally long parts.
    for (auto it = parts.begin(); it != parts.end(); ++it)
        if (it != base && namesCountry(*it))
            return std::string(*it);
    return std::string(*base);
}

std::string_view ContinentTable::continentOf(std::string_view callsign) const
{
    const std::string part = countryPart(callsign);
    // With longest_ 3, "JA1ABC" tries "JA1", "JA" and "J" in turn; kUnknown comes back when none
    // is loaded.
    for (std::size_t length = std::min(longest_, part.size()); length > 0; --length) {
        const auto it = byPrefix_.find(part.substr(0, length));
        if (it != byPrefix_.end())
            return it->second;
    }
    return kUnknown;
}

} // namespace hanto
