#pragma once
// The radio as a service of the station: the rig session with its settings
// ("Interface"/"Rig1", "Port1", "Baud1", "RigPTT", "BandMap"/"Log"), the port and
// the status line. The hub holds it and speaks to it through RigLink; the band
// map window shows it and forwards the operator's menu choices and picks to it.
#include "platform/Host.h"
#include "platform/Events.h"
#include "rig/RigLink.h"
#include "rig/RigSession.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace hanto {

class Settings;

class RigService final : public RigLink {
public:
    RigService(Host& host, Settings& settings, EventSink& frame);
    ~RigService() override;
    RigService(const RigService&) = delete;
    RigService& operator=(const RigService&) = delete;

    // Start-up: the rig log of this run under `systemFolder`, then the settings
    // (which start the session).
    void start(const std::filesystem::path& systemFolder, std::time_t now);
    // Close-down: the session ends and the settings are written back.
    void stop();
    void loadSettings();
    RigSession& session() { return session_; }
    RigView view() const { return session_.view(); }
    const RigConfig& config() const { return config_; }
    int model() const { return session_.model(); }

    // ---- the operator's choices (band map menu) ---------------------------------
    // Texts of the model menu: "NONE" then every model of the table in order.
    static std::vector<std::string> modelChoices();
    // "NONE", the serial devices present on this machine, the current port when
    // it is not among them, and rigctld's default address for that model.
    std::vector<std::string> portChoices() const;
    static std::vector<int> baudChoices() { return {1200, 4800, 9600}; }
    void chooseModel(int code);
    void choosePort(const std::string& port);   // "NONE" means no port
    void chooseBaud(int baud);
    void tuneTo(double hz, int rigMode) { session_.tuneTo(hz, rigMode); }

    // ---- RigLink ---------------------------------------------------------------------
    void setBand(int band) override { session_.setBand(band); }
    void setMode(int band, int mode) override { session_.setMode(band, mode); }
    void setPtt(bool on) override { session_.setPtt(on); }
    void sendKeyerText(const std::string& text) override { session_.sendKeyerText(text); }
    void clearKeyerText() override { session_.sendKeyerText(""); }
    void setKeyerSpeed(int wpm) override { session_.setKeyerSpeed(wpm); }
    void consoleCommand(const std::string& text) override { session_.sendDirectCommand(text); }
    RigReading reading() const override;
    void reloadSettings() override { loadSettings(); }

private:
    void restart();
    void writeSettings();

    Host& host_;
    Settings& settings_;
    EventSink& frame_;
    RigSession session_;
    RigConfig config_;
    bool started_ = false;
};

} // namespace hanto
