#pragma once
// What every assistant window of the shell shares: it lives for the whole run
// (closing only hides it), tells the hub when it shows or hides, and passes the
// keys all windows share (Enter, Escape, Ctrl+digit, ...) to the hub.
#include "platform/KeyEvent.h"

#include <QWidget>

#include <functional>

namespace hanto::ui {

class AssistantWindowWidget : public QWidget {
public:
    // A tool window of its own, above the main window.
    explicit AssistantWindowWidget(QWidget* parent) : QWidget(parent, Qt::Tool) {}

    std::function<void(bool visible)> onVisibilityChanged;
    // Keys the windows share; true when used.
    std::function<bool(const KeyEvent&)> onKey;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

} // namespace hanto::ui
