/*
 * Builds one Qt widget per assistant window number and keeps each in step with the main frame,
 * which holds their rows, status, visibility and placement. The constructor creates the console,
 * band map, network, keying board and rate views, fills each still-empty slot after the first with
 * a generic row list, and wires keys, visibility changes and list clicks back to the frame. render
 * copies the frame's state into the widgets; while it runs, the rendering_ flag keeps the show and
 * hide events it causes from being reported back as user actions. applyPlacements and
 * storePlacements move window geometry between the frame and the widgets.
 */
#include "AssistantWindowSet.h"

#include "BandMapView.h"
#include "ConsoleView.h"
#include "KeyingBoardView.h"
#include "NetworkView.h"
#include "RateView.h"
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
    // Only rows and status are copied here; the lists that keep a selection get it set separately
    // in render.
    view->setRows(model.rows);
    view->setStatus(model.status);
}

// The multiplier rows under their band titles; the worked-on-this-band flag
// at the end of a row reads as a mark rather than a bare 0 or 1.
std::vector<std::string> multiplierRowsShown(const MultiplierWindow& multi)
{
    std::vector<std::string> shown;
    shown.reserve(multi.rows.size() + 1);
    // The header is always the first row shown, which is why one extra slot is reserved.
    shown.push_back(multi.header);
    for (const auto& row : multi.rows) {
        std::string line = row;
        // A row ending in a tab and one flag character has the flag replaced: "JA1\t1" becomes
        // "JA1\t済" and "JA1\t0" becomes "JA1\t". Only '1' counts as worked. Rows shorter than two
        // characters, or without a tab in that place, pass unchanged.
        if (line.size() >= 2 && line[line.size() - 2] == '\t') {
            const bool worked = line.back() == '1';
            line.pop_back();
            if (worked)
                line += "済";
        }
        shown.push_back(std::move(line));
    }
    return shown;
}

} // namespace

// A window with a view of its own: its keys go to the frame like the lists'
// keys, and hiding or showing it by the window manager reaches the frame.
template <class View>
void AssistantWindowSet::adopt(int number, View* view)
{
    // The lambdas capture the window number, so the frame learns which window a key or a
    // visibility change came from.
    windows_[static_cast<std::size_t>(number)] = view;
    view->onKey = [this, number](const KeyEvent& key) { return frame_.assistantKey(number, key); };
    view->onVisibilityChanged = [this, number](bool visible) {
        // A change is forwarded only when it differs from the frame's state and did not come from
        // render itself. Without this, render's own setVisible calls would loop back into
        // showWindow.
        if (!rendering_ && frame_.window(number).visible != visible)
            frame_.showWindow(number, visible);
    };
}

