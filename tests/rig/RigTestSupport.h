/*
 * A RigContext for the rig tests that records instead of acting. report appends each reading and,
 * for index 0 only, sets the value currentMode then returns. The VFO letter, the two stored modes
 * and the current frequency are plain fields that the setters write and the getters read back.
 * bytes builds a string from integer byte values, and joined concatenates the bytes of every
 * command so that a test can compare the whole output at once.
 */
#pragma once
// Helpers of the rig tests: the queue sink that keeps what the rig session
// posts, and a parser context that records readings.
#include "QueueSink.h"
#include "rig/RigProtocol.h"

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hanto::test {

struct Reading {
    double hz;
    int mode;
    int index;
    bool operator==(const Reading&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Reading& r)
{
    return os << "{" << r.hz << " Hz, mode " << r.mode << ", vfo " << r.index << "}";
}

class RecordingContext : public RigContext {
public:
    std::vector<Reading> readings;
    char vfo = 'A';
    int stored[2] = {0, 0};
    double current = 0;
    int currentModeValue = 0;
    std::string log;
    int resends = 0;
    // Stays -1 until switchModel is called, so a test can tell that no model switch was asked for.
    int switchedTo = -1;
    std::vector<std::string> errors;

    void report(double hz, int mode, int index) override
    {
        readings.push_back({hz, mode, index});
        if (index == 0)
            currentModeValue = mode;
    }
    char vfoState() const override { return vfo; }
    void setVfoState(char s) override { vfo = s; }
    // Any index other than 1 uses slot 0, so an index out of range never reads or writes outside
    // the two-element array.
    int storedMode(int i) const override { return stored[i == 1 ? 1 : 0]; }
    void setStoredMode(int i, int m) override { stored[i == 1 ? 1 : 0] = m; }
    double currentFrequency() const override { return current; }
    int currentMode() const override { return currentModeValue; }
    void setCurrentFrequency(double hz) override { current = hz; }
    void rigLog(std::string_view text) override { log += text; }
    void resendLastText() override { ++resends; }
    void switchModel(int code) override { switchedTo = code; }
    void radioError(std::string_view text) override { errors.emplace_back(text); }
};

inline std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

inline std::string joined(const RigCommands& commands)
{
    std::string out;
    for (const auto& c : commands)
        out += c.bytes;
    return out;
}

} // namespace hanto::test
