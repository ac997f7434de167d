#pragma once
// A keyer clock whose time moves only when the test moves it. advanceTo()
// lets the keyer's thread run every deadline up to the given time, each at its
// exact time, and returns once the thread sleeps again; so a test reads every
// key and PTT edge with its ideal time stamp, without sleeping.
#include "keyer/CwClock.h"
#include "keyer/KeyLine.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace hanto::test {

class ManualCwClock : public CwClock {
public:
    CwTime now() const override;
    void sleepUntil(std::optional<CwTime> deadline) override;
    void interrupt() override;

    // Waits until the keyer's thread sleeps with nothing left to handle.
    void settle();
    // `gone` tells when the sleeping thread has ended for good (it will not
    // sleep again), so that the clock stops waiting for it.
    void advanceTo(CwTime t, std::function<bool()> gone = {});
    void advanceBy(std::chrono::milliseconds d, std::function<bool()> gone = {})
    {
        advanceTo(now() + d, std::move(gone));
    }
    // Makes chosen wake-ups late, as a busy machine does: the n-th sleep that
    // ends at its deadline (counted from 0) ends `lateness(n)` after it
    // instead. Set it before the keyer starts to sleep on deadlines.
    void setLateness(std::function<CwTime(int wake)> lateness);
    int timedWakes() const;

private:
    bool settled() const { return sleeping_ && !interrupted_ && !released_; }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    CwTime now_{};
    std::optional<CwTime> deadline_;   // when the sleeper wakes (lateness included)
    std::function<CwTime(int)> lateness_;
    int timedWakes_ = 0;
    bool sleeping_ = false;
    bool interrupted_ = false;
    bool released_ = false;
};

// Records every edge of the key and PTT lines with the clock's time.
class RecordingKeyLine : public KeyLine {
public:
    struct Edge {
        char line;       // 'K' key, 'P' PTT
        bool on;
        long long ms;    // clock time in milliseconds
        long long us;    // and in microseconds
    };
    explicit RecordingKeyLine(const CwClock& clock) : clock_(clock) {}

    void setKey(bool down) override { record('K', down); }
    void setPtt(bool on) override { record('P', on); }

    std::vector<Edge> edges() const;
    std::vector<Edge> edgesOf(char line) const;
    // Key-down and key-up lengths in ms, alternating: down, up, down, ...
    std::vector<long long> keyPeriods() const;
    void clear();

private:
    void record(char line, bool on);
    const CwClock& clock_;
    mutable std::mutex mutex_;
    std::vector<Edge> edges_;
};

} // namespace hanto::test
