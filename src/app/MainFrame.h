#pragma once
// CMainFrame: the hub every window, thread and the network talk to. It owns the
// assistant windows' models, handles each posted or sent event (log a QSO,
// refresh the lists, key the transmitter, send a line to the network) and runs
// the frame's timers. It is a plain object; the Qt main window draws its state
// and forwards menu commands and window events to it.
#include "platform/AppPaths.h"
#include "platform/AssistantWindows.h"
#include "platform/Host.h"
#include "platform/KeyEvent.h"
#include "platform/EventQueue.h"
#include "platform/Events.h"
#include "platform/PopupNotice.h"
#include "platform/SettingsGroup.h"
#include "platform/SystemLog.h"
#include "app/KeyingBoard.h"
#include "console/ConsoleWindow.h"
#include "console/MemoryBar.h"
#include "contest/CallsignIndex.h"
#include "contest/CheckWindows.h"
#include "contest/MultiplierWindow.h"
#include "contest/PartialCheck.h"
#include "contest/RateWindow.h"
#include "contest/ScoreWindow.h"
#include "rig/BandMapWindow.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hanto {

class CHantoDoc;
class CQso;
class Keyer;
class NetworkLink;
class NetworkServer;
class RigLink;
class Settings;
class VoicePlayer;

// The main window's status bar: pane 0 for messages and the clock pane.
struct MainStatusBar {
    std::string pane0;    // UTF-8
    std::string clock;
    bool timeOnly = false;
};

class CMainFrame : public EventSink, public TimerClient {
public:
    // Timer ids of the frame.
    enum TimerId {
        kStatusNowTimer = 0,     // one shot: send the station status at once
        kKeepAliveTimer = 1,     // 2 s: keep-alive watchdog and station status
        kReconnectTimer = 2,     // 1 s: reconnect countdown
        kDeferredSaveTimer = 3,  // 1 s one shot: save after network QSOs
        kTransferTimer = 4,      // next slice of a log upload or download
        kClockTimer = 10,        // 200 ms: the status bar clock
    };
    static constexpr int kReconnectCountdown = 20;
    static constexpr int kKeepAliveLimit = 30;
    static constexpr const char* kSavedFormat = "ファイル保存しました。(%d局%dマルチ %lld点)";
    static constexpr const char* kExistingQso = "既存データです";

    CMainFrame(Host& host, Settings& settings, AppPaths paths);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // ---- the active log and the engines (not owned) ------------------------
    void setDocument(CHantoDoc* doc);
    CHantoDoc* document() const { return doc_; }
    Host& host() const { return host_; }
    void attachKeyer(Keyer* keyer);
    void attachRig(RigLink* rig) { rig_ = rig; }
    void attachNetwork(NetworkLink* client, NetworkServer* server)
    {
        net_ = client;
        server_ = server;
    }
    void attachVoice(VoicePlayer* voice);

    // ---- events ---------------------------------------------------------------
    void post(Event event) override;
    void send(const Event& event) override;
    // Handles queued events on the GUI thread, at most `limit`; returns how
    // many were handled. Events posted while handling are handled too.
    std::size_t processEvents(std::size_t limit = static_cast<std::size_t>(-1));
    EventQueue& queue() { return queue_; }

    void onTimer(int timerId) override;

    // ---- creation, closing, window events -----------------------------------
    void createWindows();
    // The operator closes the program: the questions; false cancels closing.
    bool close();
    // The session ends without anyone to answer (logout, shutdown, a signal):
    // the network ends and a modified log is saved, no questions asked.
    void endSession();
    // Stores placements and settings of the frame and every window.
    void destroy();
    void minimized();
    void restored();
    void activatedFromOutside();

    // ---- commands -----------------------------------------------------------
    void toggleWindow(int number);
    void showWindow(int number, bool show);
    void connectNetwork();
    void disconnectCommand();
    void endNetwork();
    void memoryButton(int n);
    // Network menu: this station's unshared QSOs of the console's band to all,
    // and the server station's whole log to this one.
    void uploadLog();
    void downloadLog();
    bool transferEnabled() const;
    // Keys every assistant window (other than the console) shares: Enter and
    // Escape return to the console, Ctrl+digit moves to a window (its own digit
    // hides it; Ctrl+R is the rate window's), Ctrl+H opens its help. True when
    // the key was used.
    bool assistantKey(int windowNumber, const KeyEvent& key);
    void openSettingsWindow();
    bool connectEnabled() const;
    std::string connectMenuText() const;
    bool disconnectEnabled() const;
    std::string disconnectMenuText() const;
    // Help of the frame itself.
    void help();
    // The idle prompt: "(%d局%dマルチ)" once the contest start-up ran.
    std::string idlePrompt() const;

