#pragma once
// The running program's network: the client session behind window 9, the
// built-in server, the DX cluster link that feeds the band map, and the
// network menu that connects, disconnects, uploads and downloads through the
// main frame.
#include "platform/AppPaths.h"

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
class RelayServer;
}
}

namespace hanto::ui {

class NetworkView;

class NetworkParts {
public:
    NetworkParts(Host& host, Settings& settings, const AppPaths& paths, CMainFrame& frame);
    // Stops the server and detaches both from the frame.
    ~NetworkParts();

    net::NetworkClient& client() { return *client_; }
    net::RelayServer& server() { return *server_; }
    net::ClusterClient& cluster() { return *cluster_; }
    void showIn(NetworkView* view);
    void buildMenu(QMenuBar* bar, QWidget* owner);

private:
    CMainFrame& frame_;
    std::unique_ptr<net::RelayServer> server_;
    std::unique_ptr<net::NetworkClient> client_;
    std::unique_ptr<net::ClusterClient> cluster_;
    std::unique_ptr<ClusterFeed> feed_;
};

} // namespace hanto::ui
