/*
 * Draws the rate figures with QPainter. paintRateChart draws an hourly stacked bar chart of QSOs
 * per band, with a cumulative multiplier line on a second axis. paintRatePicture puts labelled
 * value boxes above such a chart and per-operator bars below it, and renderRatePicture paints a
 * whole picture into a white image of a given size. bandColour gives each band one colour across
 * the legend, bars and operator bars, and niceStep picks round steps so both axes share one set of
 * grid lines.
 */
#include "RateChartPainter.h"

#include "log/QsoCodes.h"
#include "text/Cp932.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

namespace hanto::ui {
namespace {

// Converts UTF-8 bytes of the given length, embedded zeros included, to a QString.
QString u(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

std::tm calendar(std::int64_t stored)
{
    const auto t = static_cast<std::time_t>(stored);
    std::tm tm{};
    // The time is broken down as UTC with no local offset applied, so the hour and date shown are
    // those the stored seconds encode.
    gmtime_r(&t, &tm);
    return tm;
}

// The smallest step of 1, 2 or 5 times a power of ten with `ticks` steps
// reaching `value`.
int niceStep(int value, int ticks)
{
    // A zero or negative tick count is treated as one.
    ticks = std::max(ticks, 1);
    // Traced: a value of 37 with 4 ticks tries 4, 8 and 20, then 40 reaches 37, so the step is 10.
    // Once the scale passes 100000000 the current candidate is returned, which ends the search for
    // huge values.
    for (int scale = 1;; scale *= 10)
        for (int m : {1, 2, 5})
            if (m * scale * ticks >= value || scale > 100000000)
                return m * scale;
}

QString bandLabel(int band)
{
    // band must be a valid index into kBandTexts; it is not checked here.
    return QString::fromLatin1(kBandTexts[static_cast<std::size_t>(band)].data(),
                               static_cast<int>(kBandTexts[static_cast<std::size_t>(band)].size()));
}

} // namespace

QColor bandColour(int band)
{
    // Low bands warm, high bands cool, the busy HF contest bands far apart.
    static const std::array<QColor, kBandCount> colours = {{
        {128, 64, 0},     // 1.9
        {230, 126, 34},   // 3.5
        {41, 128, 185},   // 7
        {149, 165, 166},  // 10
        {39, 174, 96},    // 14
        {127, 140, 141},  // 18
        {241, 196, 15},   // 21
        {189, 195, 199},  // 24
        {142, 68, 173},   // 28
        {231, 76, 60},    // 50
        {22, 160, 133},   // 144
        {52, 73, 94},     // 430
        {211, 84, 0},     // 1200
        {44, 62, 80},     // 2400
        {155, 89, 182},   // 5600
        {0, 0, 0},        // 10G
    }};
    // Any band outside the table is drawn gray.
    return band >= 0 && band < kBandCount ? colours[static_cast<std::size_t>(band)] : QColor(Qt::gray);
}

void paintRateChart(QPainter& painter, const QRect& area, const RateChart& chart)
{
    painter.save();
    const QFontMetrics fm = painter.fontMetrics();
    const int line = fm.height();
    if (chart.empty()) {
        painter.setPen(Qt::gray);
        painter.drawText(area, Qt::AlignCenter, QString::fromUtf8("まだ交信がありません"));
        painter.restore();
        return;
    }

    // The legend: one square per band drawn, the line, the time zone.
    int x = area.left() + 4;
    const int legendTop = area.top() + 2;
    // Legend squares are a little smaller than a text line, never under 6 pixels, and are centred
    // on the line.
    const int square = std::max(line - 6, 6);
    for (int band : chart.bands) {
        painter.fillRect(x, legendTop + (line - square) / 2, square, square, bandColour(band));
        x += square + 3;
        const QString text = bandLabel(band);
        painter.setPen(Qt::black);
        painter.drawText(x, legendTop + fm.ascent(), text);
        x += fm.horizontalAdvance(text) + 10;
    }
    painter.setPen(QPen(kMultiplierLineColour, 2));
    painter.drawLine(x, legendTop + line / 2, x + 18, legendTop + line / 2);
    x += 22;
    painter.setPen(Qt::black);
    const QString lineText = QString::fromUtf8("マルチ累計 %1").arg(chart.totalMultipliers);
    painter.drawText(x, legendTop + fm.ascent(), lineText);
    const QString zone = QString::fromUtf8(chart.utc ? "時刻 UTC" : "時刻 JST");
    // The time zone text is right-aligned in the legend line, whatever x has reached.
    painter.drawText(QRect(area.left(), legendTop, area.width() - 4, line), Qt::AlignRight, zone);

    // Under the legend a line for the axis captions, then half a line for the
    // top tick's label, then the plot.
    const int axis = fm.horizontalAdvance(QStringLiteral("00000")) + 6;
    // axis leaves room for a five-digit tick label on each side of the plot.
    const int captionTop = legendTop + line + 4;
    // Japanese captions may come from a fallback font taller than the metrics
    // say: a few pixels more keep them off the tick labels.
    QRect plot(QPoint(area.left() + axis, captionTop + line + line / 2 + 6),
               QPoint(area.right() - axis, area.bottom() - 2 * line - 4));
    // A plot under 20 pixels in either direction leaves just the legend.
    if (plot.width() < 20 || plot.height() < 20) {
        painter.restore();
        return;
    }

    // Both axes share the grid lines: as many as the QSO axis needs to reach
    // the highest bar in round steps, at most as many as fit.
    const int mostTicks = std::clamp(plot.height() / (line * 2), 1, 5);
    const int qsoStep = niceStep(std::max(chart.maxHourQsos, 1), mostTicks);
    // ticks is recounted as the ceiling of the maximum over the step, so the top line just covers
    // the busiest hour; the max with 1 keeps an all-zero chart at one step.
    const int ticks = std::max(1, (std::max(chart.maxHourQsos, 1) + qsoStep - 1) / qsoStep);
    const int qsoTop = qsoStep * ticks;
    const int multStep = niceStep(std::max(chart.totalMultipliers, 1), ticks);
    const int multTop = multStep * ticks;
    // Maps a value to a pixel row: 0 lands on the plot's bottom edge and top on its top edge.
    auto yOf = [&](double value, int top) {
        return plot.bottom() - value * plot.height() / top;
    };
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(area.left() + 2, captionTop, axis + 40, line), Qt::AlignLeft,
                     QString::fromUtf8("局/時"));
    painter.setPen(kMultiplierLineColour);
    painter.drawText(QRect(plot.right() - 40, captionTop, axis + 38, line), Qt::AlignRight,
                     QString::fromUtf8("マルチ"));
    for (int i = 0; i <= ticks; ++i) {
        const int y = static_cast<int>(std::lround(yOf(i * qsoStep, qsoTop)));
        painter.setPen(QPen(QColor(220, 220, 220), 1));
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(Qt::black);
        painter.drawText(QRect(area.left(), y - line / 2, axis - 4, line), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(i * qsoStep));
        painter.setPen(kMultiplierLineColour);
        painter.drawText(QRect(plot.right() + 4, y - line / 2, axis - 4, line), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(i * multStep));
    }

