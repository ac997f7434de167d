/*
 * Builds one station: the document, the main frame, the network client and server, the keyer with
 * its sound output, and voice playback. Each piece that StationParts supplies is attached to the
 * frame as given and not owned. Each missing piece is built here and kept in a member, so the
 * assembly owns it. The destructor detaches every piece from the frame before freeing it, then
 * frees the frame and the document last.
 */
#include "app/StationAssembly.h"

#include "app/KeyerWiring.h"
#include "app/MainFrame.h"
#include "document/CHantoDoc.h"
#include "keyer/AudioOut.h"
#include "keyer/CwClock.h"
#include "keyer/KeyerStation.h"
#include "keyer/PortAudioOut.h"
#include "keyer/SerialKeyLine.h"
#include "keyer/VoicePlayback.h"
#include "net/NetworkClient.h"
#include "net/RelayServer.h"
#include "platform/Host.h"

namespace hanto {

// The server reports its events to the hub; the constructor passes the frame as that hub.
std::unique_ptr<net::RelayServer> StationAssembly::makeRelayServer(const AppPaths& paths, EventSink* hub)
{
    return std::make_unique<net::RelayServer>(paths.system(), hub);
}

StationAssembly::StationAssembly(Host& host, Settings& settings, const AppPaths& paths, StationParts parts)
    : doc_(std::make_unique<CHantoDoc>(host, settings, paths)),
      frame_(std::make_unique<CMainFrame>(host, settings, paths))
{
    // The frame holds the document only by pointer; the destructor clears this link before the
    // document goes.
    frame_->setDocument(doc_.get());

    // The network: the built-in server and the client of window 9.
    NetworkServer* server = parts.server;
    NetworkLink* client = parts.client;
    // Only a server or client made here lands in server_ or client_, so a supplied one is never
    // freed by this class.
    if (!server) {
        server_ = makeRelayServer(paths, frame_.get());
        server = server_.get();
    }
    if (!client) {
        client_ = parts.clockSetter
                      ? std::make_unique<net::NetworkClient>(host, settings, paths, *frame_, frame_.get(),
                                                             parts.clockSetter)
                      : std::make_unique<net::NetworkClient>(host, settings, paths, *frame_, frame_.get());
        client = client_.get();
    }
    frame_->attachNetwork(client, server);

    // The radio: the hub's own rig service unless another rig is given.
    if (parts.rig)
        frame_->attachRig(parts.rig);

    // The keyer and the voice memories.
    if (parts.keyer)
        frame_->attachKeyer(parts.keyer);
    else
        buildKeyer(host, settings);
    // Voice playback is built only when buildKeyer made an audio output; a supplied keyer leaves
    // audio_ empty and no voice playback is built.
    if (parts.voice) {
        frame_->attachVoice(parts.voice);
    } else if (audio_) {
        voiceClock_ = std::make_unique<MonotonicClock>();
        voice_ = std::make_unique<VoicePlayback>(*audio_, *frame_, *voiceClock_);
        frame_->attachVoice(voice_.get());
    }
}

void StationAssembly::buildKeyer(Host& host, const Settings& settings)
{
    keyerClock_ = std::make_unique<MonotonicClock>();
    // Said once, in the system log, when there is no sound device.
    CMainFrame& frame = *frame_;
    // The callback keeps references to the frame and host; audio_ is freed before frame_, so
    // neither dies first.
    audio_ = std::make_unique<PortAudioOut>([&frame, &host](const std::string& text) {
        frame.systemLog().write(text, static_cast<std::time_t>(host.now()));
    });
    MorseTable table;
    table.loadFile(MorseTable::kFileName);   // the current folder, beside Hanto.ini
    keyerStation_ = std::make_unique<KeyerStation>(*frame_, *keyerClock_, makeHidapiBackend(), audio_.get(),
                                                   std::move(table));
    keyerStation_->setSerialOpener(&SerialKeyLine::open);
    wireKeyerStation(*frame_, *keyerStation_, host, settings);
}

StationAssembly::~StationAssembly()
{
    // The frame loses its network links before the client and server are freed, so no later call
    // reaches them.
    frame_->attachNetwork(nullptr, nullptr);
    if (client_)
        client_->onChanged = nullptr;
    if (server_)
        server_->shutdown();
    client_.reset();
    server_.reset();
    // Placements are saved and timers stopped while the keyer and voice are still attached.
    frame_->destroy();
    frame_->attachVoice(nullptr);
    voice_.reset();
    frame_->attachKeyer(nullptr);
    keyerStation_.reset();
    // The sound output goes only after the keyer station and voice playback, which both use it.
    audio_.reset();
    frame_->setDocument(nullptr);
    frame_.reset();
    doc_.reset();
}

} // namespace hanto
