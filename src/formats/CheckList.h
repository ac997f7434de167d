#pragma once
// The duplicate check list ("重複チェックリスト"): one text file per band listing
// every station worked there, grouped by the last letter of the home call and
// in time order within a group.
#include "log/CQso.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

constexpr int kLetterGroups = 27;   // '@' and 'A' .. 'Z'

// The group of a callsign, 0..26 for '@', 'A' .. 'Z': the last letter of its
// longest '/'-separated part, so a portable call files under its home call.
// Callsigns that end otherwise give values outside 0..26.
int lastLetterGroup(std::string_view callsign);

// Per-band file suffixes, by band code.
extern const std::array<std::string_view, 16> kCheckListSuffixes;

struct CheckListLayout {
    int stationsPerLine = 8;
    int charactersPerStation = 8;
    bool showPortable = true;
};

// The list of one band. `bandQsos` are the band's QSOs in log order; those whose
// group is out of range go to `invalid` and are left out.
struct BandCheckList {
    std::string text;   // LF line ends
    int stations = 0;
};
BandCheckList checkListForBand(const std::vector<const CQso*>& bandQsos, int band,
                               const CheckListLayout& layout,
                               const std::function<void(const CQso&)>& invalid);

} // namespace hanto
