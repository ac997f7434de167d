#pragma once
// A K1EL WinKeyer on the far side of a pseudo-terminal, for the tests and for
// trying the program without one. It answers the host protocol: the echo
// test, host open with its version, host close, the immediate commands
// (speed, weighting, PTT lead and tail, side tone, pins, mode, knob range,
// clear buffer, status and knob requests) and the buffered ones, and it
// "sends" the text in its buffer at the speed set (or faster, for tests),
// echoing each character as it starts, with status bytes on every change of
// XOFF, BREAKIN and BUSY. Commands it does not know are taken with their
// parameters and ignored. A test can turn the knob, take the paddle, hold
// XOFF, put garbage on the line, fall silent or pull the cable.
#include "PseudoTerminal.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace hanto::sim {

struct WinKeyerOptions {
    int version = 31;
    std::size_t bufferSize = 128;   // XOFF once more than two thirds are taken
    double timeScale = 1.0;         // below 1 sends faster than the speed set
};

class SimulatedWinKeyer {
public:
    explicit SimulatedWinKeyer(WinKeyerOptions options = {});
    ~SimulatedWinKeyer();
    SimulatedWinKeyer(const SimulatedWinKeyer&) = delete;
    SimulatedWinKeyer& operator=(const SimulatedWinKeyer&) = delete;

    const std::string& devicePath() const { return pty_->slavePath(); }

    // ---- what the chip holds ----------------------------------------------------
    bool hostOpen() const;
    int hostOpens() const;
    int hostCloses() const;
    int speed() const;          // WPM
    int weighting() const;
    int ditDahRatio() const;
    int pttLead() const;        // 10 ms units
    int pttTail() const;
    int sideTone() const;       // the side tone command's byte
    int pinConfig() const;
    int mode() const;
    int knobMin() const;
    int knobRange() const;
    bool ptt() const;           // the buffered PTT command's state
    int clears() const;         // clear-buffer commands taken
    std::size_t buffered() const;
    // The most the buffer held at once.
    std::size_t mostBuffered() const;
    // Characters keyed on the air so far, in order.
    std::string sent() const;
    // Text bytes that came while the chip was saying XOFF.
    int textWhileXoff() const;
    // Every byte the program sent, in order.
    std::string received() const;
    void clearReceived();
    // Waits until `done` holds (true) or `timeout` passes.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) const;

    // ---- the operator, the line and the cable ----------------------------------------
    void turnKnob(int value);   // 0..63 above the knob's lowest speed
    void holdXoff(bool on);     // says XOFF whatever its buffer holds
    void paddle(bool on);       // the operator on the paddle: the buffer is dropped
    void setSilent(bool silent) { silent_ = silent; }
    void sendRaw(std::string_view bytes);
    void hangUp();

private:
    struct Item {
        std::string bytes;   // one character of text, or a buffered command
    };

    void run();
    void handle(std::uint8_t b);
    void command(const std::string& c);
    void advance(std::chrono::steady_clock::time_point now);
    void sendStatusIfChanged();
    std::uint8_t statusByte() const;
    std::chrono::microseconds characterTime(char c) const;
    void reply(std::string_view bytes);
    static int parameterCount(const std::string& start);

    WinKeyerOptions options_;
    std::unique_ptr<PseudoTerminal> pty_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::string command_;   // a command still taking its parameters
    bool open_ = false;
    int opens_ = 0;
    int closes_ = 0;
    int speed_ = 20;
    int weighting_ = 50;
    int ratio_ = 50;
    int lead_ = 0;
    int tail_ = 0;
    int sideTone_ = 0x05;
    int pins_ = 0x05;
    int mode_ = 0;
    int knobMin_ = 5;
    int knobRange_ = 30;
    int knob_ = 10;
    bool ptt_ = false;
    int clears_ = 0;
    bool holdXoff_ = false;
    bool breakIn_ = false;
    bool busy_ = false;
    int lastStatus_ = -1;
    int textWhileXoff_ = 0;
    std::deque<Item> buffer_;
    std::size_t mostBuffered_ = 0;
    std::chrono::steady_clock::time_point characterEnd_{};
    bool sending_ = false;
    std::string sent_;
    std::string received_;
    std::atomic<bool> silent_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace hanto::sim
