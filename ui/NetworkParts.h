#pragma once
// The network as the Qt shell shows it: window 9 over the station's client,
// and the network menu that connects, disconnects, uploads and downloads
// through the main frame. The client and the server belong to the station.
class QMenuBar;
class QWidget;

namespace hanto {
class CMainFrame;
namespace net {
class NetworkClient;
}
}

namespace hanto::ui {

class NetworkView;

class NetworkParts {
public:
    NetworkParts(CMainFrame& frame, net::NetworkClient& client);
    // The client stops drawing into the view, which goes first.
    ~NetworkParts();

    net::NetworkClient& client() { return client_; }
    void showIn(NetworkView* view);
    void buildMenu(QMenuBar* bar, QWidget* owner);

private:
    CMainFrame& frame_;
    net::NetworkClient& client_;
};

} // namespace hanto::ui
