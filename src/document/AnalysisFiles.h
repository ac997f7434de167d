#pragma once
// The analysis files of a log ("交信データの解析"): eight plain-text reports in
// this program's own layout, CP932 with CR LF, fixed columns. Every file opens
// with a title line naming the contest, the callsign and the period, then a
// line saying what the file holds and an empty line.
//
//   ZAF  result table; QSOs per hour and band; multipliers gained per hour
//   ZAA  per band, QSOs per hour and JA call area
//   ZAG  per band, a text graph of QSOs per hour
//   ZAM  per band, multipliers gained per hour and which
//   ZAQ  a horizontal time chart, band by hour
//   ZAD  per band, the multipliers gained as a list and as a map
//   ZCN  QSOs per continent and band
//   ZOP  QSOs and multipliers per operator
//
// A multiplier is gained by the earliest QSO with it on its band, as the rate
// window counts it.
#include "contest/ContinentTable.h"
#include "contest/RateModel.h"
#include "log/CQso.h"

#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

// In the dialog's order.
enum class AnalysisFile { Zaf, Zaa, Zag, Zam, Zaq, Zad, Zcn, Zop };
inline constexpr std::size_t kAnalysisFileCount = 8;
inline constexpr std::array<AnalysisFile, kAnalysisFileCount> kAnalysisFiles = {
    AnalysisFile::Zaf, AnalysisFile::Zaa, AnalysisFile::Zag, AnalysisFile::Zam,
    AnalysisFile::Zaq, AnalysisFile::Zad, AnalysisFile::Zcn, AnalysisFile::Zop};
// The file's extension: "ZAF" ...
std::string_view analysisExtension(AnalysisFile file);

struct AnalysisOptions {
    bool doubleTotal = false;         // 総得点を2倍に
    bool includeEmptyHours = true;    // hours without QSOs get their row
    bool cumulative = true;           // running totals beside the hourly counts
    bool cwWithin = true;             // the CW QSOs among the counts, in parentheses

    // From the dialog's twelve choices (the eight files, then these four).
    static AnalysisOptions fromChoices(const std::array<bool, 12>& choices);
};

// A multiplier of the contest as the multiplier data file lists it.
struct AnalysisMultiplier {
    std::string code;   // CP932
    std::string name;   // CP932
};

// What the files are made of. The QSOs may come in any order.
struct AnalysisLog {
    std::vector<const CQso*> qsos;
    std::string contestName;       // CP932
    std::string stationCallsign;   // CP932
    bool utc = false;
    // The multipliers in file order, for names and the map; empty when no
    // multiplier data file could be read.
    std::vector<AnalysisMultiplier> multipliers;
    const ContinentTable* continents = nullptr;
};

// The figures every file is drawn from, counted once for all eight.
class AnalysisReport {
public:
    AnalysisReport(const AnalysisLog& log, const AnalysisOptions& options);
    // The file's bytes: CP932, CR LF.
    std::string bytes(AnalysisFile file) const;

private:
    struct BandTotals {
        int qsos = 0;
        int cw = 0;
        int points = 0;
        int multipliers = 0;
    };

    std::string title(AnalysisFile file) const;
    std::string resultTable() const;
    std::string areaTable() const;
    std::string graph() const;
    std::string multipliersPerHour() const;
    std::string timeChart() const;
    std::string multiplierMap() const;
    std::string continentTable() const;
    std::string operatorTable() const;

    void hourTable(std::string& out, bool multipliers) const;
    void bandHeader(std::string& out, std::string_view first, bool withCw) const;
    std::vector<const RateModel::HourRow*> bandHours(int band) const;
    std::string_view multiplierName(std::string_view code) const;

    const AnalysisLog& log_;
    AnalysisOptions options_;
    std::vector<const CQso*> sorted_;   // by time; a QSO's id in the model is its index
    RateModel model_;
    std::vector<RateModel::HourRow> hours_;
    std::vector<int> activeBands_;
    std::array<BandTotals, kBandCount> bands_{};
};

// All of one file, in one call.
std::string analysisFileBytes(AnalysisFile file, const AnalysisLog& log,
                              const AnalysisOptions& options);

// The call area a QSO counts for in the ZAA file: '0'..'9' for a Japanese
// call (a one-digit portable suffix wins over the call's own digit), 0 for
// any other call and for a Japanese call without a digit.
char japanCallArea(std::string_view callsign);

struct AnalysisWriteResult {
    std::vector<std::filesystem::path> written;
    std::filesystem::path failed;   // the file that could not be written, if any
    std::string error;              // the system's reason
    bool ok() const { return failed.empty(); }
};

// Writes the chosen files as `stem` + "." + extension ("LOG.ZAF" beside
// "LOG.ZLO") through crash-safe writes; stops at the first file that cannot
// be written.
AnalysisWriteResult writeAnalysisFiles(const AnalysisLog& log, const AnalysisOptions& options,
                                       std::span<const AnalysisFile> files,
                                       const std::filesystem::path& stem);

} // namespace hanto
