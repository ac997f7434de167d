#pragma once
// The keyer's settings (section "CwParam") and the fixed spacing values. Each
// setter refuses a value outside its range and keeps the old one.
#include "platform/SettingsSchema.h"

#include <chrono>

namespace hanto {

struct CwParams {
    static constexpr int kMinWpm = keys::CwWpm.min();
    static constexpr int kMaxWpm = keys::CwWpm.max();

    int wpm = keys::CwWpm.defaultNumber();
    double weightDot = 1.0;
    double weightDash = 3.0;
    int pttLeadMs = keys::CwPttDelayBefore.defaultNumber();
    int pttHoldMs = keys::CwPttDelayAfter.defaultNumber();
    double letterSpace = 3.0;
    double wordSpace = 7.0;
    bool pttEnabled = false;
    bool paddleReverse = false;
    bool sideTone = false;
    int sideToneHz = 880;
    int priority = keys::CwPriority.defaultNumber();
    int beaconIntervalMs = 3000;
    int beaconRepeats = 20;

    bool setWpm(int v) { return take(wpm, v, keys::CwWpm); }
    bool setWeightDot(double v) { return take(weightDot, v, keys::CwWeightDot); }
    bool setWeightDash(double v) { return take(weightDash, v, keys::CwWeightDash); }
    bool setPttLead(int v) { return take(pttLeadMs, v, keys::CwPttDelayBefore); }
    // The keyer holds the PTT longer than the settings page offers, for a
    // hand-edited value.
    bool setPttHold(int v) { return take(pttHoldMs, v, keys::CwPttDelayAfter); }
    bool setLetterSpace(double v) { return take(letterSpace, v, 2.0, 10.0); }
    bool setWordSpace(double v) { return take(wordSpace, v, 3.0, 20.0); }
    bool setSideToneHz(int v) { return take(sideToneHz, v, 100, 4000); }
    bool setPriority(int v) { return take(priority, v, keys::CwPriority); }

    // One dot in whole milliseconds, as the keyer has always counted it.
    int dotMs() const { return 1200 / wpm; }
    std::chrono::microseconds dot() const { return std::chrono::milliseconds(dotMs()); }
    std::chrono::microseconds units(double n) const
    {
        return std::chrono::microseconds(static_cast<long long>(dotMs() * n * 1000.0 + 0.5));
    }

private:
    template <typename T, SettingType Type>
    static bool take(T& field, T v, SettingKey<Type> key)
    {
        return take(field, v, static_cast<T>(key.min()), static_cast<T>(key.engineMax()));
    }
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
