#pragma once
// A radio on the far side of a pseudo-terminal, for tests and for trying the
// program without a transceiver. It answers like a Kenwood (IF, FA, FB, MD, FR,
// FN, TX, RX, KY, KS, ID), a Yaesu of each group (status replies of the
// FT-1000, FT-1000MP, FT-920 and FT-100, the compact group's 7-byte replies) or
// an ICOM CI-V radio (with bus echo and optional collision bytes), and holds a
// frequency and mode per VFO that a test can change.
#include "PseudoTerminal.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace hanto::sim {

struct RadioOptions {
    bool icomEcho = true;          // the CI-V bus returns every frame sent
    bool icomCollision = false;    // replies begin with FC FC
    bool icomTransceive = true;    // frequency changes are sent unasked
    bool splitReplies = false;     // every reply goes out in two writes
    std::chrono::milliseconds splitGap{30};
    int kenwoodId = 0;             // answer "ID" with this number (0: "?;")
};

class SimulatedRadio {
public:
    // `modelCode` from the program's rig model table (1..20).
    explicit SimulatedRadio(int modelCode, RadioOptions options = {});
    ~SimulatedRadio();
    SimulatedRadio(const SimulatedRadio&) = delete;
    SimulatedRadio& operator=(const SimulatedRadio&) = delete;

    const std::string& devicePath() const { return pty_->slavePath(); }
    int model() const { return model_; }

    // The radio's own state, as the operator would change it at the front panel.
    void setFrequency(char vfo, double hz);
    void setMode(char vfo, int rigMode);
    void setVfo(char vfo);
    double frequency(char vfo) const;
    int mode(char vfo) const;
    char vfo() const;
    bool ptt() const;
    std::string keyerText() const;
    int keyerSpeed() const;

    // Every byte the program sent, in order.
    std::string received() const;
    void clearReceived();
    // Waits until the received bytes satisfy `done` (true) or `timeout` passes.
    bool waitFor(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds timeout) const;
    bool waitForBytes(std::string_view expected, std::chrono::milliseconds timeout) const;

    void setSilent(bool silent) { silent_ = silent; }
    void setSplitReplies(bool split) { options_.splitReplies = split; }
    // Bytes put on the line as they are (garbage, half replies).
    void sendRaw(std::string_view bytes);
    // Pulls the cable.
    void hangUp();

private:
    void run();
    void handle(std::string_view bytes);
    void handleKenwood();
    void kenwoodCommand(const std::string& command);
    void handleYaesu();
    void yaesuBlock(const unsigned char* b);
    void handleIcom();
    void icomFrame(const std::string& frame);
    void reply(std::string bytes);
    std::string kenwoodIf() const;
    std::string yaesuStatus() const;
    std::string compactReply() const;
    std::string icomFrequencyFrame(unsigned char command) const;
    std::string icomModeFrame() const;
    int& modeRef(char vfo);
    double& freqRef(char vfo);

    int model_;
    RadioOptions options_;
    std::unique_ptr<PseudoTerminal> pty_;
    mutable std::mutex mutex_;
    double freqA_ = 7'012'340;
    double freqB_ = 14'025'000;
    int modeA_ = 0;   // CW
    int modeB_ = 0;
    char vfo_ = 'A';
    bool ptt_ = false;
    std::string keyerText_;
    int keyerSpeed_ = 0;
    std::string input_;
    std::string pendingCompact_;
    std::string received_;
    std::atomic<bool> silent_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace hanto::sim
