#include "ConsoleMapView.h"

#include "console/ConsoleMap.h"
#include "console/ConsoleWindow.h"

#include <QPainter>

namespace hanto::ui {
namespace {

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
        if (line[x] != target)
            continue;
        while (x > 0 && line[x - 1] == target)
            --x;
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

ConsoleMapView::ConsoleMapView(const ConsoleMap& map, QWidget* parent) : QWidget(parent), map_(map)
{
    setMinimumHeight(80);
}

QImage ConsoleMapView::render(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!map_.hasOutline() || size.isEmpty())
        return image;
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        for (const auto& line : map_.polylines()) {
            QPolygon polygon;
            for (const MapPoint& p : line) {
                MapPoint s = map_.scale(p, size.width(), size.height());
                polygon << QPoint(s.x, s.y);
            }
            painter.drawPolyline(polygon);
        }
    }
    const QRgb fill = qRgb((ConsoleWindow::kWorkedAreaFill >> 16) & 0xFF,
                           (ConsoleWindow::kWorkedAreaFill >> 8) & 0xFF,
                           ConsoleWindow::kWorkedAreaFill & 0xFF);
    for (const MapPoint& p : map_.fillPoints()) {
        MapPoint s = map_.scale(p, size.width(), size.height());
        floodFill(image, QPoint(s.x, s.y), fill);
    }
    return image;
}

void ConsoleMapView::refresh()
{
    auto key = fillKey(map_);
    if (key != drawnFill_ || cache_.size() != size()) {
        drawnFill_ = std::move(key);
        cache_ = QImage();
        update();
    }
}

QImage ConsoleMapView::picture()
{
    if (cache_.size() != size())
        cache_ = render(size());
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
