#include "keyer/CwClock.h"

#include <cerrno>
#include <ctime>

namespace hanto {
namespace {

// The last stretch before a deadline is slept without waking for commands;
// long enough to cover the condition variable's own wake-up latency.
constexpr CwTime kPreciseStretch = std::chrono::microseconds(1500);

CwTime monotonicNow()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

} // namespace

CwTime MonotonicClock::now() const { return monotonicNow(); }

void MonotonicClock::interrupt()
{
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    wake_.notify_all();
}

void MonotonicClock::sleepUntil(std::optional<CwTime> deadline)
{
    {
        std::unique_lock lock(mutex_);
        if (!deadline) {
            wake_.wait(lock, [this] { return interrupted_; });
            interrupted_ = false;
            return;
        }
        // steady_clock is CLOCK_MONOTONIC on Linux, the clock of now().
        const auto coarse = std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(*deadline - kPreciseStretch));
        if (wake_.wait_until(lock, coarse, [this] { return interrupted_; })) {
            interrupted_ = false;
            return;
        }
    }
    timespec ts{};
    const auto ns = deadline->count();
    ts.tv_sec = static_cast<time_t>(ns / 1000000000);
    ts.tv_nsec = static_cast<long>(ns % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

} // namespace hanto
