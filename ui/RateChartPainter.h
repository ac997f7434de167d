#pragma once
// Drawing of the rate: QSOs per hour as bars stacked by band, the cumulative
// multipliers as a line over them, and the figures of the rate window around
// the chart. Plain QPainter, so the same drawing serves the window, its PNG
// and the contest summary picture.
#include "contest/RateWindow.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <string>
#include <vector>

class QPainter;

namespace hanto::ui {

// What the rate window shows, taken from the core in one piece.
struct RatePicture {
    std::vector<std::string> rows;   // "label\tvalue", UTF-8
    RateChart chart;
};

// The colour of a band's bars; neighbouring bands differ clearly.
QColor bandColour(int band);
inline const QColor kMultiplierLineColour{200, 30, 30};

// The chart alone, filling `area`: axes, bars, the multiplier line, the hour
// labels (a date under each midnight) and a legend of the bands drawn.
void paintRateChart(QPainter& painter, const QRect& area, const RateChart& chart);

// The whole window: the figures on top, the chart, and for a multi-operator
// station one bar per operator at the bottom.
void paintRatePicture(QPainter& painter, const QRect& area, const RatePicture& picture);

// The picture on white, for saving.
QImage renderRatePicture(const RatePicture& picture, QSize size);

} // namespace hanto::ui
