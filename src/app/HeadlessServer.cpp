#include "app/HeadlessServer.h"

#include "app/StationAssembly.h"
#include "net/RelayServer.h"
#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

namespace hanto {
namespace {

std::optional<int> parsePort(std::string_view text)
{
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

// The port of "Hanto.ini" in the current folder, as the program would use it.
int configuredPort()
{
    std::error_code ec;
    const auto ini = std::filesystem::current_path(ec) / "Hanto.ini";
    if (ec || !std::filesystem::exists(ini, ec))
        return 1024;
    Settings settings(ini);
    const int port = readInt(settings, keys::NetworkPort);
    return port > 0 && port < 65536 ? port : 1024;
}

} // namespace

std::optional<int> runServerIfAsked(int argc, char** argv)
{
    bool asked = false;
    bool badPort = false;
    std::optional<int> port;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--server") {
            asked = true;
        } else if (arg == "--port" || arg.starts_with("--port=")) {
            const std::string_view value = arg == "--port" ? (i + 1 < argc ? std::string_view(argv[++i]) : "")
                                                            : arg.substr(7);
            port = parsePort(value);
            badPort = !port;
        }
    }
    if (!asked)
        return std::nullopt;
    if (badPort) {
        std::fprintf(stderr, "hanto: --port needs a number from 1 to 65535\n");
        return 2;
    }

    // The signals are taken by sigwait below, before any server thread exists,
    // so every thread inherits the blocked mask and none is interrupted.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const AppPaths paths = AppPaths::fromEnvironment();
    paths.createWorkFolders();
    // The station's relay server, with no hub behind it: a request for the
    // log is only written down.
    const std::unique_ptr<net::RelayServer> owned = StationAssembly::makeRelayServer(paths, nullptr);
    net::RelayServer& server = *owned;
    const int listenPort = port.value_or(configuredPort());
    if (!server.start(listenPort)) {
        std::fprintf(stderr, "hanto: the server could not listen on port %d (see %s)\n", listenPort,
                     server.serverLogPath().c_str());
        return 1;
    }
    std::fprintf(stderr, "hanto: relay server listening on port %d; logs in %s\n", server.port(),
                 paths.system().c_str());
    int signal = 0;
    sigwait(&stop, &signal);
    std::fprintf(stderr, "hanto: stopping (%s)\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
    server.shutdown();
    return 0;
}

} // namespace hanto
