/*
 * Sorts QSO lists one key at a time with std::stable_sort. primaryKey reduces a request to the
 * first key bit set in a fixed order. sortsAfter compares two QSOs under that key, and sortImpl
 * uses it for every key except the Japanese callsign order, where it first computes a numeric
 * prefix and suffix key per QSO and sorts on those pairs. The public sorts wrap sortImpl for
 * owning, raw-pointer and by-value lists. The duplicate and merge orders chain such sorts, so the
 * last one becomes the primary key.
 */
#include "log/SortOrders.h"


#include <algorithm>
#include <utility>

namespace hanto {
namespace {

// Characters count as signed bytes, and positions past the end as 0.
int charAt(std::string_view s, std::size_t i)
{
    return i < s.size() ? static_cast<int>(static_cast<signed char>(s[i])) : 0;
}

// Key bits in the order they are tested; the first one set decides.
constexpr unsigned kKeyTestOrder[] = {kSortCallsign, kSortTime, kSortBand, kSortMode, kSortPower,
                                      kSortTx,       kSortPoints, kSortOperator, kSortMemo};

// Gives 0 when no key bit is set, so the modifier bits 0x1000 and 0x2000 alone select nothing.
unsigned primaryKey(unsigned key)
{
    for (unsigned bit : kKeyTestOrder)
        if (key & bit)
            return bit;
    return 0;
}

bool isJapaneseCallsignKey(unsigned key)
{
    return primaryKey(key) == kSortCallsign && !(key & kSortAsciiOrder);
}

const CQso& qsoOf(const CQso& q) { return q; }
const CQso& qsoOf(const CQso* q) { return *q; }
const CQso& qsoOf(const std::unique_ptr<CQso>& q) { return *q; }

template <class T>
void sortImpl(std::vector<T>& qsos, unsigned key)
{
    // A list of fewer than two QSOs, or a request without a key bit, is left untouched.
    if (qsos.size() < 2 || primaryKey(key) == 0)
        return;
    if (isJapaneseCallsignKey(key)) {
        // The callsign keys are worked out once per QSO, not once per comparison.
        const bool jaJhJr = key & kSortJaJhJrFirst;
        // Elements are moved into `keyed` and back again, so no CQso is copied; for unique_ptr
        // lists ownership passes through `keyed`.
        std::vector<std::pair<std::pair<int, int>, T>> keyed;
        keyed.reserve(qsos.size());
        for (auto& q : qsos) {
            std::string_view call = qsoOf(q).callsign;
            keyed.emplace_back(std::pair{callsignPrefixKey(call, jaJhJr), callsignSuffixKey(call)},
                               std::move(q));
        }
        // Pairs compare by prefix key, then suffix key, as compareCallsignJapanese does; callsigns
        // with equal keys keep their order.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (std::size_t i = 0; i < qsos.size(); ++i)
            qsos[i] = std::move(keyed[i].second);
        return;
    }
    // x goes before y exactly when y sorts strictly after x: with a stable sort
    // this is the order an insertion sort gives, equal keys keeping their order.
    std::stable_sort(qsos.begin(), qsos.end(), [key](const T& x, const T& y) {
        return sortsAfter(qsoOf(y), qsoOf(x), key);
    });
}

} // namespace

// Bytes from 0x80 up count as negative, so they sort before every ASCII byte.
int compareBytes(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = static_cast<signed char>(a[i]);
        int y = static_cast<signed char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int callsignPrefixKey(std::string_view c, bool jaJhJrFirst)
{
    // Only the first six characters matter: 0 to 2 here and 3 to 5 in the suffix key, with missing
    // ones read as 0.
    const int c0 = charAt(c, 0), c1 = charAt(c, 1), c2 = charAt(c, 2);
    const int area = (c2 - 39) % 10;   // '1'..'9' give 0..8, '0' gives 9
    // With c1 = 'A' and area 0, b is 0. So JA1 gives 0, JE1 4, JF1 5, JH1 7 and JR1 17, and each
    // further call area adds 1000, so JA2 gives 1000.
    const int b = c1 + 1000 * area - 65;
    if (c0 == 'J') {
        // With the JA.JH.JR flag, JH moves from 7 to 1 and JR from 17 to 2, right after JA at 0.
        if (jaJhJrFirst && c1 == 'H')
            return b - 6;
        if (jaJhJrFirst && c1 == 'R')
            return b - 15;
        return b;
    }
    // Non-JA prefixes land after the J prefixes of their area: 8J1 gives 9 + 800 = 809, and 7J1
    // gives 9 + 700 = 709.
    if (c0 == '8')
        return b + 800;
    if (c1 == 'J')
        return b + 700;
    // 7K1 gives 75 + 0 + 25 = 100, and 7N2 gives 78 + 10 + 25 = 113.
    return c1 + 10 * area + 25;   // 7K, 7L, 7M, 7N
}

int callsignSuffixKey(std::string_view c)
{
    const int c3 = charAt(c, 3), c4 = charAt(c, 4), c5 = charAt(c, 5);
    // A sixth character other than '/' means a three-letter suffix: ABC gives 67 + 1716 + 43940 -
    // 44992 = 731, above every two-letter suffix.
    if (c5 != 0 && c5 != '/')
        return c5 + 26 * c4 + 676 * c3 - 44992;   // AAA = 703 ... ZZZ = 18278
    return c4 + 26 * c3 - 1728;                   // AA = 27 ... ZZ = 702
}

int compareCallsignJapanese(std::string_view a, std::string_view b, bool jaJhJrFirst)
{
    // The keys are small ints, so the subtraction cannot overflow and its sign gives the order.
    int d = callsignPrefixKey(a, jaJhJrFirst) - callsignPrefixKey(b, jaJhJrFirst);
    if (d != 0)
        return d;
    return callsignSuffixKey(a) - callsignSuffixKey(b);
}

bool sortsAfter(const CQso& a, const CQso& b, unsigned key)
{
    // Only the primary key decides. Time, band and mode ascend, while power, TX, points and memo
    // length are reversed, so H (3) comes before P (0) and the highest or longest comes first.
    switch (primaryKey(key)) {
    case kSortCallsign:
        if (key & kSortAsciiOrder)
            return compareBytes(a.callsign, b.callsign) > 0;
        return compareCallsignJapanese(a.callsign, b.callsign, key & kSortJaJhJrFirst) > 0;
    case kSortTime: return a.time > b.time;
    case kSortBand: return a.band > b.band;
    case kSortMode: return a.mode > b.mode;
    case kSortPower: return a.power < b.power;
    case kSortTx: return a.txNumber < b.txNumber;
    case kSortPoints: return a.points < b.points;
    case kSortOperator: return compareBytes(a.operatorName, b.operatorName) > 0;
    case kSortMemo: return a.memo.size() < b.memo.size();
    default: return false;
    }
}

void sortQsos(std::vector<std::unique_ptr<CQso>>& qsos, unsigned key) { sortImpl(qsos, key); }
void sortQsos(std::vector<CQso*>& qsos, unsigned key) { sortImpl(qsos, key); }
void sortQsos(std::vector<CQso>& qsos, unsigned key) { sortImpl(qsos, key); }

void sortForDuplicateSearch(std::vector<std::unique_ptr<CQso>>& qsos)
{
    // The sorts run in reverse significance, points first and time last, so time is the primary
    // key.
    sortQsos(qsos, kSortPoints);
    sortQsos(qsos, kSortCallsignAscii);
    sortQsos(qsos, kSortTime);
}

namespace {
template <class T>
void mergeOrder(std::vector<T>& qsos)
{
    // Same chaining: callsign first, then time as the primary key.
    sortImpl(qsos, kSortCallsignAscii);
    sortImpl(qsos, kSortTime);
}
} // namespace

void sortForMerge(std::vector<std::unique_ptr<CQso>>& qsos) { mergeOrder(qsos); }
void sortForMerge(std::vector<CQso*>& qsos) { mergeOrder(qsos); }
void sortForMerge(std::vector<CQso>& qsos) { mergeOrder(qsos); }

const std::array<SortMenuItem, 11> kSortMenu = {{
    {"JA.JE.JF順(&E)", kSortCallsignJaJeJf, true},
    {"JA.JH.JR順(&H)", kSortCallsignJaJhJr, true},
    {"ASCIIｺｰﾄﾞ順(&A)", kSortCallsignAscii, true},
    {"交信時刻順(&T)", kSortTime, false},
    {"バンド順(&B)", kSortBand, false},
    {"モードﾞ順(&M)", kSortMode, false},
    {"パワー順(&P)", kSortPower, false},
    {"TX#順(&X)", kSortTx, false},
    {"ポイント順(&I)", kSortPoints, false},
    {"オペレータ順(&O)", kSortOperator, false},
    {"メモ順(&M)", kSortMemo, false},
}};

unsigned sortKeyForColumn(int column)
{
    // Indexed by column; 0 marks a column that does not sort.
    static constexpr std::array<unsigned, 19> kColumnKeys = {
        0, 0, kSortTime, kSortCallsign, 0, 0, 0, 0, 0, 0, 0, 0,
        kSortBand, kSortMode, kSortPower, kSortTx, kSortPoints, kSortOperator, kSortMemo};
    // A column that is negative or past the table gives 0 instead of indexing outside it.
    if (column < 0 || column >= static_cast<int>(kColumnKeys.size()))
        return 0;
    return kColumnKeys[static_cast<std::size_t>(column)];
}

} // namespace hanto
