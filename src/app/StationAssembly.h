#pragma once
// The station put together: the log document, the main frame hub, the keyer
// station with the sound output, the voice playback, the radio (the hub's rig
// service), the network client and the relay server, and the wiring between
// them. The program, `hanto --server` and the tests all build their station
// here; a test or a tool hands in stand-ins for the parts it replaces.
#include "platform/AppPaths.h"

#include <memory>

namespace hanto {

class AudioOut;
class CHantoDoc;
class CMainFrame;
class EventSink;
class Host;
class Keyer;
class KeyerStation;
class MonotonicClock;
class NetworkLink;
class NetworkServer;
class RigLink;
class Settings;
class VoicePlayback;
class VoicePlayer;

namespace net {
class ClockSetter;
class NetworkClient;
class RelayServer;
}

// Parts given from outside; each one left empty is built for real. Given
// parts are not owned and must outlive the assembly.
struct StationParts {
    Keyer* keyer = nullptr;
    VoicePlayer* voice = nullptr;
    RigLink* rig = nullptr;            // instead of the band map's rig service
    NetworkLink* client = nullptr;
    NetworkServer* server = nullptr;
    net::ClockSetter* clockSetter = nullptr;   // for the real client's time correction
};

class StationAssembly {
public:
    StationAssembly(Host& host, Settings& settings, const AppPaths& paths, StationParts parts = {});
    // Takes the station apart in a safe order: the network first, then the
    // frame's windows, the voice, the keyer; the document is detached before
    // the frame goes, and goes last.
    ~StationAssembly();
    StationAssembly(const StationAssembly&) = delete;
    StationAssembly& operator=(const StationAssembly&) = delete;

    CHantoDoc& document() { return *doc_; }
    CMainFrame& frame() { return *frame_; }
    // The real parts; null where a stand-in was given.
    net::NetworkClient* client() { return client_.get(); }
    net::RelayServer* server() { return server_.get(); }
    KeyerStation* keyerStation() { return keyerStation_.get(); }

    // The relay server as every station holds it: its logs below the program's
    // "system" folder, log requests to `hub` (none for `hanto --server`).
    static std::unique_ptr<net::RelayServer> makeRelayServer(const AppPaths& paths, EventSink* hub);

private:
    void buildKeyer(Host& host, const Settings& settings);

    std::unique_ptr<CHantoDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<net::RelayServer> server_;
    std::unique_ptr<net::NetworkClient> client_;
    std::unique_ptr<MonotonicClock> keyerClock_;
    std::unique_ptr<AudioOut> audio_;
    std::unique_ptr<KeyerStation> keyerStation_;
    std::unique_ptr<MonotonicClock> voiceClock_;
    std::unique_ptr<VoicePlayback> voice_;
};

} // namespace hanto
