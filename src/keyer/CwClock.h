#pragma once
// The keyer thread's clock. The real one sleeps to absolute deadlines on the
// monotonic clock, so the sleeping itself adds no drift; tests use one whose
// time only moves when the test moves it.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "keyer/PiMutex.h"

namespace hanto {

using CwTime = std::chrono::nanoseconds;   // since the clock's own epoch

class CwClock {
public:
    virtual ~CwClock() = default;
    virtual CwTime now() const = 0;
    // Returns at `deadline` (never, when none), or earlier once interrupt() is
    // called. An interrupt that comes while nobody sleeps ends the next sleep
    // at once, so a command is never missed between two sleeps.
    virtual void sleepUntil(std::optional<CwTime> deadline) = 0;
    virtual void interrupt() = 0;
};

// CLOCK_MONOTONIC. Waits on a condition variable until shortly before the
// deadline (so commands wake it) and sleeps the last stretch with
// clock_nanosleep(TIMER_ABSTIME), which is the precise part.
class MonotonicClock : public CwClock {
public:
    CwTime now() const override;
    void sleepUntil(std::optional<CwTime> deadline) override;
    void interrupt() override;

private:
    PiMutex mutex_;
    std::condition_variable_any wake_;
    bool interrupted_ = false;
};

} // namespace hanto
