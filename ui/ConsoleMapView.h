#pragma once
// The outline map under the console's fields: areas worked on the current band
// are filled with the worked colour.
#include <QImage>
#include <QWidget>

#include <vector>

namespace hanto {
class ConsoleMap;
}

namespace hanto::ui {

class ConsoleMapView : public QWidget {
    Q_OBJECT
public:
    explicit ConsoleMapView(const ConsoleMap& map, QWidget* parent = nullptr);

    // Redraws when the worked areas changed since the last drawing.
    void refresh();
    // The picture as drawn for the current size (for tests).
    QImage picture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const ConsoleMap& map_;
    QImage cache_;
    std::vector<std::pair<int, int>> drawnFill_;
};

// Fills the region of `image` around `seed` that has the seed's colour.
void floodFill(QImage& image, QPoint seed, QRgb colour);

// The map drawn into an image of this size: white, the outline in black, worked
// areas filled. The map keeps its shape (centred, letterboxed) so Japan does not
// turn into a strip in a wide console.
QImage renderConsoleMap(const ConsoleMap& map, QSize size);

} // namespace hanto::ui
