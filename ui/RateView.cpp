/*
 * Shows the rate window's figures and chart from a copy taken from the frame's rate window, and
 * paints only that copy. render() runs on every redraw of the windows but only arms a single-shot
 * timer, and only when the window is visible, the rate's revision differs from the one drawn, and
 * the timer is idle. When the timer fires, redrawNow() records the revision, copies the rows and
 * chart, and schedules a repaint. Saving calls redrawNow() first, so the PNG holds the current
 * figures even while a redraw is still pending.
 */
#include "RateView.h"

#include "KeyTranslation.h"
#include "Utf.h"
#include "app/MainFrame.h"
#include "document/CHantoDoc.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace hanto::ui {

RateView::RateView(CMainFrame& frame, QWidget* parent) : AssistantWindowWidget(parent), frame_(frame)
{
    setWindowTitle(QString::fromUtf8(RateWindow::kTitle));
    // Shown by its key from the console, it must not take the keyboard away.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMinimumSize(320, 220);
    resize(640, 400);
    // Because render() returns while the timer is active, every change within the delay is folded
    // into the one redraw the first change started.
    redraw_.setSingleShot(true);
    redraw_.setInterval(kRedrawDelayMs);
    connect(&redraw_, &QTimer::timeout, this, [this] { redrawNow(); });
}

void RateView::render()
{
    // A hidden window draws nothing; showing it draws.
    if (!isVisible() || frame_.rateWindow().revision() == drawnRevision_ || redraw_.isActive())
        return;
    // start() without an argument keeps the interval, which redrawNow() resets to the full delay.
    redraw_.start();
}

void RateView::redrawNow()
{
    redraw_.stop();
    // showEvent starts the timer with 0, and QTimer::start(int) stores that as the interval;
    // without this reset, later render() calls would redraw with no delay.
    redraw_.setInterval(kRedrawDelayMs);
    const RateWindow& rates = frame_.rateWindow();
    // render() and showEvent compare against this revision, so an unchanged rate is not copied or
    // repainted again.
    drawnRevision_ = rates.revision();
    shown_.rows = rates.rows();
    shown_.chart = rates.chart();
    update();
}

QImage RateView::picture() const
{
    // The picture has the widget's current size, so it matches what the window shows.
    return renderRatePicture(shown_, size());
}

bool RateView::savePicture(const QString& path)
{
    // Takes the current figures now, so the file does not show a copy that the pending timer would
    // have replaced.
    redrawNow();
    return picture().save(path, "PNG");
}

void RateView::savePictureAs()
{
    Host& host = frame_.host();
    FileDialogRequest request;
    request.title = "レートを画像で保存";
    request.filter = "PNG画像 (*.png)|*.png||";
    request.defaultExtension = "png";
    const CHantoDoc* doc = frame_.document();
    // Without an open document, pictureNameBeside is given an empty name.
    request.defaultName = pictureNameBeside(doc ? doc->fileName() : std::string(), "_rate");
    const auto path = host.saveFileDialog(request);
    // A cancelled dialog gives no path, and nothing is saved.
    if (!path)
        return;
    if (!savePicture(fromUtf8(*path)))
        host.messageBox("ファイル " + *path + " を保存できませんでした。", Buttons::Ok, Icon::Error);
}

void RateView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintRatePicture(painter, rect(), shown_);
}

void RateView::showEvent(QShowEvent* event)
{
    AssistantWindowWidget::showEvent(event);
    // render() ignores a hidden window, so a rate that changed while the window was hidden is
    // drawn right after it is shown.
    if (frame_.rateWindow().revision() != drawnRevision_)
        redraw_.start(0);
}

void RateView::keyPressEvent(QKeyEvent* event)
{
    // A key that onKey handles stops here; any other key, or any key when onKey is unset, goes to
    // the base widget.
    if (onKey && onKey(translateKey(*event)))
        return;
    AssistantWindowWidget::keyPressEvent(event);
}

void RateView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QString::fromUtf8("画像(PNG)で保存(&S)..."), this, [this] { savePictureAs(); });
    menu.exec(event->globalPos());
}

} // namespace hanto::ui
