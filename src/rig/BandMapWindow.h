#pragma once
// The band map window "8) バンドマップ": the radio's two VFO displays, a short-lived
// list of stations heard at known frequencies, and the rig session it hosts.
// The main frame reaches the rig only through the RigLink side of this object.
#include "platform/Host.h"
#include "platform/Messages.h"
#include "rig/RigLink.h"
#include "rig/RigSession.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hanto {

class Settings;

class BandMapWindow final : public RigLink, public TimerClient {
public:
    static constexpr int kAgeingTimer = 30;
    static constexpr int kAgeingPeriodMs = 60'000;
    static constexpr int kNeverAges = -1;

    struct Entry {
        std::string text;   // "%0.lf\t%s\t%s\t%s": Hz, rig mode, callsign, number
        int life = 0;       // minutes left; kNeverAges stays
    };

    BandMapWindow(Host& host, Settings& settings, MessageSink& frame);
    ~BandMapWindow() override;

    // Window creation: the rig log of this run under `systemFolder`, the ageing
    // timer, the settings (which start the session).
    void create(const std::filesystem::path& systemFolder, std::time_t now);
    // Window destruction: the session ends and the settings are written back.
    void destroy();
    void loadSettings();
    RigSession& session() { return session_; }

    // ---- the list -------------------------------------------------------------
    const std::vector<Entry>& entries() const { return entries_; }
    // A station at the rig's frequency; returns the entry text, "" when nothing
    // was added (no frequency or no callsign).
    std::string addEntry(const std::string& callsign, const std::string& number);
    void addEntryLine(const std::string& line);
    void ageTick();
    // Double click on row `row` (-1: none selected).
    void pick(int row);
    const std::string& lastEntryText() const { return lastEntryText_; }
    int stayMinutes() const { return stay_; }

    // ---- what the window shows -------------------------------------------------
    std::string title() const;
    RigView rig() const { return session_.view(); }

    // ---- the context menu --------------------------------------------------------
    // Texts of the rig menu: "NONE" then every model in table order.
    static std::vector<std::string> modelChoices();
    // "NONE", the serial devices present on this machine, the current port when
    // it is not among them, and rigctld's default address for that model.
    std::vector<std::string> portChoices() const;
    static std::vector<int> baudChoices() { return {1200, 4800, 9600}; }
    void chooseModel(int code);
    void choosePort(const std::string& port);   // "NONE" means no port
    void chooseBaud(int baud);
    const RigConfig& config() const { return config_; }

    // Where the keying board's text comes from (the rig's own keyer sends it).
    std::function<std::string()> keyingBoardText;

    // ---- RigLink ---------------------------------------------------------------------
    void setBand(int band) override { session_.setBand(band); }
    void setMode(int band, int mode) override { session_.setMode(band, mode); }
    void setPtt(bool on) override { session_.setPtt(on); }
    bool hasOwnKeyer() const override { return session_.hasOwnKeyer(); }
    void sendKeyerText() override;
    void clearKeyerText() override { session_.sendKeyerText(""); }
    void sendRaw(const std::string& command) override { session_.sendRaw(command); }
    void consoleCommand(const std::string& text) override { session_.sendDirectCommand(text); }
    std::string addSpot(const std::string& callsign, const std::string& number) override
    {
        return addEntry(callsign, number);
    }
    void addSpotLine(const std::string& entry) override { addEntryLine(entry); }
    void setStayMinutes(int minutes) override { stay_ = minutes; }
    void reloadSettings() override { loadSettings(); }

    void onTimer(int timerId) override;

private:
    void insert(const std::string& text);
    void restart();
    void writeSettings();

    Host& host_;
    Settings& settings_;
    MessageSink& frame_;
    RigSession session_;
    RigConfig config_;
    std::vector<Entry> entries_;
    std::string lastEntryText_;
    int stay_ = 10;
    bool created_ = false;
};

} // namespace hanto
