#pragma once
// The band map window "8) バンドマップ": the radio's two VFO displays, a short-lived
// list of stations heard at known frequencies, and the context menu with the
// rig, port and baud-rate choices. The radio itself is the station's rig
// service; the window shows it and forwards the operator's choices and picks.
#include "platform/Host.h"
#include "platform/Messages.h"
#include "rig/BandMapSpots.h"
#include "rig/RigService.h"

#include <functional>
#include <memory>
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

    BandMapWindow(Host& host, Settings& settings, MessageSink& frame, RigService& radio);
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
    // The station the operator put on the map (Ctrl+N), for the DX cluster.
    std::function<void(double hz, const std::string& callsign)> onEntryAdded;

    // ---- cluster spots: listed after the entries, in frequency order -----------
    // The spot's life is the entry lifetime; its worth is judged at once.
    void addSpot(BandMapSpot spot);
    BandMapSpots& spots() { return spots_; }
    // The contest and the console that judge and filter the spots.
    void setSpotContext(std::unique_ptr<SpotContext> context) { context_ = std::move(context); }
    const SpotFilter& spotFilter() const { return filter_; }
    // Stored in "Cluster"/"BandOnly", "ModeOnly" and "HideDupes".
    void setSpotFilter(const SpotFilter& filter);
    // The spots the list shows now, judged and filtered. The rows are kept as
    // drawn: a pick of row entries().size() + i takes the i-th of them, even
    // when spots arrived since.
    const std::vector<BandMapSpot>& spotRows();
    // "7012.0\tJA2XYZ\tCW\t12:34\tNEW MULTI\tJA1ZLO: 599": kHz, call, mode,
    // the Japan time it arrived, the mark, the spotter and comment.
    static std::string spotText(const BandMapSpot& spot);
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
    void pickSpot(std::size_t index);

    Host& host_;
    Settings& settings_;
    MessageSink& frame_;
    RigService& radio_;
    std::vector<Entry> entries_;
    std::string lastEntryText_;
    int stay_ = 10;
    bool created_ = false;
    BandMapSpots spots_;
    std::unique_ptr<SpotContext> context_;
    SpotFilter filter_;
    std::vector<BandMapSpot> spotRows_;
};

} // namespace hanto
