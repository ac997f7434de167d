/*
 * Turns one text line from a DX cluster into a ClusterSpot, or rejects it. parseSpot strips
 * control characters and checks the "DX de" prefix. It splits the spotter off at the first colon,
 * then reads the frequency and the callsign as words with Words. A frequency outside every entry
 * of kBands refuses the line. The rest is split into an optional time at its end and a comment,
 * from which SNR, speed and a mode word are drawn. Without a mode word, the mode comes from
 * kSegments.
 */
#include "net/SpotParser.h"

#include "log/QsoCodes.h"

#include <array>
#include <cstdint>

namespace hanto::net {
namespace {

constexpr int kCw = 0;
constexpr int kSsb = 1;
constexpr int kFm = 2;
constexpr int kAm = 3;
constexpr int kRtty = 4;
constexpr int kOther = 5;

// Both bounds are inclusive, since spotBandOfKhz tests lower <= khz <= upper.
struct BandRange {
    double lower;   // kHz
    double upper;
};

// The log's sixteen bands as allocated somewhere in the world, so a spot heard
// in another region is not refused; "10G" takes every band from 10 GHz up.
constexpr std::array<BandRange, kBandCount> kBands{{
    {1800, 2000}, {3500, 4000}, {7000, 7300}, {10100, 10150},
    {14000, 14350}, {18068, 18168}, {21000, 21450}, {24890, 24990},
    {28000, 29700}, {50000, 54000}, {144000, 148000}, {420000, 450000},
    {1240000, 1300000}, {2300000, 2450000}, {5650000, 5925000}, {10000000, 250000000},
}};

struct Segment {
    double lower;   // kHz, the segment runs up to the next one
    int mode;
};

// Where a band's CW, data and phone (or FM) parts begin. A frequency takes the
// mode of the last segment starting at or below it; the first segment of every
// band starts at its lower edge.
constexpr Segment kSegments[] = {
    {1800, kCw}, {1840, kSsb},
    {3500, kCw}, {3570, kRtty}, {3600, kSsb},
    {7000, kCw}, {7040, kRtty}, {7060, kSsb},
    {10100, kCw}, {10130, kRtty},
    {14000, kCw}, {14070, kRtty}, {14100, kSsb},
    {18068, kCw}, {18095, kRtty}, {18110, kSsb},
    {21000, kCw}, {21070, kRtty}, {21150, kSsb},
    {24890, kCw}, {24915, kRtty}, {24930, kSsb},
    {28000, kCw}, {28070, kRtty}, {28300, kSsb}, {29500, kFm},
    {50000, kCw}, {50100, kSsb}, {51000, kFm},
    {144000, kCw}, {144100, kSsb}, {144500, kFm},
    {420000, kFm}, {430000, kCw}, {430100, kSsb}, {431000, kFm}, {432000, kCw}, {432100, kSsb}, {432400, kFm},
    {1240000, kFm}, {1296000, kCw}, {1296150, kSsb}, {1296800, kFm},
    {2300000, kFm}, {2304000, kCw}, {2304100, kSsb}, {2304800, kFm},
    {5650000, kFm}, {5760000, kCw}, {5760100, kSsb}, {5760800, kFm},
    {10000000, kFm}, {10368000, kCw}, {10368100, kSsb}, {10368800, kFm},
};

struct ModeWord {
    std::string_view word;
    int mode;
};

// Matched by spotModeOfWord against whole words in any case, so "ft8" counts but "FT8," with
// punctuation does not.
constexpr ModeWord kModeWords[] = {
    {"CW", kCw},        {"SSB", kSsb},      {"USB", kSsb},     {"LSB", kSsb},     {"PH", kSsb},
    {"PHONE", kSsb},    {"FM", kFm},        {"AM", kAm},       {"RTTY", kRtty},   {"FSK", kRtty},
    {"PSK", kRtty},     {"PSK31", kRtty},   {"PSK63", kRtty},  {"PSK125", kRtty}, {"BPSK", kRtty},
    {"BPSK31", kRtty},  {"FT8", kOther},    {"FT4", kOther},   {"JT65", kOther},  {"JT9", kOther},
    {"MSK144", kOther}, {"Q65", kOther},    {"JS8", kOther},   {"DIGI", kOther},  {"DATA", kOther},
    {"OLIVIA", kOther}, {"SSTV", kOther},
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperText(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = upper(c);
    return out;
}

// Only text is folded to upper case, so word must already be upper case. Lengths must match, so a
// prefix never matches.
bool equalsUpper(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (upper(text[i]) != word[i])
            return false;
    return true;
}

// Reads words off the front of a text, remembering where each one began.
class Words {
public:
    // The view is kept, not copied, so the text must outlive the Words.
    explicit Words(std::string_view text) : text_(text) {}
    // Skips blanks, then returns the run of non-blank characters. An empty view means the text is
    // used up, which is how every loop over Words ends.
    std::string_view next()
    {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
        const std::size_t start = at_;
        while (at_ < text_.size() && !isBlank(text_[at_]))
            ++at_;
        return text_.substr(start, at_ - start);
    }
    // The position just past the last word returned, before any blanks after it. parseSpot uses it
    // to take the rest of the line after the callsign.
    std::size_t offset() const { return at_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// "7012.0", "14025", "10368100.25": at most nine digits before the point and
// three after it.
std::optional<double> parseKhz(std::string_view word)
{
    // The integer part and the fraction are built separately: for "10368100.25", whole is 10368100
    // and fraction is 0.2 + 0.05. A tenth integer digit, a fourth decimal, a sign or any other
    // character refuses the word. "14025." with a bare point is accepted as 14025.
    std::int64_t whole = 0;
    std::size_t i = 0;
    for (; i < word.size() && isDigit(word[i]); ++i) {
        if (i >= 9)
            return std::nullopt;
        whole = whole * 10 + (word[i] - '0');
    }
    // An empty word, or one that starts with the point, has no integer digits and is refused.
    if (i == 0)
        return std::nullopt;
    double fraction = 0;
    if (i < word.size()) {
        if (word[i] != '.')
            return std::nullopt;
        ++i;
        double scale = 0.1;
        std::size_t decimals = 0;
        for (; i < word.size(); ++i, ++decimals) {
            if (!isDigit(word[i]) || decimals >= 3)
                return std::nullopt;
            fraction += (word[i] - '0') * scale;
            scale /= 10;
        }
    }
    return static_cast<double>(whole) + fraction;
}

// "1234Z" with a real hour and minute.
bool isTimeWord(std::string_view word)
{
    // Example: "2359Z" gives hour 23 and minute 59 and passes, while "2460Z" fails. The Z may be
    // lower case.
    if (word.size() != 5 || upper(word[4]) != 'Z')
        return false;
    for (int i = 0; i < 4; ++i)
        if (!isDigit(word[static_cast<std::size_t>(i)]))
            return false;
    const int hour = (word[0] - '0') * 10 + (word[1] - '0');
    const int minute = (word[2] - '0') * 10 + (word[3] - '0');
    return hour < 24 && minute < 60;
}

// A grid locator or a state after the time ("FN20", "JA", "MA"): a short word
// of letters and digits.
bool isTrailerWord(std::string_view word)
{
    // Takes 1 to 6 letters of either case or digits. It is only consulted when the last word is
    // not itself a time.
    if (word.empty() || word.size() > 6)
        return false;
    for (char c : word)
        if (!isDigit(c) && !isUpper(upper(c)))
            return false;
    return true;
}

bool isPlausibleSpotter(std::string_view call)
{
    // Besides letters and digits, a spotter may hold "/", "-", "#", "@" and "_", but it needs at
    // least one letter or digit.
    if (call.empty() || call.size() > 24)
        return false;
    bool alnum = false;
    for (char c : call) {
        const char u = upper(c);
        if (isDigit(u) || isUpper(u))
            alnum = true;
        else if (u != '/' && u != '-' && u != '#' && u != '@' && u != '_')
            return false;
    }
    return alnum;
}

// A signed whole number of at most four digits ("22", "-12").
std::optional<int> smallNumber(std::string_view word)
{
    bool negative = false;
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    // A lone sign is left empty and fails. With at most four digits, n stays far inside int.
    if (word.empty() || word.size() > 4)
        return std::nullopt;
    int n = 0;
    for (char c : word) {
        if (!isDigit(c))
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

// "22 dB" or "22dB" in the comment: the number before the unit.
std::optional<int> numberBefore(std::string_view comment, std::string_view unit)
{
    // The first word equal to the unit decides: its predecessor is parsed and the result returned
    // even when that fails, so "dB" as the first word yields nothing without looking further. A
    // word ending in the unit counts only when its front is a number, e.g. "-12dB" gives -12.
    Words words(comment);
    std::string_view previous;
    for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
        if (equalsUpper(word, unit))
            return smallNumber(previous);
        if (word.size() > unit.size() && equalsUpper(word.substr(word.size() - unit.size()), unit))
            if (auto n = smallNumber(word.substr(0, word.size() - unit.size())))
                return n;
        previous = word;
    }
    return std::nullopt;
}

} // namespace

// The band code is the index into kBands, so reordering the table changes the codes.
int spotBandOfKhz(double khz)
{
    // NaN compares false both ways and falls through.
    for (std::size_t i = 0; i < kBands.size(); ++i)
        if (kBands[i].lower <= khz && khz <= kBands[i].upper)
            return static_cast<int>(i);
    return -1;
}

int spotModeOfKhz(double khz)
{
    int mode = kSsb;
    // Relies on kSegments ascending by lower edge: the loop stops at the first segment above khz.
    // Example: 14074 passes 14000 CW and 14070 RTTY, then stops at 14100, giving kRtty. Below 1800
    // no segment passes, and SSB stays.
    for (const Segment& s : kSegments) {
        if (s.lower > khz)
            break;
        mode = s.mode;
    }
    return mode;
}

int spotModeOfWord(std::string_view word)
{
    // The first entry whose spelling matches wins.
    for (const ModeWord& m : kModeWords)
        if (equalsUpper(word, m.word))
            return m.mode;
    return -1;
}

bool isPlausibleCallsign(std::string_view call)
{
    // Refuses "/" at either end, two in a row, or a third one. Any character other than a letter,
    // a digit or "/" fails. Both a letter and a digit must appear.
    if (call.size() < 3 || call.size() > 15 || call.front() == '/' || call.back() == '/')
        return false;
    bool letter = false;
    bool digit = false;
    int slashes = 0;
    char previous = 0;
    for (char c : call) {
        const char u = upper(c);
        if (isDigit(u)) {
            digit = true;
        } else if (isUpper(u)) {
            letter = true;
        } else if (u == '/') {
            if (previous == '/' || ++slashes > 2)
                return false;
        } else {
            return false;
        }
        previous = u;
    }
    return letter && digit;
}

std::optional<ClusterSpot> parseSpot(std::string_view line)
{
    // Some clusters ring the bell in front of a spot or end it with one.
    while (!line.empty() && static_cast<unsigned char>(line.front()) < 0x20)
        line.remove_prefix(1);
    while (!line.empty() && (static_cast<unsigned char>(line.back()) < 0x20 || line.back() == ' '))
        line.remove_suffix(1);
    // Needs "DX DE" in any case followed by a space or tab. The blank test also refuses a line
    // that only starts with those letters, such as "DX DEV".
    if (line.size() < 6 || !equalsUpper(line.substr(0, 5), "DX DE") || !isBlank(line[5]))
        return std::nullopt;
    line.remove_prefix(6);
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);

    // A long spotter name runs straight into the frequency: "DX de SV1ABC-#:10368100.0".
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    // Blanks between the spotter and the colon stay in the spotter and make isPlausibleSpotter
    // fail.
    const std::string_view spotter = line.substr(0, colon);
    if (!isPlausibleSpotter(spotter))
        return std::nullopt;
    line.remove_prefix(colon + 1);

    Words words(line);
    const std::optional<double> khz = parseKhz(words.next());
    if (!khz)
        return std::nullopt;
    const int band = spotBandOfKhz(*khz);
    // A frequency outside every band drops the whole line rather than keeping a spot without a
    // band.
    if (band < 0)
        return std::nullopt;
    const std::string_view call = words.next();
    if (!isPlausibleCallsign(call))
        return std::nullopt;

    ClusterSpot spot;
    spot.khz = *khz;
    spot.band = band;
    spot.call = upperText(call);
    spot.spotter = upperText(spotter);

    // The time is the last word, or the last but one before a locator.
    std::string_view rest = trim(line.substr(words.offset()));
    // Example: rest is "CQ 22 dB 1234Z FN20". The last word FN20 is not a time but is a trailer,
    // so the word before it is tried and 1234Z becomes the time. The comment is then "CQ 22 dB",
    // with the locator dropped. A rest of only "1234Z" gives lastStart 0 and an empty comment.
    std::size_t lastStart = rest.find_last_of(" \t");
    lastStart = lastStart == std::string_view::npos ? 0 : lastStart + 1;
    std::string_view last = rest.substr(lastStart);
    if (!isTimeWord(last) && isTrailerWord(last) && lastStart > 0) {
        // rest is already trimmed at its front, so offsets in before equal offsets in rest, and
        // start can replace lastStart.
        const std::string_view before = trim(rest.substr(0, lastStart));
        std::size_t start = before.find_last_of(" \t");
        start = start == std::string_view::npos ? 0 : start + 1;
        if (isTimeWord(before.substr(start))) {
            lastStart = start;
            last = before.substr(start);
        }
    }
    if (isTimeWord(last)) {
        spot.time = std::string(last.substr(0, 4));
        rest = trim(rest.substr(0, lastStart));
    }
    spot.comment = std::string(rest);

    // Both values are read from the comment after the time has been cut off.
    spot.snrDb = numberBefore(rest, "DB");
    spot.wpm = numberBefore(rest, "WPM");
    // A skimmer spot is recognised by "-#" in the spotter name or by an SNR in the comment.
    spot.skimmer = spot.spotter.find("-#") != std::string::npos || spot.snrDb.has_value();

    spot.mode = -1;
    Words commentWords(rest);
    // The first comment word that names a mode decides; later words are not looked at.
    for (std::string_view word = commentWords.next(); !word.empty(); word = commentWords.next()) {
        spot.mode = spotModeOfWord(word);
        if (spot.mode >= 0)
            break;
    }
    spot.modeFromComment = spot.mode >= 0;
    // Without a mode word the band plan guesses, and modeFromComment tells the two cases apart.
    if (!spot.modeFromComment)
        spot.mode = spotModeOfKhz(spot.khz);
    return spot;
}

} // namespace hanto::net
