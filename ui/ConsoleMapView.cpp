/*
 * Turns a ConsoleMap into a picture and shows it. renderConsoleMap fits the outline into a centred
 * rectangle, draws its polylines in black, then flood-fills from each fill point with the worked
 * colour. ConsoleMapView keeps the last picture in cache_ and renders again only when the widget's
 * size or the list of fill points has changed: refresh compares the fill points with drawnFill_,
 * and resizeEvent drops the cache.
 */
#include "ConsoleMapView.h"

#include "console/ConsoleMap.h"
#include "console/ConsoleWindow.h"

#include <QPainter>

namespace hanto::ui {
namespace {

// Fill points as plain coordinate pairs, so refresh can compare the old and new sets with vector
// equality.
std::vector<std::pair<int, int>> fillKey(const ConsoleMap& map)
{
    std::vector<std::pair<int, int>> key;
    for (const MapPoint& p : map.fillPoints())
        key.emplace_back(p.x, p.y);
    return key;
}

} // namespace

void floodFill(QImage& image, QPoint seed, QRgb colour)
{
    if (!image.rect().contains(seed))
        return;
    const QRgb target = image.pixel(seed);
    // With the target already in the new colour, painting would change nothing and the loop below
    // would keep finding target pixels and pushing seeds.
    if (target == colour)
        return;
    // Scanline fill with an explicit stack: no recursion, whatever the area size.
    std::vector<QPoint> stack{seed};
    const int w = image.width();
    const int h = image.height();
    while (!stack.empty()) {
        QPoint p = stack.back();
        stack.pop_back();
        int x = p.x();
        const int y = p.y();
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // A seed pushed earlier may have been painted by another run since then; it is skipped.
        if (line[x] != target)
            continue;
        // Walks left to the start of the run, so the whole run is painted in one sweep.
        while (x > 0 && line[x - 1] == target)
            --x;
        // above and below say whether the previous pixel in that row was a target pixel, so one
        // seed is pushed per run there. Example: target at x 3 to 5 and at x 8 in the row above
        // gives two seeds.
        bool above = false;
        bool below = false;
        for (; x < w && line[x] == target; ++x) {
            line[x] = colour;
            for (auto [dy, flag] : {std::pair<int, bool*>{-1, &above}, {1, &below}}) {
                int ny = y + dy;
                if (ny < 0 || ny >= h)
                    continue;
                bool match = reinterpret_cast<const QRgb*>(image.constScanLine(ny))[x] == target;
                if (match && !*flag)
                    stack.emplace_back(x, ny);
                *flag = match;
            }
        }
    }
}

namespace {

// Tells an area closed by the outline from one that leaks out to the picture's border.
bool touchesEdge(const QImage& image, QRgb colour)
{
    const int w = image.width();
    const int h = image.height();
    for (int x = 0; x < w; ++x)
        if (image.pixel(x, 0) == colour || image.pixel(x, h - 1) == colour)
            return true;
    for (int y = 0; y < h; ++y)
        if (image.pixel(0, y) == colour || image.pixel(w - 1, y) == colour)
            return true;
    return false;
}

} // namespace

QImage renderConsoleMap(const ConsoleMap& map, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Without an outline or with an empty size the picture stays plain white.
    if (!map.hasOutline() || size.isEmpty())
        return image;
    // The largest rectangle of the map's proportions that fits, centred.
    QSize fitted = QSize(map.maxX, map.maxY).scaled(size, Qt::KeepAspectRatio);
    if (fitted.isEmpty())
        return image;
    // Example: a 100 by 80 map in a 400 by 200 widget fits as 250 by 200, placed 75 pixels from
    // the left.
    const QPoint offset((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2);
    auto place = [&](MapPoint p) {
        MapPoint s = map.scale(p, fitted.width() - 1, fitted.height() - 1);
        return QPoint(s.x, s.y) + offset;
    };
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        for (const auto& line : map.polylines()) {
            QPolygon polygon;
            for (const MapPoint& p : line)
                polygon << place(p);
            painter.drawPolyline(polygon);
        }
    }
    // kWorkedAreaFill holds red, green and blue as the bytes of one integer, red highest.
    const QRgb fill = qRgb((ConsoleWindow::kWorkedAreaFill >> 16) & 0xFF,
                           (ConsoleWindow::kWorkedAreaFill >> 8) & 0xFF,
                           ConsoleWindow::kWorkedAreaFill & 0xFF);
    for (const MapPoint& p : map.fillPoints()) {
        QPoint seed = place(p);
        // At a small size a centre can land on the outline itself; filling from
        // there would paint every connected line, so such an area stays white.
        if (!image.rect().contains(seed) || image.pixel(seed) != qRgb(255, 255, 255))
            continue;
        // A centre that rounds into the sea would paint the sea: a fill that
        // reaches the picture's edge is taken back.
        const QRgb probe = qRgb(254, 254, 254);
        // The first pass paints a near-white probe so the region stands apart from other white
        // areas; the second starts from the same seed, now the probe colour, and turns the region
        // back to white or into the worked colour.
        floodFill(image, seed, probe);
        floodFill(image, seed, touchesEdge(image, probe) ? qRgb(255, 255, 255) : fill);
    }
    return image;
}

ConsoleMapView::ConsoleMapView(const ConsoleMap& map, QWidget* parent) : QWidget(parent), map_(map)
{
    setMinimumHeight(80);
}

void ConsoleMapView::refresh()
{
    auto key = fillKey(map_);
    // An emptied cache has a null size, so the next picture call renders again.
    if (key != drawnFill_ || cache_.size() != size()) {
        drawnFill_ = std::move(key);
        cache_ = QImage();
        update();
    }
}

QImage ConsoleMapView::picture()
{
    if (cache_.size() != size())
        cache_ = renderConsoleMap(map_, size());
    return cache_;
}

void ConsoleMapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture());
}

void ConsoleMapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    cache_ = QImage();
}

} // namespace hanto::ui
