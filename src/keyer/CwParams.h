#pragma once
// The keyer's settings (section "CwParam") and the fixed spacing values. Each
// setter refuses a value outside its range and keeps the old one.
#include <chrono>

namespace hanto {

struct CwParams {
    static constexpr int kMinWpm = 5;
    static constexpr int kMaxWpm = 50;

    int wpm = 25;
    double weightDot = 1.0;
    double weightDash = 3.0;
    int pttLeadMs = 25;       // "PTTDelayB"
    int pttHoldMs = 200;      // "PTTDelayA"
    double letterSpace = 3.0;
    double wordSpace = 7.0;
    bool pttEnabled = false;
    bool paddleReverse = false;
    bool sideTone = false;
    int sideToneHz = 880;
    int priority = 1;
    int beaconIntervalMs = 3000;
    int beaconRepeats = 20;

    bool setWpm(int v) { return take(wpm, v, kMinWpm, kMaxWpm); }
    bool setWeightDot(double v) { return take(weightDot, v, 0.0, 5.0); }
    bool setWeightDash(double v) { return take(weightDash, v, 0.0, 5.0); }
    bool setPttLead(int v) { return take(pttLeadMs, v, 0, 100); }
    bool setPttHold(int v) { return take(pttHoldMs, v, 0, 500); }
    bool setLetterSpace(double v) { return take(letterSpace, v, 2.0, 10.0); }
    bool setWordSpace(double v) { return take(wordSpace, v, 3.0, 20.0); }
    bool setSideToneHz(int v) { return take(sideToneHz, v, 100, 4000); }
    bool setPriority(int v) { return take(priority, v, 0, 3); }

    // One dot in whole milliseconds, as the keyer has always counted it.
    int dotMs() const { return 1200 / wpm; }
    std::chrono::microseconds dot() const { return std::chrono::milliseconds(dotMs()); }
    std::chrono::microseconds units(double n) const
    {
        return std::chrono::microseconds(static_cast<long long>(dotMs() * n * 1000.0 + 0.5));
    }

private:
    template <typename T>
    static bool take(T& field, T v, T lo, T hi)
    {
        if (!(v >= lo && v <= hi))
            return false;
        field = v;
        return true;
    }
};

} // namespace hanto