    // ---- window models ------------------------------------------------------
    ConsoleWindow& console() { return console_; }
    KeyingBoard& keyingBoard() { return keying_; }
    ScoreWindow& scoreWindow() { return score_; }
    RateWindow& rateWindow() { return rate_; }
    MultiplierWindow& multiplierWindow() { return multi_; }
    PartialCheckWindow& partialWindow() { return partial_; }
    SuperCheckWindow& superCheckWindow() { return superCheck_; }
    CheckCallsignWindow& checkCallsignWindow() { return checkCall_; }
    CheckMultiplierWindow& checkMultiplierWindow() { return checkMulti_; }
    MemoryBar& memoryBar() { return memoryBar_; }
    PopupNotice& popup() { return popup_; }
    BandMapWindow& bandMap() { return bandMap_; }
    RigService& radio() { return radio_; }
    const MainStatusBar& statusBar() const { return status_; }
    WindowState& window(int number) { return windows_.at(static_cast<std::size_t>(number)); }
    WindowGeometry& mainGeometry() { return mainGeometry_; }
    // The window that has the focus: 0..9, or -1 for the main frame and its logs.
    int activeWindow() const { return activeWindow_; }
    void setActiveWindow(int number) { activeWindow_ = number; }
    // The window the operator or a command asked to bring forward since the
    // last call (-1 for none). Drawing the windows must not activate anything
    // else: the clock redraws every second and would steal the keyboard.
    int takeActivationRequest();
    bool settingsWindowOpen() const { return settingsOpen_; }
    const SystemLog& systemLog() const { return systemLog_; }
    const std::string& frequencyText() const { return frequencyText_; }
    bool logLoaded() const { return logLoaded_; }
    bool reconnectPending() const { return reconnectPending_; }
    int reconnectCountdown() const { return reconnectCountdown_; }
    bool noAnswerMark() const { return noAnswerMark_; }
    bool currentBandOnly() const { return currentBandOnly_; }
    bool pttState() const { return pttState_; }
    int clientWidth = 640;    // the main window's client width, for the memory bar
    // Records sent per slice of an upload or download; the event loop runs
    // between slices.
    std::size_t transferSlice = 500;

    // Hooks for the shell.
    std::function<void()> onChanged;          // redraw the windows
    std::function<void()> onSelectLastRow;    // select and show the log's last row
    std::function<void()> onEscapeToFrame;    // post an Escape key to the frame
    std::function<bool()> frameHasFocus;      // the main frame itself has the focus

private:
    // One handler per event; std::visit picks it, so an event without one
    // does not compile.
    void handle(const QsoCommitted& e);
    void handle(const ConsoleCommand& e);
    void handle(const CallChanged& e);
    void handle(const RecallNumber& e);
    void handle(const NumberChanged& e);
    void handle(const BandFromConsole& e);
    void handle(const ModeFromConsole& e);
    void handle(const MarkOnBandMap& e);
    void handle(const SendCw& e);
    void handle(const StopCw& e);
    void handle(const SendCwCharacter& e);
    void handle(const CwSpeedStep& e);
    void handle(const BeaconEnded& e);
    void handle(const BeaconRepeated& e);
    void handle(const RigKeyerSpeed& e);
    void handle(const KeyerProgress& e);
    void handle(const PttChanged& e);
    void handle(const BandFromRig& e);
    void handle(const ModeFromRig& e);
    void handle(const FrequencyFromRig& e);
    void handle(const FillConsoleField& e);
    void handle(const FocusWindow& e);
    void handle(const ReturnToConsole& e);
    void handle(const HelpWanted& e);
    void handle(const MultiplierSelected& e);
    void handle(const RefreshMultipliers& e);
    void handle(const RefreshScore& e);
    void handle(const StatusText& e);
    void handle(const QsoLocked& e);
    void handle(const LogEdited& e);
    void handle(const QsoDeleted& e);
    void handle(const ContestReady& e);
    void handle(const SettingsApplied& e);
    void handle(const MemoriesFollowMode& e);
    void handle(const SettingsSheetClosed& e);
    void handle(const ServerHeard& e);
    void handle(const ConnectionLost& e);
    void handle(const LogRequested& e);
    void handle(const NetLine& e);
    void handle(const NetChat& e);
    void handle(const GuiTask& e);
    void dispatch(const Event& event);

