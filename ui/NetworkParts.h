#pragma once
// The network as the Qt shell shows it: window 9 over the station's client,
// the DX cluster link that feeds the band map, and the network menu that
// connects, disconnects, uploads and downloads through the main frame. The
// client and the server belong to the station.
#include <memory>

class QMenuBar;
class QWidget;

namespace hanto {
class CMainFrame;
class ClusterFeed;
class Host;
class Settings;
namespace net {
class ClusterClient;
class NetworkClient;
}
}

namespace hanto::ui {

class NetworkView;

class NetworkParts {
public:
    NetworkParts(Host& host, Settings& settings, CMainFrame& frame, net::NetworkClient& client);
    // The client and the cluster stop drawing into the view, which goes first;
    // the cluster link is closed.
    ~NetworkParts();

    net::NetworkClient& client() { return client_; }
    net::ClusterClient& cluster() { return *cluster_; }
    void showIn(NetworkView* view);
    void buildMenu(QMenuBar* bar, QWidget* owner);

private:
    CMainFrame& frame_;
    net::NetworkClient& client_;
    std::unique_ptr<net::ClusterClient> cluster_;
    std::unique_ptr<ClusterFeed> feed_;
};

} // namespace hanto::ui
