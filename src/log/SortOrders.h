#pragma once
// Sort orders of the log. Every sort is stable: equal keys keep their order, so
// several single-key sorts in a row give a multi-key order (the last sort is the
// primary key).
#include "log/CQso.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace hanto {

// Sort request bits. When several key bits are set only the first of the order
// 0x1, 0x2, 0x4, 0x8, 0x10, 0x40, 0x20, 0x80, 0x100 applies; 0x1000 and 0x2000
// modify the callsign order.
enum SortKey : unsigned {
    kSortCallsign = 0x0001,       // Japanese order: JA, JE, JF ... per call area
    kSortTime = 0x0002,
    kSortBand = 0x0004,
    kSortMode = 0x0008,
    kSortPower = 0x0010,          // H, M, L, P
    kSortPoints = 0x0020,         // highest first
    kSortTx = 0x0040,             // highest first
    kSortOperator = 0x0080,
    kSortMemo = 0x0100,           // longest first
    kSortAsciiOrder = 0x1000,
    kSortJaJhJrFirst = 0x2000,
    kSortCallsignJaJeJf = kSortCallsign,
    kSortCallsignJaJhJr = kSortCallsign | kSortJaJhJrFirst,
    kSortCallsignAscii = kSortCallsign | kSortAsciiOrder,
};

// Byte-wise order of signed bytes; a proper prefix sorts first. <0, 0, >0.
int compareBytes(std::string_view a, std::string_view b);
// Japanese call-sign order: prefix key, then suffix key; the difference of keys.
int compareCallsignJapanese(std::string_view a, std::string_view b, bool jaJhJrFirst);
int callsignPrefixKey(std::string_view callsign, bool jaJhJrFirst);
int callsignSuffixKey(std::string_view callsign);

// Whether `a` sorts strictly after `b` under `key` (direction included).
bool sortsAfter(const CQso& a, const CQso& b, unsigned key);

// Stable sorts of QSO lists in place.
void sortQsos(std::vector<std::unique_ptr<CQso>>& qsos, unsigned key);
void sortQsos(std::vector<CQso*>& qsos, unsigned key);
void sortQsos(std::vector<CQso>& qsos, unsigned key);

// Points, then callsign in character-code order, then time: by time, equal times
// by callsign, equal callsigns by points (highest first). Used before dupe
// deletion and analysis.
void sortForDuplicateSearch(std::vector<std::unique_ptr<CQso>>& qsos);
// Callsign in character-code order, then time: used before merging.
void sortForMerge(std::vector<std::unique_ptr<CQso>>& qsos);
void sortForMerge(std::vector<CQso*>& qsos);
void sortForMerge(std::vector<CQso>& qsos);

// The View menu's sort submenu, in menu order. Texts are UTF-8.
struct SortMenuItem {
    const char* text;
    unsigned key;
    bool callsignSubmenu;   // under "コールサイン順"
};
extern const std::array<SortMenuItem, 11> kSortMenu;

// Sort key of a log view column (index into kLogColumns: 2 Time, 3 CallSign,
// 12 Band, 13 Mode, 14 Pwr, 15 TX#, 16 Pts, 17 Operator, 18 Memo); 0 for the
// columns that do not sort.
unsigned sortKeyForColumn(int column);

} // namespace hanto
