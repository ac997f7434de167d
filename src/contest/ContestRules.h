#pragma once
// What a contest asks of the log, in one place: which modes each band allows,
// whether the sent number carries a power letter, which bands count by
// default, what a QSO is worth and how the total score is formed. Built from
// the contest's definition file; a contest without one (or a definition that
// says nothing on a question) gets the ALL JA answers the program has always
// used.
//
// Besides the keys the category page reads, a definition file may carry:
//   points 2                  points of every valid QSO (1 when absent)
//   score PxM                 total = points x multipliers ("P" points alone,
//                             "PxMxC" also times the station coefficient)
//   bands 3.5,7,14            bands that count by default (the first value of
//                             their category rows)
//   modes 28-10G=CW,SSB,FM    modes offered on those bands (one band or a range)
//   fdcoeff 1                 the JARL summary sheet carries the station
//                             coefficient (FDCOEFF), as Field Day's does
//   category CAM "電信 100W"  an entry category code the summary dialog offers,
//                             with what it means (one line each, in order)
//   cabrillo JA-ALLJA-CW      the ASCII contest name of a Cabrillo header
//   zone UTC                  a new log keeps UTC times (JST when absent)
#include "contest/ContestDefinition.h"
#include "log/QsoCodes.h"
#include "platform/AppPaths.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

class Tally;

enum class TotalScoreRule {
    Points,                                  // "P"
    PointsTimesMultipliers,                  // "PxM"
    PointsTimesMultipliersTimesCoefficient,  // "PxMxC"
};

using ModeSet = std::array<bool, kModeCount>;

// An entry category of the contest (CP932, as the definition holds it).
struct CategoryChoice {
    std::string code;
    std::string description;
};

// The parts of a score, summed over the bands that count.
struct ScoreParts {
    std::int64_t points = 0;
    std::int64_t multipliers = 0;
};

class ContestRules {
public:
    // The built-in rules: sent number "$V$P", CW and SSB everywhere and FM from
    // 28 MHz up, 3.5 to 50 MHz counting (without 10, 18 and 24 MHz), one point a
    // QSO, points times multipliers.
    ContestRules();

    // The rules a definition text gives.
    static ContestRules fromDefinitionText(std::string_view text, const AppPaths& paths);
    // Nothing when the file cannot be read.
    static std::optional<ContestRules> fromDefinitionFile(const std::filesystem::path& file,
                                                          const AppPaths& paths);
    // The rules of the contest recorded in "Category"/"CfgFile": the built-in
    // rules when none is recorded or the file is gone. A path written on another
    // system finds the file of that name in the data folder.
    static ContestRules forChosenFile(std::string_view cfgFile, const AppPaths& paths);

    // The definition file the rules came from; empty for the built-in rules.
    const std::filesystem::path& definitionFile() const { return definitionFile_; }
    // The sent-number template and multiplier file as the definition set them.
    const ContestDefinitionValues& definition() const { return definition_; }

    // The template in use: the definition's until the operator's own is set.
    const std::string& sendTemplate() const { return definition_.sendTemplate; }
    void setSendTemplate(std::string sendTemplate) { definition_.sendTemplate = std::move(sendTemplate); }
    bool sendsPowerLetter() const { return isPowerContest(definition_.sendTemplate); }

    // Modes the console offers on a band (0..15); none for another code.
    ModeSet modesOnBand(int band) const;
    bool bandAllowsMode(int band, int mode) const;

    // The category row of a band (0..15, or 16 for "sum") when "Hanto.ini"
    // has none: twelve comma-separated values, the first the band-valid flag.
    std::string defaultCategoryRow(int band) const;
    bool countsByDefault(int band) const { return isRealBand(band) && defaultBands_[band]; }

    int pointsPerQso() const { return pointsPerQso_; }
    // Whether the JARL summary sheet names the station coefficient (FDCOEFF).
    bool summaryHasStationCoefficient() const { return summaryCoefficient_; }
    // The contest's entry categories, in definition order; none when it lists none.
    const std::vector<CategoryChoice>& categories() const { return categories_; }
    // The Cabrillo CONTEST name; empty when the definition gives none.
    const std::string& cabrilloContest() const { return cabrilloContest_; }
    // Whether a new log of this contest keeps its times in UTC.
    bool utcByDefault() const { return utcByDefault_; }
    TotalScoreRule totalScoreRule() const { return totalScoreRule_; }
    // Points and multipliers of the enabled bands.
    ScoreParts scoreParts(const Tally& tally) const;
    // The total score of the log; a station coefficient below 1 (a log whose
    // contest data never set one) counts as 1.
    std::int64_t totalScore(const Tally& tally, int stationCoefficient) const;

private:
    void applyEntry(std::string_view key, std::string_view value, const std::vector<std::string>& more);
    void applyModes(std::string_view value);

    std::filesystem::path definitionFile_;
    ContestDefinitionValues definition_;
    std::array<ModeSet, kBandCount> modes_{};
    std::array<bool, kBandCount> defaultBands_{};
    int pointsPerQso_ = 1;
    bool summaryCoefficient_ = false;
    bool utcByDefault_ = false;
    std::vector<CategoryChoice> categories_;
    std::string cabrilloContest_;
    TotalScoreRule totalScoreRule_ = TotalScoreRule::PointsTimesMultipliers;
};

// The category row of a band under the built-in rules, for a page that has no
// contest at hand.
std::string defaultCategoryRow(int band);

} // namespace hanto