    // The QSO pipeline and its parts.
    std::unique_ptr<CQso> qsoFromConsole(bool& dupe);
    void showSaved();
    void noteNewStation(std::size_t stationsBefore, const CQso& added);
    void refreshMultipliers();
    // Runs the dupe check for the console's callsign on the console's band.
    void recheckCallsign();
    // The keys of Hanto.ini a settings page or the console wrote, read again.
    void reread(SettingsGroup group);
    // A band change from either side: the lists and the dupe verdict follow.
    void bandChanged(int band);
    // The keyer and the rig's keyer stop; the console's pending text goes.
    void stopCw();
    void sendToNetwork(const std::string& line);
    void writeSystemLog(const std::string& text);
    void refreshViews();

    // Network lines.
    void applyNetworkQso(const std::string& line);
    void commitNetworkQsos();
    void applyNetworkAfterImage(const std::string& line);
    void applyNetworkLock(const std::string& line);
    void applyNetworkDelete(const std::string& line);
    void applyWanted(const std::vector<std::string>& words, bool wanted);
    void applySpot(const std::string& record);
    CQso* findImageRecord(const CQso& image);

    // Timers.
    void statusTick();
    void keepAliveTick();
    void reconnectTick();
    void deferredSave();
    void clockTick();
    void connectionLost();

    // Log upload and download, sent a slice at a time.
    struct LogTransfer {
        int user = -1;          // download for this user; -1 for an upload
        int band = 0;
        std::size_t next = 0;
        int sent = 0;
    };
    void startTransfer(LogTransfer transfer);
    void transferStep();
    bool sendTransferSlice(LogTransfer& transfer);

    void contestSettings();
    void rebuildSentNumber();
    void keyPtt(bool on);
    void changed();
    // The rate window follows the log QSO by QSO, and its figures the clock.
    void followLogForRates();
    void refreshRates();

    Host& host_;
    Settings& settings_;
    AppPaths paths_;
    CHantoDoc* doc_ = nullptr;
    int docObserver_ = 0;
    bool ownViewUpdate_ = false;
    Keyer* keyer_ = nullptr;
    RigLink* rig_ = nullptr;
    NetworkLink* net_ = nullptr;
    NetworkServer* server_ = nullptr;

    EventQueue queue_;
    SystemLog systemLog_;

    ConsoleWindow console_;
    KeyingBoard keying_;
    ScoreWindow score_;
    RateWindow rate_;
    MultiplierWindow multi_;
    PartialCheckWindow partial_;
    SuperCheckWindow superCheck_;
    CheckCallsignWindow checkCall_;
    CheckMultiplierWindow checkMulti_;
    CallsignIndex callsignIndex_;
    MemoryBar memoryBar_;
    PopupNotice popup_;
    RigService radio_;
    BandMapWindow bandMap_;
    MainStatusBar status_;
    std::array<WindowState, kAssistantWindowCount> windows_{};
    WindowGeometry mainGeometry_{0, 0, 0, 0, 1};
    std::vector<int> hiddenByMinimise_;
    int activeWindow_ = -1;
    bool activationRequested_ = false;
    bool settingsOpen_ = false;
    bool created_ = false;

    std::string frequencyText_;
    bool logLoaded_ = false;
    bool reconnectPending_ = false;
    bool noAnswerMark_ = false;
    bool rigPttNoCw_ = false;
    bool currentBandOnly_ = true;
    bool autoResizeBar_ = true;
    bool serverEnabled_ = false;
    std::string serverAddress_;
    int serverPort_ = 1024;
    std::string localAddress_;
    bool keepAliveStarted_ = false;

    std::string lastStatusLine_;
    bool statusChanged_ = false;
    int keepAliveTicks_ = 0;
    int reconnectCountdown_ = kReconnectCountdown;
    bool pttState_ = false;
    std::string netBeforeImage_;
    bool networkCommitPending_ = false;
    std::deque<LogTransfer> transfers_;
};

} // namespace hanto
