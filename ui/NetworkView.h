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
class QPushButton;
class QTabWidget;

namespace hanto::net {
class ClusterClient;
class NetworkClient;
}

namespace hanto::ui {

class NetworkView : public AssistantWindowWidget {
    Q_OBJECT
public:
    explicit NetworkView(QWidget* parent = nullptr);

    void attach(net::NetworkClient* client);
    // The DX cluster's tab: its raw lines, the command line that sends to it,
    // its status and the button that connects or disconnects.
    void attachCluster(net::ClusterClient* cluster);
    void render();
    // Coalesces redraw requests into one on the next turn of the event loop.
    void scheduleRender();

    QListWidget* memberList() const { return members_; }
    QPlainTextEdit* messagePane() const { return pane_; }
    QLineEdit* chatLine() const { return chat_; }
    QString statusText() const;
    QTabWidget* tabs() const { return tabs_; }
    QPlainTextEdit* clusterPane() const { return clusterPane_; }
    QLineEdit* clusterCommand() const { return clusterCommand_; }
    QPushButton* clusterButton() const { return clusterButton_; }
    QString clusterStatusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool chatKey(const KeyEvent& key);
    void renderCluster();
    void sendClusterCommand();

    net::NetworkClient* client_ = nullptr;
    QListWidget* members_;
    QPlainTextEdit* pane_;
    QLineEdit* chat_;
    QLabel* status_;
    QTabWidget* tabs_;
    net::ClusterClient* cluster_ = nullptr;
    QPlainTextEdit* clusterPane_;
    QLineEdit* clusterCommand_;
    QPushButton* clusterButton_;
    QLabel* clusterStatus_;
    std::uint64_t clusterShown_ = 0;
    std::uint64_t paneShown_ = 0;
    bool renderScheduled_ = false;
};

} // namespace hanto::ui
