#pragma once
// A station on a real network: like Station, but assembled with the real
// NetworkClient and relay server over loopback TCP, driven by a poll() loop
// (PollHost). One station may also run its built-in server. Local time is Japan time.
#include "FakeEngines.h"
#include "PollHost.h"
#include "TempDir.h"

#include "app/MainFrame.h"
#include "app/StationAssembly.h"
#include "document/CHantoDoc.h"
#include "net/ClockSetter.h"
#include "net/NetworkClient.h"
#include "net/RelayServer.h"
#include "platform/Settings.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifndef HANTO_SOURCE_DIR
#define HANTO_SOURCE_DIR "."
#endif

namespace hanto::test {

// Records clock corrections instead of making them.
class FakeClockSetter : public net::ClockSetter {
public:
    bool allowed = false;
    std::vector<std::int64_t> set;
    bool setUtc(std::int64_t seconds, int, std::string& why) override
    {
        if (!allowed) {
            why = "時刻を設定する権限がありません";
            return false;
        }
        set.push_back(seconds);
        return true;
    }
};

class NetStation {
public:
    explicit NetStation(std::string_view ini = {}, const std::filesystem::path& shippedData = HANTO_SOURCE_DIR "/dat");
    ~NetStation();

    // Creates the windows, attaches the document and runs the contest start-up.
    void start();
    // Starts the built-in server of this station on a free port.
    int startServer();
    // Points the settings at the server and connects.
    void connectTo(int port);
    std::size_t process() { return frame->processEvents(); }

    TempDir dir;
    PollHost host;
    Settings settings;
    FakeKeyer keyer;
    FakeRig rig;
    FakeClockSetter clock;
    std::unique_ptr<StationAssembly> assembly;
    CHantoDoc* doc = nullptr;
    CMainFrame* frame = nullptr;
    net::NetworkClient* client = nullptr;
    net::RelayServer* server = nullptr;
};

// Runs the stations' event loops until `done` or the time is up.
bool runStations(const std::vector<NetStation*>& stations, const std::function<bool()>& done,
                 int timeoutMs = 5000);

} // namespace hanto::test
