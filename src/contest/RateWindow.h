#pragma once
// "10) レート": the rate the operator steers by during a contest. The figures at
// the top (the 10- and 60-minute rates, the best 60 minutes, the current hour,
// the totals) are texts rebuilt on each clock tick; the chart below (QSOs per
// hour stacked by band, the cumulative multipliers, the operators of a
// multi-operator station) is taken from the model only when the view redraws.
//
// The log feeds it QSO by QSO: each QSO that enters, leaves or changes in the
// log updates the rate model incrementally, so nothing ever rescans the log.
// Times are the log's own: Japan time, or UTC for a UTC log.
#include "contest/RateModel.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hanto {

class CQso;

// What the chart draws, taken from the model in one piece.
struct RateChart {
    // From the first QSO's hour to the last one's (or to the current hour when
    // the contest is still on); hours without QSOs are in it, except in a log
    // that spans more than a month, where only hours with QSOs are.
    std::vector<RateModel::HourRow> hours;
    std::vector<int> bands;   // bands with QSOs, in band order
    int maxHourQsos = 0;      // the highest bar
    int totalQsos = 0;
    int totalMultipliers = 0;
    bool utc = false;
    // Two or more operators: a multi-operator station. Empty otherwise.
    std::vector<RateModel::OperatorFigures> operators;

    bool empty() const { return hours.empty(); }
};

class RateWindow {
public:
    static constexpr const char* kTitle = "10) レート";
    // The current hour still counts as part of the contest this long after the
    // last QSO: the chart runs on to it through a quiet stretch.
    static constexpr std::int64_t kContestGap = 12 * RateModel::kHour;
    // A log longer than this draws only its hours with QSOs.
    static constexpr std::int64_t kLongestChartSpan = 31 * 24 * RateModel::kHour;

    // The log's time at the machine's UTC time: Japan time, or UTC for a UTC log.
    static std::int64_t logTime(std::int64_t utcNow, bool utc);

    // ---- the log's changes --------------------------------------------------
    // A QSO entered the log, left it, or changed in place (the same record).
    void added(const CQso& qso);
    void removed(const CQso& qso);
    void changed(const CQso& qso);
    // The log was emptied (new, closed, reopened).
    void clear();
    void setUtc(bool utc);
    bool utc() const { return model_.utc(); }

    // ---- what the window shows ----------------------------------------------
    struct Figures {
        int rateTenMinutes = 0;   // QSOs per hour
        int rateSixtyMinutes = 0;
        RateModel::Stretch best;
        std::int64_t hourStart = 0;   // the current clock hour
        RateModel::HourFigures currentHour;
        int qsos = 0;
        int multipliers = 0;
        bool operator==(const Figures&) const = default;
    };

    // Works the figures and texts out for the log time `now`. Cheap: a few
    // lookups in the model, whatever the log's size.
    void refresh(std::int64_t now);
    const Figures& figures() const { return figures_; }
    // "label\tvalue" rows, UTF-8, as of the last refresh.
    const std::vector<std::string>& rows() const { return rows_; }
    // The figures that tell a finished contest, whatever the time now: the best
    // 60 minutes, the hours on the air (hours with a QSO) and their average rate,
    // the totals; "label\tvalue" rows, UTF-8.
    std::vector<std::string> contestRows() const;
    // "2024/11/02 21:00 〜 11/03 00:10 JST": the first to the last QSO; empty
    // with no QSOs.
    std::string periodText() const;
    // One row per operator of a multi-operator station ("name\tQSOs\tmultipliers"),
    // none for a single operator.
    std::vector<std::string> operatorRows() const;
    // Changes whenever what the window shows changed: a QSO, the texts, the hour.
    // A view redraws only when it differs from the one it drew.
    std::uint64_t revision() const { return revision_; }
    // The chart as of now. Walks the hours of the contest: for redraws, not for
    // every key press.
    RateChart chart() const;

    const RateModel& model() const { return model_; }

private:
    RateModel::Id idOf(const CQso& qso);
    void touched() { ++revision_; }

    RateModel model_;
    // The model's key of each record: stays through edits, and a record that
    // left the log loses it (its memory may come back as another QSO).
    std::unordered_map<const CQso*, RateModel::Id> ids_;
    RateModel::Id nextId_ = 1;
    std::uint64_t revision_ = 1;
    std::int64_t now_ = -1;
    Figures figures_;
    std::vector<std::string> rows_;
};

// "11/03 21:05": month, day and time of a stored time.
std::string rateTimeText(std::int64_t stored);

// The name offered for a picture of the log: "/logs/ALLJA_rate.png" beside
// "/logs/ALLJA.zlo" for the suffix "_rate"; "rate.png" for a log without a name.
std::string pictureNameBeside(const std::string& logFileName, std::string_view suffix);

} // namespace hanto
