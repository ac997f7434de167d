/*
 * Builds one band's duplicate check list as text. lastLetterGroup files each QSO's callsign under
 * a letter group, and each group is put in time order. appendGroup then lays the groups out in
 * columns between an indented title and a station count. QSOs whose group falls outside 0..26 go
 * to the invalid callback and are neither listed nor counted.
 */
#include "formats/CheckList.h"

#include "formats/TextOutput.h"
#include "log/QsoCodes.h"

#include <algorithm>
#include <cstdlib>

namespace hanto {
namespace {

// Calls of these entities carry a '/' inside their prefix.
constexpr std::array<std::string_view, 8> kSlashPrefixes = {"CE0X", "CE0Y", "CE0Z", "KH5K",
                                                           "KH7K", "VP2E", "VP2M", "VP2V"};
// A '/' before this index, in a call that starts with one of these prefixes, is not treated as a
// separator.
constexpr std::size_t kSlashPrefixSkip = 5;

// '@' (64) gives 0 and 'A' .. 'Z' give 1 .. 26; digits fall outside that range, e.g. '1' gives
// -15.
int groupOfChar(char c) { return static_cast<unsigned char>(c) - 64; }
bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

std::string upperCased(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// "JA1ABC/1" is shown as "JA1ABC" when the portable designator is hidden.
std::string stationText(const std::string& callsign, bool showPortable)
{
    std::size_t n = callsign.size();
    // Only a single trailing digit after the '/' is removed: "JA1ABC/P" and "JA1ABC/10" stay
    // whole.
    if (!showPortable && n >= 2 && callsign[n - 2] == '/' && callsign[n - 1] >= '0' &&
        callsign[n - 1] <= '9')
        return callsign.substr(0, n - 2);
    return callsign;
}

void appendBlanks(std::string& out, int width)
{
    // The C rule for a negative field width: that many blanks, left-justified.
    out.append(static_cast<std::size_t>(std::abs(width)), ' ');
}

void appendGroup(std::string& out, int group, const std::vector<const CQso*>& stations,
                 const CheckListLayout& layout)
{
    const std::size_t perLine = static_cast<std::size_t>(layout.stationsPerLine);
    int previousLength = 0;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        std::string text = stationText(stations[i]->callsign, layout.showPortable);
        formats::blankControls(text);
        // Every stationsPerLine stations start a line. A group's first line opens with "[A] " (its
        // letter, '@' for group 0), and later lines open with four blanks so the columns line up.
        std::size_t column = i % perLine;
        if (column == 0)
            out += i == 0 ? formats::cformat("[%c] ", 64 + group) : std::string("    ");
        else
            appendBlanks(out, layout.charactersPerStation - previousLength);
        out += text;
        previousLength = static_cast<int>(text.size());
        if (column == perLine - 1)
            out += '\n';
    }
    if (stations.size() % perLine != 0)
        out += '\n';
    out += '\n';
}

} // namespace

const std::array<std::string_view, 16> kCheckListSuffixes = {
    ".1R9D.TXT", ".3R5D.TXT", ".7D.TXT",    ".10D.TXT",   ".14D.TXT",   ".18D.TXT",
    ".21D.TXT",  ".24D.TXT",  ".28D.TXT",   ".50D.TXT",   ".144D.TXT",  ".430D.TXT",
    ".1200D.TXT", ".2400D.TXT", ".5600D.TXT", ".10GD.TXT"};

int lastLetterGroup(std::string_view callsign)
{
    std::string call = upperCased(callsign);
    // An empty call gets a value outside 0..26, so its QSO goes to the invalid callback.
    if (call.empty())
        return -64;
    int candidate = groupOfChar(call.back());
    if (call.find('/') == std::string::npos)
        return candidate;
    // In these prefixes a '/' among the first five characters is part of the prefix.
    std::size_t searchFrom = 0;
    for (auto prefix : kSlashPrefixes)
        if (call.starts_with(prefix))
            searchFrom = std::min(kSlashPrefixSkip, call.size());
    // Walks the '/'-separated parts left to right. A part at least as long as the best so far
    // becomes the candidate if it ends in a letter; otherwise the best length resets to 0. E.g.
    // "JA1ABC/1": "JA1ABC" gives 'C' = 3 with best 6.
    std::size_t start = 0;
    std::size_t best = 0;
    for (std::size_t slash = call.find('/', searchFrom); slash != std::string::npos;
         slash = call.find('/', start)) {
        std::size_t length = slash - start;
        if (length >= best) {
            char last = length > 0 ? call[slash - 1] : '/';
            if (isUpperLetter(last)) {
                candidate = groupOfChar(last);
                best = length;
            } else {
                best = 0;
            }
        }
        start = slash + 1;
    }
    std::string_view final = std::string_view(call).substr(start);
    // The final part wins when it is at least as long and does not start with "BY". E.g.
    // "W1/JA1ABC" resets best to 0 at "W1", so "JA1ABC" gives 'C'; in "JA1ABC/1" the final "1" is
    // shorter, so 3 stands.
    if (final.size() >= best && !final.starts_with("BY"))
        candidate = groupOfChar(call.back());
    return candidate;
}

BandCheckList checkListForBand(const std::vector<const CQso*>& bandQsos, int band,
                               const CheckListLayout& layout,
                               const std::function<void(const CQso&)>& invalid)
{
    // Taken from the end of the log, each behind the QSOs of its group that are
    // not later: time order, equal times in reverse log order.
    std::array<std::vector<const CQso*>, kLetterGroups> groups;
    BandCheckList list;
    for (auto it = bandQsos.rbegin(); it != bandQsos.rend(); ++it) {
        int g = lastLetterGroup((*it)->callsign);
        if (g < 0 || g >= kLetterGroups) {
            invalid(**it);
            continue;
        }
        groups[static_cast<std::size_t>(g)].push_back(*it);
        ++list.stations;
    }
    for (auto& group : groups)
        std::stable_sort(group.begin(), group.end(),
                         [](const CQso* a, const CQso* b) { return a->time < b->time; });

    const int width = layout.charactersPerStation * layout.stationsPerLine + 4;
    formats::appendf(list.text, "%*s---  Check List  Band: %s MHz  ---\n\n", width / 2 - 19, "",
                     bandText(band).c_str());
    for (int g = 0; g < kLetterGroups; ++g)
        if (!groups[static_cast<std::size_t>(g)].empty())
            appendGroup(list.text, g, groups[static_cast<std::size_t>(g)], layout);
    formats::appendf(list.text, "%*s---  Stations: %d ---\n", width / 2 - 13, "", list.stations);
    return list;
}

} // namespace hanto
