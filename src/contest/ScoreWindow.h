#pragma once
// "1) スコア": one row per enabled band and a "sum" row with QSOs, points,
// multipliers and the CW share. Rows are UTF-8 texts with TAB-separated columns.
#include <string>
#include <vector>

namespace hanto {

class Tally;

class ScoreWindow {
public:
    static constexpr const char* kTitle = "1) スコア";

    std::vector<std::string> rows;   // rows[0] is the header row

    // Rebuilds the rows from the running totals (RefreshScore, after each
    // logged QSO).
    void refresh(const Tally& tally);
};

// CW QSOs as a whole percentage of all QSOs, "0" when there are none.
std::string cwPercentText(int cw, int qsos);

} // namespace hanto