// Every view is created with owner as its Qt parent, so owner deletes the widgets and the
// defaulted destructor leaves them alone.
AssistantWindowSet::AssistantWindowSet(CMainFrame& frame, const Settings& settings, QWidget* owner)
    : QObject(owner), frame_(frame), settings_(settings), owner_(owner)
{
    // The console is stored without adopt, so this set wires no key or visibility handler for it.
    console_ = new ConsoleView(frame_.console(), owner);
    windows_[kWindowConsole] = console_;
    bandMap_ = new BandMapView(frame_.bandMap(), owner);
    adopt(kWindowBandMap, bandMap_);
    network_ = new NetworkView(owner);
    adopt(kWindowNetwork, network_);
    keying_ = new KeyingBoardView(frame_, owner);
    adopt(kWindowKeying, keying_);
    rate_ = new RateView(frame_, owner);
    adopt(kWindowRate, rate_);
    // Slots already taken by the special views are skipped. Each remaining slot gets a row list
    // titled from the kAssistantWindows table.
    for (int n = 1; n < kAssistantWindowCount; ++n) {
        if (windows_[static_cast<std::size_t>(n)])
            continue;
        adopt(n, new RowListWindow(
                     QString::fromUtf8(kAssistantWindows[static_cast<std::size_t>(n)].title), owner));
    }
    // Only the multiplier list reports selection changes; the other lists react to double clicks
    // alone.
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

// Returns nullptr for slot 0, for numbers out of range and for windows that are not row lists. The
// constructor and render dereference the result directly, so the numbers they use must hold row
// lists.
RowListWindow* AssistantWindowSet::list(int number) const
{
    if (number <= 0 || number >= kAssistantWindowCount)
        return nullptr;
    return qobject_cast<RowListWindow*>(windows_[static_cast<std::size_t>(number)]);
}

void AssistantWindowSet::render()
{
    // Set for the whole pass, so every show or hide caused below is ignored by the adopt handlers.
    rendering_ = true;
    console_->render();
    list(kWindowScore)->setRows(frame_.scoreWindow().rows, true);
    const auto& multi = frame_.multiplierWindow();
    list(kWindowMulti)->setRows(multiplierRowsShown(multi), true);
    list(kWindowMulti)->setStatus(multi.status);
    list(kWindowMulti)->selectRow(multi.selectedRow, multi.topRow);
    fillList(list(kWindowPartial), frame_.partialWindow());
    fillList(list(kWindowSuperCheck), frame_.superCheckWindow());
    fillList(list(kWindowCheckCall), frame_.checkCallsignWindow());
    fillList(list(kWindowCheckMulti), frame_.checkMultiplierWindow());
    list(kWindowCheckCall)->selectRow(frame_.checkCallsignWindow().selectedRow);
    list(kWindowCheckMulti)->selectRow(frame_.checkMultiplierWindow().selectedRow);
    bandMap_->render();
    network_->render();
    keying_->render();
    renderPopup();
    // Visibility is applied after the contents are drawn, and only windows whose state differs are
    // touched. This avoids redundant show and hide events.
    for (int n = 0; n < kAssistantWindowCount; ++n) {
        QWidget* w = windows_[static_cast<std::size_t>(n)];
        bool visible = frame_.window(n).visible;
        if (w->isVisible() != visible)
            w->setVisible(visible);
    }
    rate_->render();
    // The request is taken, so it is acted on once. A negative value means no request. A window is
    // raised only if it is visible and not already active.
    int active = frame_.takeActivationRequest();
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
    // A notice that is no longer visible hides the label but keeps it for reuse.
    if (!notice.visible()) {
        if (popup_)
            popup_->hide();
        return;
    }
    // The label is created on first use and reused after that.
    if (!popup_) {
        // A notice never takes the keyboard from the console.
        popup_ = new QLabel(owner_, Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
        popup_->setAttribute(Qt::WA_ShowWithoutActivating);
        popup_->setMargin(8);
        popup_->setFrameShape(QFrame::Box);
    }
    QString text = QString::fromStdString(notice.title()) + "\n" + QString::fromStdString(notice.text());
    // The label is moved only when its text changes or it is hidden, so a visible notice with the
    // same text stays put while the mouse moves.
    if (popup_->text() != text || !popup_->isVisible()) {
        popup_->setText(text);
        popup_->adjustSize();
        // A 1024x768 area is assumed when the owner has no screen. Only the width and height reach
        // the placement rule.
        QRect desktop = owner_->screen() ? owner_->screen()->geometry() : QRect(0, 0, 1024, 768);
        QPoint mouse = QCursor::pos();
        int x = 0;
        int y = 0;
        // placement returns the top-left corner through x and y.
        PopupNotice::placement(settings_, mouse.x(), mouse.y(), desktop.width(),
                               desktop.height(), popup_->width(), popup_->height(), x, y);
        popup_->move(x, y);
        popup_->show();
    }
}

void AssistantWindowSet::hidePopup()
{
    if (popup_)
        popup_->hide();
}

void AssistantWindowSet::applyPlacements()
{
    for (int n = 0; n < kAssistantWindowCount; ++n) {
        const auto& g = frame_.window(n).geometry;
        // Windows with no stored geometry, or with an empty one, stay where they are.
        if (g && g->width() > 0 && g->height() > 0)
            windows_[static_cast<std::size_t>(n)]->setGeometry(g->left, g->top, g->width(), g->height());
    }
}

void AssistantWindowSet::storePlacements()
{
    for (int n = 0; n < kAssistantWindowCount; ++n) {
        QWidget* w = windows_[static_cast<std::size_t>(n)];
        QRect r = w->geometry();
        // QRect's right() and bottom() are inclusive, so 1 is added to store exclusive edges. For
        // example, left 100 and width 300 give right() 399, stored as 400. The last field records
        // visibility as 1 or 0.
        frame_.window(n).geometry =
            WindowGeometry{r.left(), r.top(), r.right() + 1, r.bottom() + 1, w->isVisible() ? 1 : 0};
    }
}

} // namespace hanto::ui
