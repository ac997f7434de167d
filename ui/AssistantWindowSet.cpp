#include "AssistantWindowSet.h"

#include "ConsoleView.h"
#include "KeyingBoardView.h"
#include "RowListWindow.h"
#include "app/MainFrame.h"

#include <QCursor>
#include <QLabel>
#include <QScreen>

namespace hanto::ui {
namespace {

// The list windows and how each double click or selection reaches its model.
template <typename Model>
void fillList(RowListWindow* view, const Model& model)
{
    view->setRows(model.rows);
    view->setStatus(model.status);
}

} // namespace

AssistantWindowSet::AssistantWindowSet(CMainFrame& frame, const Settings& settings, QWidget* owner)
    : QObject(owner), frame_(frame), settings_(settings), owner_(owner)
{
    console_ = new ConsoleView(frame_.console(), owner);
    windows_[kWindowConsole] = console_;
    keying_ = new KeyingBoardView(frame_, owner);
    windows_[kWindowKeying] = keying_;
    keying_->onVisibilityChanged = [this](bool visible) {
        if (!rendering_ && frame_.window(kWindowKeying).visible != visible)
            frame_.showWindow(kWindowKeying, visible);
    };
    for (int n = 1; n < kAssistantWindowCount; ++n) {
        if (n == kWindowKeying)
            continue;
        auto* view = new RowListWindow(QString::fromUtf8(kAssistantWindows[static_cast<std::size_t>(n)].title),
                                       owner);
        windows_[static_cast<std::size_t>(n)] = view;
        view->onKey = [this, n](const KeyEvent& key) { return frame_.assistantKey(n, key); };
        view->onVisibilityChanged = [this, n](bool visible) {
            if (!rendering_ && frame_.window(n).visible != visible)
                frame_.showWindow(n, visible);
        };
    }
    list(kWindowMulti)->onSelectionChanged = [this](int row) {
        frame_.multiplierWindow().selectionChanged(row, &frame_);
    };
    list(kWindowMulti)->onDoubleClicked = [this](int row) {
        frame_.multiplierWindow().doubleClicked(row, &frame_);
    };
    list(kWindowPartial)->onDoubleClicked = [this](int row) {
        frame_.partialWindow().doubleClicked(row, frame_);
    };
    list(kWindowSuperCheck)->onDoubleClicked = [this](int row) {
        frame_.superCheckWindow().doubleClicked(row, frame_);
    };
    list(kWindowCheckCall)->onDoubleClicked = [this](int row) {
        frame_.checkCallsignWindow().doubleClicked(row, frame_);
    };
    list(kWindowCheckMulti)->onDoubleClicked = [this](int row) {
        frame_.checkMultiplierWindow().doubleClicked(row, frame_);
    };
}

AssistantWindowSet::~AssistantWindowSet() = default;

RowListWindow* AssistantWindowSet::list(int number) const
{
    return number > 0 && number != kWindowKeying ? static_cast<RowListWindow*>(windows_[static_cast<std::size_t>(number)]) : nullptr;
}

void AssistantWindowSet::render()
{
    rendering_ = true;
    console_->render();
    list(kWindowScore)->setRows(frame_.scoreWindow().rows, true);
    const auto& multi = frame_.multiplierWindow();
    list(kWindowMulti)->setRows(multi.rows);
    list(kWindowMulti)->setStatus(multi.status);
    list(kWindowMulti)->selectRow(multi.selectedRow, multi.topRow);
    fillList(list(kWindowPartial), frame_.partialWindow());
    fillList(list(kWindowSuperCheck), frame_.superCheckWindow());
    fillList(list(kWindowCheckCall), frame_.checkCallsignWindow());
    fillList(list(kWindowCheckMulti), frame_.checkMultiplierWindow());
    list(kWindowCheckCall)->selectRow(frame_.checkCallsignWindow().selectedRow);
    list(kWindowCheckMulti)->selectRow(frame_.checkMultiplierWindow().selectedRow);
    keying_->render();
    renderPopup();
    for (int n = 0; n < kAssistantWindowCount; ++n) {
        QWidget* w = windows_[static_cast<std::size_t>(n)];
        bool visible = frame_.window(n).visible;
        if (w->isVisible() != visible)
            w->setVisible(visible);
    }
    int active = frame_.activeWindow();
    if (active >= 0 && windows_[static_cast<std::size_t>(active)]->isVisible() &&
        !windows_[static_cast<std::size_t>(active)]->isActiveWindow()) {
        windows_[static_cast<std::size_t>(active)]->raise();
        windows_[static_cast<std::size_t>(active)]->activateWindow();
    }
    rendering_ = false;
}

void AssistantWindowSet::renderPopup()
{
    const PopupNotice& notice = frame_.popup();
    if (!notice.visible()) {
        if (popup_)
            popup_->hide();
        return;
    }
    if (!popup_) {
        // A notice never takes the keyboard from the console.
        popup_ = new QLabel(owner_, Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
        popup_->setAttribute(Qt::WA_ShowWithoutActivating);
        popup_->setMargin(8);
        popup_->setFrameShape(QFrame::Box);
    }
    QString text = QString::fromStdString(notice.title()) + "\n" + QString::fromStdString(notice.text());
    if (popup_->text() != text || !popup_->isVisible()) {
        popup_->setText(text);
        popup_->adjustSize();
        QRect desktop = owner_->screen() ? owner_->screen()->geometry() : QRect(0, 0, 1024, 768);
        QPoint mouse = QCursor::pos();
        int x = 0;
        int y = 0;
        PopupNotice::placement(settings_, mouse.x(), mouse.y(), desktop.width(),
                               desktop.height(), popup_->width(), popup_->height(), x, y);
        popup_->move(x, y);
        popup_->show();
    }
}

void AssistantWindowSet::applyPlacements()
{
    for (int n = 0; n < kAssistantWindowCount; ++n) {
        const auto& g = frame_.window(n).geometry;
        if (g && g->width() > 0 && g->height() > 0)
            windows_[static_cast<std::size_t>(n)]->setGeometry(g->left, g->top, g->width(), g->height());
    }
}

void AssistantWindowSet::storePlacements()
{
    for (int n = 0; n < kAssistantWindowCount; ++n) {
        QWidget* w = windows_[static_cast<std::size_t>(n)];
        QRect r = w->geometry();
        frame_.window(n).geometry =
            WindowGeometry{r.left(), r.top(), r.right() + 1, r.bottom() + 1, w->isVisible() ? 1 : 0};
    }
}

} // namespace hanto::ui
