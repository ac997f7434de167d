/*
 * Builds and owns the running program's network objects: a relay server, a network client, a
 * cluster client, and a feed that carries cluster data into the frame's band map. The constructor
 * hands the client and server to the frame, and the destructor takes them back before anything is
 * torn down. showIn connects a NetworkView to the client and the cluster, so any change in either
 * schedules one redraw of that view. buildMenu adds the network menu, whose actions call into the
 * frame. A refresh step relabels and enables those actions each time the menu opens.
 */
#include "NetworkParts.h"

#include "NetworkView.h"
#include "app/MainFrame.h"
#include "document/ClusterFeed.h"
#include "net/ClusterClient.h"
#include "net/NetworkClient.h"
#include "net/RelayServer.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace hanto::ui {

// The members are built in declaration order. feed_ takes *cluster_ and frame.bandMap(), so
// cluster_ must stay declared before feed_ in the header.
NetworkParts::NetworkParts(Host& host, Settings& settings, const AppPaths& paths, CMainFrame& frame)
    : frame_(frame), server_(std::make_unique<net::RelayServer>(paths.system(), &frame)),
      client_(std::make_unique<net::NetworkClient>(host, settings, paths, frame, &frame)),
      cluster_(std::make_unique<net::ClusterClient>(host, settings)),
      feed_(std::make_unique<ClusterFeed>(host, *cluster_, frame.bandMap()))
{
    // The frame receives raw pointers here; they stay valid only as long as this object lives.
    frame_.attachNetwork(client_.get(), server_.get());
    // When the cluster auto-connect flag is set in the settings, connecting starts as soon as the
    // parts exist.
    if (readFlag(settings, keys::ClusterAutoConnect))
        cluster_->connect();
}

NetworkParts::~NetworkParts()
{
    // Detaching from the frame comes first, so the frame holds no pointers to the client or server
    // while they are being destroyed.
    frame_.attachNetwork(nullptr, nullptr);
    // The change callbacks capture a raw view pointer from showIn. Clearing them keeps late
    // notifications from reaching that view.
    client_->onChanged = nullptr;
    // The feed refers to *cluster_. It is dropped explicitly while the cluster still exists and
    // before the cluster disconnects.
    feed_.reset();
    cluster_->onChanged = nullptr;
    cluster_->disconnect();
    server_->shutdown();
}

void NetworkParts::showIn(NetworkView* view)
{
    view->attach(client_.get());
    view->attachCluster(cluster_.get());
    // These callbacks replace any earlier ones, so only the most recently shown view gets redrawn.
    client_->onChanged = [view] { view->scheduleRender(); };
    cluster_->onChanged = [view] { view->scheduleRender(); };
}

void NetworkParts::buildMenu(QMenuBar* bar, QWidget* owner)
{
    QMenu* menu = bar->addMenu(QString::fromUtf8("ネットワーク(&N)"));
    // The connect and disconnect texts are left empty here because refresh fills them from the
    // frame.
    QAction* connect = menu->addAction(QString());
    QAction* disconnect = menu->addAction(QString());
    menu->addSeparator();
    QAction* upload = menu->addAction(QString::fromUtf8("サーバへログをアップロード(&U)"));
    upload->setStatusTip(QString::fromUtf8("ログをアップロード"));
    QAction* download = menu->addAction(QString::fromUtf8("サーバのログをダウンロード(&D)"));
    menu->addSeparator();
    QAction* cluster = menu->addAction(QString());
    QObject::connect(cluster, &QAction::triggered, owner, [this] {
        if (cluster_->active())
            cluster_->disconnect();
        else
            cluster_->connect();
    });
    QObject::connect(connect, &QAction::triggered, owner, [this] { frame_.connectNetwork(); });
    QObject::connect(disconnect, &QAction::triggered, owner, [this] { frame_.disconnectCommand(); });
    QObject::connect(upload, &QAction::triggered, owner, [this] { frame_.uploadLog(); });
    QObject::connect(download, &QAction::triggered, owner, [this] { frame_.downloadLog(); });
    // Reads the frame's and the cluster's state at call time. Wired to aboutToShow, it keeps the
    // labels and enabled states current whenever the menu opens.
    auto refresh = [this, connect, disconnect, upload, download, cluster] {
        cluster->setText(QString::fromUtf8(cluster_->active() ? "クラスタから切断(&K)" : "クラスタへ接続(&K)"));
        connect->setText(QString::fromStdString(frame_.connectMenuText()));
        connect->setEnabled(frame_.connectEnabled());
        disconnect->setText(QString::fromStdString(frame_.disconnectMenuText()));
        disconnect->setEnabled(frame_.disconnectEnabled());
        upload->setEnabled(frame_.transferEnabled());
        download->setEnabled(frame_.transferEnabled());
    };
    // Runs once right away so the actions carry their text and enabled state before the menu is
    // first opened.
    refresh();
    QObject::connect(menu, &QMenu::aboutToShow, owner, refresh);
}

} // namespace hanto::ui
