#pragma once
// The contest summary as one picture: a title with the period, the score
// table and the contest's figures on the left with the map of worked areas
// under them, the rate chart on the right.
#include <QImage>

namespace hanto {
struct ContestSummary;
}

namespace hanto::ui {

inline constexpr int kSummaryWidth = 1280;
inline constexpr int kSummaryHeight = 760;

QImage renderContestSummary(const ContestSummary& summary);

} // namespace hanto::ui
