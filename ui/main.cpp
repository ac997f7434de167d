// Start-up: one copy per user, settings from the current folder, the main
// window, and a log named on the command line.
#include "DocumentDialogViews.h"
#include "MainWindow.h"
#include "QtHost.h"
#include "QtTranslations.h"
#include "ToolDialogViews.h"
#include "app/HeadlessServer.h"
#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QSocketNotifier>

#include <csignal>
#include <filesystem>

#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onEndSignal(int)
{
    char byte = 1;
    ssize_t written = ::write(signalPipe[1], &byte, 1);
    (void)written;
}

// Logout, shutdown and Ctrl+C end the program the orderly way: the handler only
// wakes the event loop, which then closes the windows, saves and writes the
// settings on the GUI thread.
void endOnSignals(QObject* owner, const std::function<void()>& end)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier, end] {
        char byte = 0;
        ssize_t got = ::read(signalPipe[0], &byte, 1);
        (void)got;
        notifier->setEnabled(false);
        end();
    });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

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
    // The relay server alone runs before any Qt object exists: it needs no
    // display and no platform plugin.
    if (auto code = hanto::runServerIfAsked(argc, argv))
        return *code;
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
    window.onClosed = [] { QCoreApplication::quit(); };
    endOnSignals(&window, [&window] {
        window.endSession();
        QCoreApplication::quit();
    });
    window.show();
    // The operator starts typing at once: the console comes up over the rest.
    QTimer::singleShot(0, &window, [&window] { window.focusConsole(); });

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
