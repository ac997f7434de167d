#pragma once
// The network window "9) ネットワーク" on screen: member list across the top,
// the message pane, the chat line and the status line. It draws the client's
// window model and passes the chat line's keys to it.
#include "AssistantWindowWidget.h"
#include "platform/KeyEvent.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace hanto::net {
class NetworkClient;
}

namespace hanto::ui {

class NetworkView : public AssistantWindowWidget {
    Q_OBJECT
public:
    explicit NetworkView(QWidget* parent = nullptr);

    void attach(net::NetworkClient* client);
    void render();
    // Coalesces redraw requests into one on the next turn of the event loop.
    void scheduleRender();

    QListWidget* memberList() const { return members_; }
    QPlainTextEdit* messagePane() const { return pane_; }
    QLineEdit* chatLine() const { return chat_; }
    QString statusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool chatKey(const KeyEvent& key);

    net::NetworkClient* client_ = nullptr;
    QListWidget* members_;
    QPlainTextEdit* pane_;
    QLineEdit* chat_;
    QLabel* status_;
    std::uint64_t paneShown_ = 0;
    bool renderScheduled_ = false;
};

} // namespace hanto::ui
