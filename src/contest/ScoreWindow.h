#pragma once
// "1) スコア": one row per enabled band and a "sum" row with QSOs, points,
// multipliers and the CW share, then the total score of the contest. Rows are
// UTF-8 texts with TAB-separated columns.
#include <cstdint>
#include <string>
#include <vector>

namespace hanto {

class ContestRules;
class Tally;
struct LogHeader;

class ScoreWindow {
public:
    static constexpr const char* kTitle = "1) スコア";

    static constexpr const char* kTotalLabel = "得点";

    std::vector<std::string> rows;   // rows[0] is the header row

    // The contest whose total score the last row shows: the rules say how the
    // total is formed, the log header holds the station coefficient. Both are
    // the document's own members and outlive a refresh; null (no log) shows no
    // total row.
    void setScoring(const ContestRules* rules, const LogHeader* header);

    // Rebuilds the rows from the running totals (UM_SCORE_REFRESH, after each
    // logged QSO).
    void refresh(const Tally& tally);

private:
    const ContestRules* rules_ = nullptr;
    const LogHeader* header_ = nullptr;
};

// "得点\t<total>", the total as a plain integer, no separators.
std::string totalScoreRow(std::int64_t total);

// CW QSOs as a whole percentage of all QSOs, "0" when there are none.
std::string cwPercentText(int cw, int qsos);

} // namespace hanto