    // The bars, stacked in band order from the bottom.
    const int n = static_cast<int>(chart.hours.size());
    const double slot = static_cast<double>(plot.width()) / n;
    // Bars fill three quarters of their hour slot, at least one pixel, and are centred in it.
    const int barWidth = std::max(1, static_cast<int>(slot * 0.75));
    for (int i = 0; i < n; ++i) {
        const auto& hour = chart.hours[static_cast<std::size_t>(i)];
        const int left = plot.left() + static_cast<int>(i * slot + (slot - barWidth) / 2);
        int stacked = 0;
        // Each band's count stacks on those before it in chart.bands order, and bands with no QSOs
        // that hour add nothing. The one-pixel inset at the bottom keeps segments from
        // overlapping.
        for (int band : chart.bands) {
            const int q = hour.qsos[static_cast<std::size_t>(band)];
            if (q == 0)
                continue;
            const int bottom = static_cast<int>(std::lround(yOf(stacked, qsoTop)));
            stacked += q;
            const int top = static_cast<int>(std::lround(yOf(stacked, qsoTop)));
            painter.fillRect(QRect(QPoint(left, top), QPoint(left + barWidth - 1, bottom - 1)),
                             bandColour(band));
        }
    }

    // The hour labels, as often as they fit; each midnight gets its date.
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("00")) + 6;
    int every = 1;
    // Picks the smallest hour spacing in the list whose labels fit: 10-pixel slots with 20-pixel
    // labels give a label every 2 hours. If none fits, 24 is kept.
    for (int k : {1, 2, 3, 4, 6, 12, 24}) {
        every = k;
        if (slot * k >= labelWidth)
            break;
    }
    painter.setPen(Qt::black);
    painter.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
    for (int i = 0; i < n; ++i) {
        const std::tm tm = calendar(chart.hours[static_cast<std::size_t>(i)].start);
        const int centre = plot.left() + static_cast<int>(i * slot + slot / 2);
        const bool midnight = tm.tm_hour == 0;
        // A dashed line marks the start of each new day, except at the left edge.
        if (midnight && i > 0) {
            const int left = plot.left() + static_cast<int>(i * slot);
            painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
            painter.drawLine(left, plot.top(), left, plot.bottom());
        }
        painter.setPen(Qt::black);
        // The first hour is always labelled, even when it does not fall on the spacing.
        if (tm.tm_hour % every == 0 || i == 0)
            painter.drawText(QRect(centre - labelWidth, plot.bottom() + 2, labelWidth * 2, line),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(tm.tm_hour));
        if (midnight || i == 0) {
            const QString date = QString::asprintf("%d/%d", tm.tm_mon + 1, tm.tm_mday);
            const int w = fm.horizontalAdvance(date);
            // The date goes under the hour number and is clamped so it never starts left of the
            // area.
            painter.drawText(QRect(std::max(centre - w / 2, area.left()), plot.bottom() + 2 + line, w + 2, line),
                             Qt::AlignLeft | Qt::AlignTop, date);
        }
    }

