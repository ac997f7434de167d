#pragma once
// The band map window "8) バンドマップ": the radio's two VFO displays, a short-lived
// list of stations heard at known frequencies, and the context menu with the
// rig, port and baud-rate choices. The radio itself is the station's rig
// service; the window shows it and forwards the operator's choices and picks.
#include "platform/Host.h"
#include "platform/Events.h"
#include "rig/RigService.h"

#include <string>
#include <vector>

namespace hanto {

class Settings;

class BandMapWindow final : public TimerClient {
public:
    static constexpr int kAgeingTimer = 30;
    static constexpr int kAgeingPeriodMs = 60'000;
    static constexpr int kNeverAges = -1;

    struct Entry {
        std::string text;   // "%0.lf\t%s\t%s\t%s": Hz, rig mode, callsign, number
        int life = 0;       // minutes left; kNeverAges stays
    };

    BandMapWindow(Host& host, Settings& settings, EventSink& frame, RigService& radio);
    ~BandMapWindow() override;

    // Window creation: the ageing timer and the entry lifetime ("BandMap"/"Stay").
    void create();
    // Window destruction: the timer stops and the lifetime is written back.
    void destroy();
    void loadSettings();

    // ---- the list -------------------------------------------------------------
    const std::vector<Entry>& entries() const { return entries_; }
    // A station where the radio is; returns the entry text, "" when nothing was
    // added (no frequency or no callsign).
    std::string addEntry(const RigReading& at, const std::string& callsign, const std::string& number);
    void addEntryLine(const std::string& line);
    void ageTick();
    // Double click on row `row` (-1: none selected).
    void pick(int row);
    const std::string& lastEntryText() const { return lastEntryText_; }
    int stayMinutes() const { return stay_; }
    void setStayMinutes(int minutes) { stay_ = minutes; }

    // ---- what the window shows -------------------------------------------------
    std::string title() const;
    RigView rig() const { return radio_.view(); }

    // ---- the context menu: the rig service's choices ------------------------------
    static std::vector<std::string> modelChoices() { return RigService::modelChoices(); }
    std::vector<std::string> portChoices() const { return radio_.portChoices(); }
    static std::vector<int> baudChoices() { return RigService::baudChoices(); }
    void chooseModel(int code) { radio_.chooseModel(code); }
    void choosePort(const std::string& port) { radio_.choosePort(port); }
    void chooseBaud(int baud) { radio_.chooseBaud(baud); }
    const RigConfig& config() const { return radio_.config(); }

    void onTimer(int timerId) override;

private:
    void insert(const std::string& text);

    Host& host_;
    Settings& settings_;
    EventSink& frame_;
    RigService& radio_;
    std::vector<Entry> entries_;
    std::string lastEntryText_;
    int stay_ = 10;
    bool created_ = false;
};

} // namespace hanto
