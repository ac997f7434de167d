#pragma once
// "10) レート" on screen: the figures and the chart drawn with QPainter. The
// hub redraws its windows on every key press and clock tick; this view only
// notes there that the rate changed and draws on a short timer, so a burst of
// changes costs one drawing and typing never waits for the chart.
#include "AssistantWindowWidget.h"
#include "RateChartPainter.h"

#include <QTimer>

#include <cstdint>

namespace hanto {
class CMainFrame;
}

namespace hanto::ui {

class RateView : public AssistantWindowWidget {
    Q_OBJECT
public:
    static constexpr int kRedrawDelayMs = 250;

    explicit RateView(CMainFrame& frame, QWidget* parent = nullptr);

    // Called with every redraw of the windows: cheap, starts the timer at most.
    void render();
    // Takes the figures and the chart from the core at once and repaints (the
    // timer does this; saving a picture and tests want it now).
    void redrawNow();
    const RatePicture& shown() const { return shown_; }
    // The window's drawing as a picture of its size.
    QImage picture() const;
    // Writes the picture as PNG; false when it could not be written.
    bool savePicture(const QString& path);
    // Asks for a file name and saves; a failure is told in a message box.
    void savePictureAs();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CMainFrame& frame_;
    QTimer redraw_;
    std::uint64_t drawnRevision_ = 0;
    RatePicture shown_;
};

} // namespace hanto::ui
