#pragma once
// The link to one transceiver: the port, the I/O thread that polls the radio,
// reads its answers and writes the queued commands (keeping the pauses some
// radios need, so the GUI thread never waits), the reading sink that posts band,
// mode and frequency changes to the main frame, the band memory, direct
// commands, PTT and the rig log.
#include "platform/Events.h"
#include "platform/SerialPort.h"
#include "rig/RigProtocol.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace hanto {

struct RigConfig {
    int model = kRigModelNone;
    std::string port = "COM0";   // "COM0" or "": no port; "host:port" for rigctld
    int baud = 4800;
    bool rigPtt = true;
    bool rigLog = false;
};

// What the band map window shows of the session.
struct RigView {
    int model = kRigModelNone;
    std::string port;
    int baud = 4800;
    char vfoState = 'A';
    std::string vfoA = "Frequency VFO-A";
    std::string vfoB = "Frequency VFO-B";
    std::string current;       // copy of the active VFO's text
    double currentHz = 0;
    int currentMode = 0;
    std::string status;        // UTF-8
    bool open = false;         // the port is open
    bool running = false;      // the I/O thread runs
};

class RigSession final : private RigContext {
public:
    static constexpr std::chrono::milliseconds kDefaultPollInterval{500};
    static constexpr int kDefaultRigctldPort = 4532;
    // Without any byte from the radio for this long it counts as silent.
    static constexpr std::chrono::seconds kSilentAfter{50};
    static constexpr const char* kCannotOpen = "指定のポートを開けません。";
    static constexpr const char* kPortLost = "無線機との接続が切れました。";
    static constexpr const char* kBadCommand = "コマンド%sは解釈できません。";

    using PortOpener =
        std::function<std::unique_ptr<SerialPort>(const RigConfig&, std::string& error, bool& missing)>;

    explicit RigSession(EventSink& sink);
    ~RigSession() override;
    RigSession(const RigSession&) = delete;
    RigSession& operator=(const RigSession&) = delete;

    // ---- set-up (GUI thread) -------------------------------------------------
    void setRigLogFile(std::filesystem::path file);
    void setPollInterval(std::chrono::milliseconds interval);
    void setPortOpener(PortOpener opener);
    // A message box for the operator; called on the GUI thread for direct
    // commands and on the I/O thread for radio errors (the owner hands it over).
    void setMessageHandler(std::function<void(const std::string&)> handler);
    // Called on the I/O thread when a reading changed what the window shows.
    void setChangeHandler(std::function<void()> handler);
    // Every reading the parsers hand over, on the I/O thread (hanto-rig).
    void setReadingHandler(std::function<void(double hz, int rigMode, int vfoIndex)> handler);

    // Stops any running link and starts one with `config` (a port name of "COM0"
    // starts nothing). The port is opened on the I/O thread.
    void start(const RigConfig& config);
    // Ends the link: goodbye commands, port closed, thread joined.
    void stop();
    const RigConfig& config() const { return config_; }
    int model() const;
    // Waits until the I/O thread has opened the port or given up (tests, tools).
    bool waitUntilOpen(std::chrono::milliseconds timeout);

    // ---- operations (GUI thread) ---------------------------------------------
    void setBand(int band);
    void setMode(int band, int logMode);
    void tuneTo(double hz, int rigMode);
    void selectVfoA() { selectVfo(false); }
    void selectVfoB() { selectVfo(true); }
    void setPtt(bool on);
    void sendDirectCommand(const std::string& text);
    void sendKeyerText(std::string_view text);
    void setKeyerSpeed(int wpm);

    RigView view() const;
    struct BandSlot {
        double khz = 0;
        int mode = 0;
    };
    BandSlot bandMemory(int band, int vfoIndex) const;
    // The rig log line as it goes to the file, without time (tests).
    void writeRigLog(std::string_view text) { rigLog(text); }

private:
    struct Pending {
        RigWrite write;
        std::chrono::steady_clock::time_point due;
    };

    void run(RigConfig config);
    std::unique_ptr<SerialPort> openPort(const RigConfig& config, std::string& status);
    void writeDue(SerialPort& port, std::chrono::steady_clock::time_point now);
    void enqueueLocked(const RigCommands& commands);
    void enqueue(const RigCommands& commands);
    void portLost(const SerialPort& port);
    void simulateDisplay(int vfoIndex, double khz, int logMode);
    void selectVfo(bool b);
    void sendCommandText(const std::string& text);
    std::string statusText() const;

    // RigContext, all with mutex_ held.
    void report(double hz, int rigMode, int vfoIndex) override;
    char vfoState() const override { return vfoState_; }
    void setVfoState(char state) override { vfoState_ = state; }
    int storedMode(int vfoIndex) const override;
    void setStoredMode(int vfoIndex, int rigMode) override;
    void setCurrentFrequency(double hz) override { currentHz_ = hz; }
    double currentFrequency() const override;
    int currentMode() const override;
    void rigLog(std::string_view text) override;
    void resendLastText() override;
    void switchModel(int code) override;
    void radioError(std::string_view text) override;

    EventSink& sink_;
    std::chrono::milliseconds pollInterval_ = kDefaultPollInterval;
    PortOpener opener_;
    std::function<void(const std::string&)> messageHandler_;
    std::function<void()> changeHandler_;
    std::function<void(double, int, int)> readingHandler_;
    std::filesystem::path rigLogFile_;

    mutable std::mutex mutex_;
    std::condition_variable openChanged_;
    RigConfig config_;
    std::unique_ptr<RigProtocol> protocol_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    bool opening_ = false;
    bool open_ = false;
    bool running_ = false;
    std::deque<Pending> outgoing_;
    std::string lastText_;
    std::string status_;
    bool pollToggle_ = false;
    bool pttOn_ = false;

    char vfoState_ = 'A';
    std::string vfoText_[2] = {"Frequency VFO-A", "Frequency VFO-B"};
    std::array<int, 2> storedMode_{0, 0};
    double currentHz_ = 0;
    int currentMode_ = 0;
    int lastPostedMode_ = 0;
    int lastPostedBand_ = -1;
    std::array<std::array<BandSlot, 2>, 16> bandMemory_{};
};

} // namespace hanto
