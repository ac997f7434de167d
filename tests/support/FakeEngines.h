#pragma once
// Recording stand-ins for the engines the main frame drives: the CW keyer, the
// rig link, the network client and server, and the voice player. Each records
// what it was asked to do; tests read the records.
#include "keyer/Keyer.h"
#include "platform/SettingsSchema.h"
#include "keyer/VoicePlayer.h"
#include "net/NetworkLink.h"
#include "rig/RigLink.h"
#include "rig/RigTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace hanto::test {

class FakeKeyer : public Keyer {
public:
    struct Sent {
        std::string text;
        bool repeat = false;
    };
    std::vector<Sent> texts;
    std::string characters;     // every single character sent, in order
    int stops = 0;
    std::vector<bool> pttChanges;
    bool sending = false;
    bool keysPtt = true;
    int wpm = keys::CwWpm.defaultNumber();
    bool paddleReverse = false;
    int priority = -1;
    int reloads = 0;
    // This keyer reports no progress of its own (a real keyer's thread posts the
    // relay ticks), so by default it tells the console it cannot key: nothing
    // waits for the callsign to go out.
    bool connected = false;

    bool canKey() const override { return connected; }
    void sendText(const std::string& text, bool repeat) override
    {
        texts.push_back({text, repeat});
        sending = true;
    }
    void sendCharacter(char c) override
    {
        characters += c;
        sending = true;
    }
    void stop() override
    {
        ++stops;
        sending = false;
    }
    bool isSending() const override { return sending; }
    void setPtt(bool on) override { pttChanges.push_back(on); }
    bool drivesPtt() const override { return keysPtt; }
    int speed() const override { return wpm; }
    void setSpeed(int speed) override { wpm = speed; }
    void setPaddleReverse(bool reverse) override { paddleReverse = reverse; }
    void setPriority(int p) override { priority = p; }
    void reloadSettings() override { ++reloads; }
};

class FakeRig : public RigLink {
public:
    std::vector<int> bands;
    std::vector<std::pair<int, int>> modes;
    std::vector<bool> pttChanges;
    int keyerTextsSent = 0;
    std::vector<std::string> keyerTexts;
    int keyerTextClears = 0;
    std::vector<int> keyerSpeeds;
    std::vector<std::string> commands;
    RigReading at{7'012'340, kRigCw};
    int reloads = 0;

    void setBand(int band) override { bands.push_back(band); }
    void setMode(int band, int mode) override { modes.emplace_back(band, mode); }
    void setPtt(bool on) override { pttChanges.push_back(on); }
    void sendKeyerText(const std::string& text) override
    {
        ++keyerTextsSent;
        keyerTexts.push_back(text);
    }
    void clearKeyerText() override { ++keyerTextClears; }
    void setKeyerSpeed(int wpm) override { keyerSpeeds.push_back(wpm); }
    void consoleCommand(const std::string& text) override { commands.push_back(text); }
    RigReading reading() const override { return at; }
    void reloadSettings() override { ++reloads; }
};

class FakeNetwork : public NetworkLink {
public:
    bool connected = false;
    bool active = false;
    // Connecting succeeds at once unless this is cleared.
    bool connectSucceeds = true;
    std::vector<std::string> sent;
    std::vector<std::string> statuses;
    std::vector<std::string> messages;
    std::vector<std::string> logLines;
    std::string prompt;
    std::string loginLine;
    std::string address;
    int port = 0;
    int connects = 0;
    int disconnects = 0;
    std::string members;   // returned by membersOnBand when not empty

    void connect(const std::string& a, int p, const std::string& login) override
    {
        ++connects;
        address = a;
        port = p;
        loginLine = login;
        active = true;
        connected = connectSucceeds;
    }
    void disconnect() override
    {
        ++disconnects;
        connected = active = false;
    }
    bool isConnected() const override { return connected; }
    bool isActive() const override { return active; }
    void send(const std::string& line) override { sent.push_back(line); }
    void showStatus(const std::string& text) override { statuses.push_back(text); }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void writeLog(const std::string& text) override { logLines.push_back(text); }
    void setPrompt(const std::string& p) override { prompt = p; }
    std::string membersOnBand(int band) const override;
};

class FakeServer : public NetworkServer {
public:
    bool running = false;
    int users = 0;
    int starts = 0;
    int shutdowns = 0;
    bool isRunning() const override { return running; }
    bool start(int) override
    {
        ++starts;
        running = true;
        return true;
    }
    int userCount() const override { return users; }
    void shutdown() override
    {
        ++shutdowns;
        running = false;
    }
};

// Plays nothing: the test ends a playback with finish().
class FakeVoice : public VoicePlayer {
public:
    std::vector<std::string> played;   // file names
    int stops = 0;
    bool playing = false;
    std::function<void()> ended;

    void play(const std::filesystem::path& file, std::function<void()> done) override
    {
        played.push_back(file.filename().string());
        playing = true;
        ended = std::move(done);
    }
    void stop() override
    {
        ++stops;
        finish();
    }
    bool isPlaying() const override { return playing; }
    void finish()
    {
        if (!playing)
            return;
        playing = false;
        if (auto done = std::move(ended))
            done();
    }
};

} // namespace hanto::test