    // The cumulative multipliers through the middle of each hour.
    QPainterPath path;
    // The line joins the slot centres at their running multiplier totals, measured on the
    // right-hand axis.
    for (int i = 0; i < n; ++i) {
        const QPointF p(plot.left() + i * slot + slot / 2,
                        yOf(chart.hours[static_cast<std::size_t>(i)].cumulativeMultipliers, multTop));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kMultiplierLineColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // Dots mark each hour only when slots are at least 8 pixels wide, so narrow charts get a plain
    // line.
    if (slot >= 8) {
        painter.setBrush(kMultiplierLineColour);
        for (int i = 0; i < path.elementCount(); ++i)
            painter.drawEllipse(QPointF(path.elementAt(i).x, path.elementAt(i).y), 2.5, 2.5);
    }
    painter.restore();
}

void paintRatePicture(QPainter& painter, const QRect& area, const RatePicture& picture)
{
    painter.save();
    const QFont base = painter.font();
    QFont big = base;
    big.setBold(true);
    // pointSizeF is negative when the font was set in pixels, and 12 points is used then.
    big.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() * 1.3 : 12);
    const QFontMetrics small(base);
    const QFontMetrics large(big);

    // The figures as boxes, a small label over a large value, flowing in rows.
    int x = area.left() + 4;
    int y = area.top() + 4;
    const int boxHeight = small.height() + large.height() + 8;
    for (const std::string& row : picture.rows) {
        // Each row is a label and a value split at the first tab; a row without a tab gives an
        // empty value.
        const std::size_t tab = row.find('\t');
        const QString label = u(row.substr(0, tab));
        const QString value = tab == std::string::npos ? QString() : u(row.substr(tab + 1));
        const int width = std::max(small.horizontalAdvance(label), large.horizontalAdvance(value)) + 16;
        // A box that would cross the right edge starts a new row unless it is already first in its
        // row, so an over-wide box is still drawn.
        if (x > area.left() + 4 && x + width > area.right()) {
            x = area.left() + 4;
            y += boxHeight + 4;
        }
        const QRect box(x, y, width, boxHeight);
        painter.setPen(QColor(200, 200, 200));
        painter.setBrush(QColor(246, 248, 250));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setFont(base);
        painter.setPen(Qt::darkGray);
        painter.drawText(box.adjusted(8, 3, -4, 0), Qt::AlignLeft | Qt::AlignTop, label);
        painter.setFont(big);
        painter.setPen(Qt::black);
        painter.drawText(box.adjusted(8, small.height() + 4, -4, 0), Qt::AlignLeft | Qt::AlignTop, value);
        x += width + 6;
    }
    painter.setFont(base);
    painter.setBrush(Qt::NoBrush);
    // With no rows the chart starts at the top of the area.
    const int chartTop = picture.rows.empty() ? area.top() : y + boxHeight + 8;

