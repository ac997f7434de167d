#include "NetworkParts.h"

#include "NetworkView.h"
#include "app/MainFrame.h"
#include "net/NetworkClient.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace hanto::ui {

NetworkParts::NetworkParts(CMainFrame& frame, net::NetworkClient& client) : frame_(frame), client_(client) {}

NetworkParts::~NetworkParts() { client_.onChanged = nullptr; }

void NetworkParts::showIn(NetworkView* view)
{
    view->attach(&client_);
    client_.onChanged = [view] { view->scheduleRender(); };
}

void NetworkParts::buildMenu(QMenuBar* bar, QWidget* owner)
{
    QMenu* menu = bar->addMenu(QString::fromUtf8("ネットワーク(&N)"));
    QAction* connect = menu->addAction(QString());
    QAction* disconnect = menu->addAction(QString());
    menu->addSeparator();
    QAction* upload = menu->addAction(QString::fromUtf8("サーバへログをアップロード(&U)"));
    upload->setStatusTip(QString::fromUtf8("ログをアップロード"));
    QAction* download = menu->addAction(QString::fromUtf8("サーバのログをダウンロード(&D)"));
    QObject::connect(connect, &QAction::triggered, owner, [this] { frame_.connectNetwork(); });
    QObject::connect(disconnect, &QAction::triggered, owner, [this] { frame_.disconnectCommand(); });
    QObject::connect(upload, &QAction::triggered, owner, [this] { frame_.uploadLog(); });
    QObject::connect(download, &QAction::triggered, owner, [this] { frame_.downloadLog(); });
    auto refresh = [this, connect, disconnect, upload, download] {
        connect->setText(QString::fromStdString(frame_.connectMenuText()));
        connect->setEnabled(frame_.connectEnabled());
        disconnect->setText(QString::fromStdString(frame_.disconnectMenuText()));
        disconnect->setEnabled(frame_.disconnectEnabled());
        upload->setEnabled(frame_.transferEnabled());
        download->setEnabled(frame_.transferEnabled());
    };
    refresh();
    QObject::connect(menu, &QMenu::aboutToShow, owner, refresh);
}

} // namespace hanto::ui
