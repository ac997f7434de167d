/*
 * Builds the rules a contest definition gives. The constructor sets the built-in answers.
 * fromDefinitionText reads the text twice, once for the send template and data file keys, once for
 * the rule keys through applyEntry, and in both passes later lines override earlier ones. The file
 * loaders add reading and fall back to the built-ins. The queries read the per-band mode and
 * default-band arrays, and scoring sums the tally's per-band points and multipliers over enabled
 * bands and combines them by the score rule.
 */
#include "contest/ContestRules.h"

#include "contest/Tally.h"
#include "io/FileIo.h"

#include <algorithm>
#include <charconv>

namespace hanto {
namespace {

// The eleven category values after the band-valid flag, the same for every band.
constexpr std::string_view kCategoryRowTail = ",0,1,1,1,1,0,1,1,1,1,0";

constexpr std::array<int, 6> kBuiltInBands = {1, 2, 4, 6, 8, 9};   // 3.5, 7, 14, 21, 28, 50 MHz
// Bands with this code and above get the third mode by default.
constexpr int kFirstFmBand = 8;                                      // 28 MHz

struct ScoreRuleName {
    std::string_view name;
    TotalScoreRule rule;
};

// Names are matched ignoring case; a score value matching none keeps the rule already set.
constexpr ScoreRuleName kScoreRuleNames[] = {
    {"P", TotalScoreRule::Points},
    {"PxM", TotalScoreRule::PointsTimesMultipliers},
    {"PxMxC", TotalScoreRule::PointsTimesMultipliersTimesCoefficient},
};

// Splits "a,b,c" and calls `each` for every non-empty part.
template <class F>
void forEachListItem(std::string_view list, F&& each)
{
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        // Empty parts are skipped: "3.5,,7," yields "3.5" and "7".
        if (!item.empty())
            each(item);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
}

std::optional<int> realBandOf(std::string_view text)
{
    const int band = bandFromText(text);
    return isRealBand(band) ? std::optional<int>(band) : std::nullopt;
}

// "7" or "28-10G": the first and last band codes, nothing when either is no band.
std::optional<std::pair<int, int>> bandRangeOf(std::string_view text)
{
    const std::size_t dash = text.find('-');
    auto first = realBandOf(text.substr(0, dash));
    // Without a dash, substr(0, npos) is the whole text and both ends are the same band. A
    // reversed range such as "28-7" is rejected below.
    auto last = dash == std::string_view::npos ? first : realBandOf(text.substr(dash + 1));
    if (!first || !last || *first > *last)
        return std::nullopt;
    return std::pair{*first, *last};
}

std::optional<int> nonNegativeInteger(std::string_view text)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "2x", "-1", "" and values too large for int are all
    // rejected.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// "1", "yes", "on" (any case) turn a rule on; anything else turns it off.
bool isYes(std::string_view value)
{
    return value == "1" || definitionKeyIs(value, "yes") || definitionKeyIs(value, "on");
}

// Cabrillo is ASCII: a name with anything else is no Cabrillo name.
bool isPrintableAscii(std::string_view text)
{
    for (unsigned char c : text)
        if (c <= 0x20 || c >= 0x7F)
            return false;
    return true;
}

} // namespace

ContestRules::ContestRules()
{
    definition_.sendTemplate = "$V$P";
    // The first two modes are on for every band and the third only from kFirstFmBand up; the rest
    // stay off.
    for (int b = 0; b < kBandCount; ++b)
        modes_[b] = {true, true, b >= kFirstFmBand, false, false, false};
    for (int b : kBuiltInBands)
        defaultBands_[b] = true;
}

ContestRules ContestRules::fromDefinitionText(std::string_view text, const AppPaths& paths)
{
    ContestRules rules;
    // The first pass fills definition_; the second reads the same text again for the rule keys,
    // and each pass ignores the other's keys.
    applyContestDefinitionText(text, paths, rules.definition_);
    forEachDefinitionEntryWithWords(
        text, [&rules](std::string_view key, std::string_view value, const std::vector<std::string>& more) {
            rules.applyEntry(key, value, more);
        });
    return rules;
}

std::optional<ContestRules> ContestRules::fromDefinitionFile(const std::filesystem::path& file,
                                                             const AppPaths& paths)
{
    auto bytes = io::readWholeFile(file);
    if (!bytes)
        return std::nullopt;
    ContestRules rules = fromDefinitionText(*bytes, paths);
    // Only the file loader sets this, so rules made from text alone report an empty definition
    // file.
    rules.definitionFile_ = file;
    return rules;
}

ContestRules ContestRules::forChosenFile(std::string_view cfgFile, const AppPaths& paths)
{
    // An empty setting, or a file that cannot be read, yields the built-in rules; this never
    // fails.
    if (cfgFile.empty())
        return {};
    auto rules = fromDefinitionFile(resolveDataFile(cfgFile, paths), paths);
    return rules ? std::move(*rules) : ContestRules();
}

void ContestRules::applyEntry(std::string_view key, std::string_view value,
                              const std::vector<std::string>& more)
{
    if (definitionKeyIs(key, "points")) {
        // A value that is not a non-negative integer keeps the earlier points.
        if (auto points = nonNegativeInteger(value))
            pointsPerQso_ = *points;
    } else if (definitionKeyIs(key, "score")) {
        for (const ScoreRuleName& s : kScoreRuleNames)
            if (definitionKeyIs(value, s.name))
                totalScoreRule_ = s.rule;
    } else if (definitionKeyIs(key, "bands")) {
        // Each "bands" line replaces the set rather than adding to it, and unknown items are
        // dropped, so "bands foo" leaves no band counting by default.
        defaultBands_.fill(false);
        forEachListItem(value, [this](std::string_view item) {
            if (auto band = realBandOf(item))
                defaultBands_[*band] = true;
        });
    } else if (definitionKeyIs(key, "modes")) {
        applyModes(value);
    } else if (definitionKeyIs(key, "fdcoeff")) {
        summaryCoefficient_ = isYes(value);
    } else if (definitionKeyIs(key, "category")) {
        // A category without a code is skipped; its description is the first word after the code,
        // or empty.
        if (!value.empty())
            categories_.push_back({std::string(value), more.empty() ? std::string() : more.front()});
    } else if (definitionKeyIs(key, "cabrillo")) {
        cabrilloContest_ = isPrintableAscii(value) ? std::string(value) : std::string();
    } else if (definitionKeyIs(key, "zone")) {
        // Any value other than "UTC", in any case, turns UTC times off again.
        utcByDefault_ = definitionKeyIs(value, "UTC");
    }
}

void ContestRules::applyModes(std::string_view value)
{
    // "28-10G=CW,SSB,FM" gives every band from the 28 code through the 10G code exactly those
    // modes. A line without "=" or with a bad range changes nothing.
    const std::size_t equals = value.find('=');
    if (equals == std::string_view::npos)
        return;
    auto range = bandRangeOf(value.substr(0, equals));
    if (!range)
        return;
    // The set starts empty, so modes not listed are removed from those bands, and "7=" leaves band
    // 7 with none.
    ModeSet modes{};
    forEachListItem(value.substr(equals + 1), [&modes](std::string_view item) {
        const int mode = modeFromText(item);
        if (mode >= 0 && mode < kModeCount)
            modes[mode] = true;
    });
    for (int b = range->first; b <= range->second; ++b)
        modes_[b] = modes;
}

ModeSet ContestRules::modesOnBand(int band) const
{
    // A code isRealBand rejects offers no modes at all.
    return isRealBand(band) ? modes_[band] : ModeSet{};
}

bool ContestRules::bandAllowsMode(int band, int mode) const
{
    return mode >= 0 && mode < kModeCount && modesOnBand(band)[mode];
}

std::string ContestRules::defaultCategoryRow(int band) const
{
    // A counting band gives "1,0,1,1,1,1,0,1,1,1,1,0"; any code countsByDefault rejects starts
    // with "0".
    return (countsByDefault(band) ? "1" : "0") + std::string(kCategoryRowTail);
}

ScoreParts ContestRules::scoreParts(const Tally& tally) const
{
    ScoreParts parts;
    for (int b = 0; b < kBandCount; ++b) {
        if (!tally.bandEnabled[b])
            continue;
        // Sums are kept in 64 bits, so products of large totals stay in range.
        parts.points += tally.stats.points[b];
        parts.multipliers += tally.stats.multipliers[b];
    }
    return parts;
}

std::int64_t ContestRules::totalScore(const Tally& tally, int stationCoefficient) const
{
    const ScoreParts parts = scoreParts(tally);
    switch (totalScoreRule_) {
    case TotalScoreRule::Points: return parts.points;
    case TotalScoreRule::PointsTimesMultipliers: return parts.points * parts.multipliers;
    case TotalScoreRule::PointsTimesMultipliersTimesCoefficient:
        // A coefficient of 0 counts as 1: 100 points and 20 multipliers give 2000.
        return parts.points * parts.multipliers * std::max(stationCoefficient, 1);
    }
    // Reached only for a value outside the three rules.
    return 0;
}

// Builds fresh built-in rules on each call.
std::string defaultCategoryRow(int band) { return ContestRules().defaultCategoryRow(band); }

} // namespace hanto
