#pragma once
// The network window's session: connects to the server, sends the station's
// lines, takes the server's lines one by one and hands QSO-related ones to the
// main frame, keeps the member list, shows chat, corrects the clock and writes
// the client network log. Runs on the GUI thread only.
#include "net/ClockSetter.h"
#include "net/NetworkLink.h"
#include "net/NetworkWindow.h"
#include "net/Socket.h"
#include "platform/AppPaths.h"
#include "platform/Host.h"
#include "platform/KeyEvent.h"
#include "platform/Events.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hanto {
class Settings;
}

namespace hanto::net {

// What a key in the chat line asks the view to do.
enum class ChatKey { None, Sent, CaretToStart, CaretToEnd, Cleared, ToConsole, ToCallsign };

class NetworkClient : public NetworkLink, public SocketOwner {
public:
    // `frameTimers` gets the immediate status tick (timer 0) after login.
    NetworkClient(Host& host, Settings& settings, const AppPaths& paths, EventSink& frame,
                  TimerClient* frameTimers, ClockSetter* clock = nullptr,
                  std::time_t created = std::time(nullptr));
    ~NetworkClient() override;

    // ---- NetworkLink --------------------------------------------------------
    void connect(const std::string& address, int port, const std::string& loginLine) override;
    void disconnect() override;
    bool isConnected() const override { return socket_.connected(); }
    bool isActive() const override { return socket_.handle() != -1; }
    void send(const std::string& line) override;
    void showStatus(const std::string& text) override;
    void showMessage(const std::string& text) override;
    void writeLog(const std::string& text) override;
    void setPrompt(const std::string& prompt) override { window_.prompt = prompt; }
    std::string membersOnBand(int band) const override { return window_.membersOnBand(band); }

    // ---- the window ---------------------------------------------------------
    const NetworkWindow& window() const { return window_; }
    int ownUserNumber() const { return ownUserNumber_; }
    const std::array<std::string, 16>& bandStatus() const { return bandStatus_; }
    const std::filesystem::path& logPath() const { return logPath_; }
    Socket& socket() { return socket_; }

    // One received line, as the socket gave it.
    void handleLine(const std::string& line);
    // Enter in the chat line: the prompt and the typed text (UTF-8) go out as
    // chat, urgent with Alt. The caller empties the line.
    void sendChat(const std::string& typed, bool urgent);
    // Keys of the chat line (Enter, Escape, Ctrl+A/E/K/W, Alt+Z). `typed` is
    // the line's text for Enter.
    ChatKey chatKey(const KeyEvent& key, const std::string& typed);

    // Redraw the window.
    std::function<void()> onChanged;

    // ---- SocketOwner --------------------------------------------------------
    void socketConnected() override;
    void socketReceive() override;
    void socketClosed() override;
    void socketReport(const std::string& text) override;
    void socketLost() override;
    void socketLog(const std::string& text) override;

private:
    void serverLine(const std::vector<std::string>& words);
    void stationLine(const std::string& line, const std::vector<std::string>& words);
    void statusFrom(int user, const std::string& fields);
    void memberFrom(int user, const std::string& text);
    void chat(const std::string& line, const std::string& command);
    void correctTime(const std::string& numbers);
    void serverEnded();
    void info(const std::string& text);
    std::string clockText() const;
    void changed();

    Host& host_;
    Settings& settings_;
    EventSink& frame_;
    TimerClient* frameTimers_;
    SystemClockSetter systemClock_;
    ClockSetter* clock_;
    NetworkWindow window_;
    std::string serverAddress_;
    std::array<std::string, 16> bandStatus_;
    int ownUserNumber_ = -1;
    std::string loginLine_;
    bool timeAdjust_ = false;
    Socket socket_;
    std::filesystem::path logPath_;
};

} // namespace hanto::net