    // One bar per operator under the chart.
    const auto& ops = picture.chart.operators;
    // At most eight operators are listed, and the extra line holds the heading.
    const int shownOps = std::min<int>(static_cast<int>(ops.size()), 8);
    const int opLine = small.height() + 2;
    const int opsHeight = shownOps > 0 ? (shownOps + 1) * opLine + 6 : 0;
    const QRect chartArea(QPoint(area.left(), chartTop), QPoint(area.right(), area.bottom() - opsHeight));
    paintRateChart(painter, chartArea, picture.chart);
    if (shownOps > 0) {
        int top = chartArea.bottom() + 6;
        painter.setPen(Qt::black);
        painter.drawText(area.left() + 4, top + small.ascent(), QString::fromUtf8("オペレータ別"));
        top += opLine;
        // most starts at 1 so the bar widths below never divide by zero.
        int most = 1;
        int nameWidth = 40;
        for (int i = 0; i < shownOps; ++i) {
            most = std::max(most, ops[static_cast<std::size_t>(i)].qsos);
            nameWidth = std::max(nameWidth, small.horizontalAdvance(
                                                u(text::fromCp932(ops[static_cast<std::size_t>(i)].name))));
        }
        // This width is kept free to the right of the bars for the totals text.
        const int figures = small.horizontalAdvance(QString::fromUtf8("00000 局 0000 マルチ")) + 8;
        const int barSpace = std::max(area.width() - nameWidth - figures - 24, 10);
        for (int i = 0; i < shownOps; ++i) {
            const auto& op = ops[static_cast<std::size_t>(i)];
            const QString name = op.name.empty() ? QString::fromUtf8("(なし)") : u(text::fromCp932(op.name));
            painter.setPen(Qt::black);
            painter.drawText(area.left() + 12, top + small.ascent(), name);
            const int barLeft = area.left() + 16 + nameWidth;
            // Each operator's bar in the bands' colours, as the chart stacks them.
            int at = barLeft;
            for (int band = 0; band < kBandCount; ++band) {
                const int q = op.bandQsos[static_cast<std::size_t>(band)];
                if (q == 0)
                    continue;
                // Widths scale against the busiest listed operator's total: with most 100 and
                // barSpace 300, 25 QSOs on a band give 75 pixels. Any band with QSOs gets at least
                // one pixel.
                const int w = std::max(1, q * barSpace / most);
                painter.fillRect(at, top + 2, w, opLine - 4, bandColour(band));
                at += w;
            }
            painter.setPen(Qt::black);
            // The totals follow the end of the bar, so shorter bars pull them left.
            painter.drawText(at + 6, top + small.ascent(),
                             QString::fromUtf8("%1 局  %2 マルチ").arg(op.qsos).arg(op.multipliers));
            top += opLine;
        }
    }
    painter.restore();
}

QImage renderRatePicture(const RatePicture& picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The image has no transparency, and the white fill is the background behind everything
    // painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintRatePicture(painter, image.rect(), picture);
    return image;
}

} // namespace hanto::ui
