// Start-up: one copy per user, settings from the current folder, the main
// window, and a log named on the command line.
#include "DocumentDialogViews.h"
#include "MainWindow.h"
#include "QtHost.h"
#include "QtTranslations.h"
#include "ToolDialogViews.h"
#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>

#include <filesystem>

namespace {

// A second start asks the first copy to come forward and ends.
bool bringFirstCopyForward(const QString& serverName)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("raise\n");
    socket.waitForBytesWritten(1000);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hanto"));
    hanto::ui::installQtTranslations(app);

    hanto::SingleInstance instance;
    QString serverName = QString::fromStdString(instance.serverName());
    if (!instance.acquired()) {
        bringFirstCopyForward(serverName);
        return 0;
    }

    std::error_code ec;
    hanto::Settings settings(std::filesystem::current_path(ec) / "Hanto.ini");
    hanto::AppPaths paths = hanto::AppPaths::fromEnvironment();

    hanto::ui::QtHost host;
    hanto::ui::registerDocumentDialogs(host);
    hanto::ui::registerToolDialogs(host);
    hanto::ui::MainWindow window(host, settings, paths);
    host.setParentWidget(&window);
    window.restorePlacement();

    QStringList args = QApplication::arguments();
    if (args.size() > 1)
        window.openPath(args.at(1).toStdString());
    window.show();

    QLocalServer::removeServer(serverName);
    QLocalServer server;
    server.listen(serverName);
    QObject::connect(&server, &QLocalServer::newConnection, &window, [&server, &window] {
        while (QLocalSocket* peer = server.nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
            window.raise();
            window.activateWindow();
        }
    });
    return QApplication::exec();
}
