/*
 * Paints a ContestSummary into one image of fixed size. renderContestSummary draws the title band
 * first. It then stacks the score table and the figures in the left column: each helper returns
 * the height it used, so the next one starts below it. When room is left it adds the map from
 * renderConsoleMap, and it hands the right column to paintRatePicture. Rows arrive as UTF-8
 * strings whose cells are separated by tabs.
 */
#include "ContestSummaryPicture.h"

#include "ConsoleMapView.h"
#include "RateChartPainter.h"
#include "app/ContestSummary.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace hanto::ui {
namespace {

QString u(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

QStringList columns(const std::string& row) { return u(row).split(QLatin1Char('\t')); }

// The score rows as a table: the header row bold, the last row (the sums, or
// a total after them) over a rule, numbers right-aligned. Returns its height.
int paintScoreTable(QPainter& painter, const QRect& area, const std::vector<std::string>& rows)
{
    if (rows.empty())
        return 0;
    const QFontMetrics fm = painter.fontMetrics();
    const int line = fm.height() + 4;
    // The widest row sets the column count, which is at least one.
    int count = 1;
    for (const auto& row : rows)
        count = std::max<int>(count, static_cast<int>(columns(row).size()));
    // The first column is at least five digits wide and otherwise takes an even share; the other
    // columns split what is left. Example: 420 pixels and 5 columns give 70 for the first, when
    // five digits are narrower, and 87 for each of the other four.
    const int first = std::max(fm.horizontalAdvance(QStringLiteral("00000")), area.width() / (count + 1));
    const int rest = (area.width() - first) / std::max(count - 1, 1);
    int y = area.top();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const bool header = r == 0;
        // The last row, and any row beginning with "sum", is a sum row: bold, with a rule above it
        // like the header's.
        const bool sum = r + 1 == rows.size() || rows[r].starts_with("sum");
        if (header || sum) {
            painter.setPen(QColor(160, 160, 160));
            painter.drawLine(area.left(), y, area.right(), y);
        }
        QFont font = painter.font();
        font.setBold(header || sum);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QStringList cells = columns(rows[r]);
        for (int c = 0; c < cells.size(); ++c) {
            const QRect cell = c == 0 ? QRect(area.left() + 2, y, first - 4, line)
                                      : QRect(area.left() + first + (c - 1) * rest, y, rest - 6, line);
            painter.drawText(cell, Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight), cells[c]);
        }
        y += line;
    }
    // Bold is turned off again so that text painted after the table is not bold.
    QFont font = painter.font();
    font.setBold(false);
    painter.setFont(font);
    return y - area.top();
}

// "label  value" lines; returns their height.
int paintFigures(QPainter& painter, const QRect& area, const std::vector<std::string>& rows)
{
    const QFontMetrics fm = painter.fontMetrics();
    const int line = fm.height() + 4;
    int labelWidth = 0;
    for (const auto& row : rows)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(columns(row).value(0)));
    int y = area.top();
    for (const auto& row : rows) {
        const QStringList cells = columns(row);
        painter.setPen(Qt::darkGray);
        // value returns an empty string for a missing cell, so a row without a tab draws only its
        // label.
        painter.drawText(QRect(area.left() + 2, y, labelWidth + 4, line), Qt::AlignVCenter, cells.value(0));
        painter.setPen(Qt::black);
        painter.drawText(QRect(area.left() + labelWidth + 16, y, area.width() - labelWidth - 16, line),
                         Qt::AlignVCenter, cells.value(1));
        y += line;
    }
    return y - area.top();
}

} // namespace

QImage renderContestSummary(const ContestSummary& summary)
{
    QImage image(kSummaryWidth, kSummaryHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont base = painter.font();
    base.setPixelSize(14);
    painter.setFont(base);

    // The title band.
    QFont titleFont = base;
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    const int titleHeight = QFontMetrics(titleFont).height();
    // The band is the title's height plus 34 pixels; the period line sits just under the title
    // inside it.
    painter.fillRect(0, 0, kSummaryWidth, titleHeight + 34, QColor(236, 241, 247));
    painter.setPen(Qt::black);
    painter.drawText(QRect(16, 8, kSummaryWidth - 32, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     summary.title.empty() ? QString::fromUtf8("コンテストの概要") : u(summary.title));
    painter.setFont(base);
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(16, 10 + titleHeight, kSummaryWidth - 32, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     u(summary.period));
    const int top = titleHeight + 34 + 12;

    // Left: the score, the figures, the map below.
    const int leftWidth = 420;
    const QRect left(16, top, leftWidth, kSummaryHeight - top - 16);
    int y = left.top();
    y += paintScoreTable(painter, QRect(left.left(), y, left.width(), left.height()), summary.scoreRows);
    y += 12;
    y += paintFigures(painter, QRect(left.left(), y, left.width(), left.bottom() - y), summary.rateRows);
    y += 12;
    // The map is drawn only when more than 80 pixels of height remain under the figures.
    if (summary.hasMap() && left.bottom() - y > 80) {
        const QRect mapArea(left.left(), y, left.width(), left.bottom() - y);
        painter.drawImage(mapArea.topLeft(), renderConsoleMap(summary.map, mapArea.size()));
        painter.setPen(QColor(200, 200, 200));
        painter.drawRect(mapArea.adjusted(0, 0, -1, -1));
    }

    // Right: the rate chart, with the operators of a multi-operator station.
    const QRect right(QPoint(left.right() + 24, top), QPoint(kSummaryWidth - 16, kSummaryHeight - 16));
    RatePicture rate;
    // Only the chart is set; the other fields of RatePicture keep their defaults.
    rate.chart = summary.chart;
    paintRatePicture(painter, right, rate);
    return image;
}

} // namespace hanto::ui
