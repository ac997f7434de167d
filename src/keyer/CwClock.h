#pragma once
// The keyer thread's clock. The real one sleeps to absolute deadlines on the
// monotonic clock, so the sleeping itself adds no drift; tests use one whose
// time only moves when the test moves it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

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

// CLOCK_MONOTONIC. Waits on a futex until shortly before the deadline (so
// commands wake it) and sleeps the last stretch with
// clock_nanosleep(TIMER_ABSTIME). Both sleeps are to absolute times, so a
// thread that is preempted on its way to sleep does not wake later for it.
// Neither takes a lock: the keyer's thread may run at real-time priority, and
// an ordinary mutex held by a thread of normal priority (the one that wakes it,
// say) could keep it waiting behind every other busy thread.
class MonotonicClock : public CwClock {
public:
    CwTime now() const override;
    void sleepUntil(std::optional<CwTime> deadline) override;
    void interrupt() override;

private:
    // 1 once interrupt() was called and no sleep has taken it yet.
    std::atomic<std::uint32_t> interrupted_{0};
};

} // namespace hanto
