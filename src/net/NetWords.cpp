/*
 * Small text helpers for protocol lines. They strip line ends, turn tabs into blanks and read a
 * bounded decimal number. Built from these, stationLineEvent maps another station's line to the
 * NetLine event the main frame takes, keyed by the line's command word.
 */
#include "net/NetWords.h"

#include "text/Words.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace hanto::net {

std::string withoutLineEnd(std::string_view line)
{
    std::string out(line);
    std::erase_if(out, [](char c) { return c == '\r' || c == '\n'; });
    return out;
}

std::string tabsAsBlanks(std::string text)
{
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

std::optional<long> decimalNumber(const std::string& word)
{
    // Nine characters, sign included, keep any accepted value below 10^9, so the later cast to int
    // cannot overflow. strtol still allows a leading sign or blanks; the end check refuses only
    // trailing characters.
    if (word.empty() || word.size() > 9)
        return std::nullopt;
    char* end = nullptr;
    const long n = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0')
        return std::nullopt;
    return n;
}

std::optional<NetLine> stationLineEvent(std::string_view line)
{
    static constexpr std::pair<std::string_view, NetKind> kKinds[] = {
        {"Q:", NetKind::Qso},   {"B:", NetKind::BeforeImage},    {"A:", NetKind::AfterImage},
        {"L:", NetKind::Lock},  {"D:", NetKind::Delete},         {"W:", NetKind::Wanted},
        {"WC:", NetKind::WantedCleared}, {"M:", NetKind::Spot},
    };
    const std::vector<std::string> words = text::splitWords(line);
    if (words.size() < 2)
        return std::nullopt;
    const auto sender = decimalNumber(words[0]);
    if (!sender)
        return std::nullopt;
    const std::string& command = words[1];
    // The command must equal a listed kind exactly, so 'WC:' never matches 'W:'. For '3 Q: JA1ABC
    // 599' the record is 'JA1ABC 599'; a kind with no blank after it gives an empty record.
    for (const auto& [text, kind] : kKinds) {
        if (command != text)
            continue;
        // The rest of the line after the kind and its blank.
        const std::size_t at = line.find(command + " ");
        std::string record = at == std::string_view::npos
                                 ? std::string()
                                 : withoutLineEnd(line.substr(at + command.size() + 1));
        return NetLine{static_cast<int>(*sender), kind, std::move(record)};
    }
    return std::nullopt;
}

} // namespace hanto::net
