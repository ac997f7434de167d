#include "keyer/CwClock.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace hanto {
namespace {

// The last stretch before a deadline is slept without waking for commands;
// long enough to cover the futex's own wake-up latency, short enough that a
// command is never kept waiting for long.
constexpr CwTime kPreciseStretch = std::chrono::microseconds(1500);

CwTime monotonicNow()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

timespec toTimespec(CwTime t)
{
    timespec ts{};
    const auto ns = t.count();
    ts.tv_sec = static_cast<time_t>(ns / 1000000000);
    ts.tv_nsec = static_cast<long>(ns % 1000000000);
    return ts;
}

// Sleeps while *word is 0, until the absolute monotonic time `until` (never,
// when null). Returns on a wake, a timeout, a signal or a changed word alike;
// the caller looks at the word and the time.
void futexWait(std::atomic<std::uint32_t>* word, const timespec* until)
{
    // FUTEX_WAIT_BITSET takes an absolute time on CLOCK_MONOTONIC.
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, 0u,
            until, nullptr, FUTEX_BITSET_MATCH_ANY);
}

} // namespace

CwTime MonotonicClock::now() const { return monotonicNow(); }

void MonotonicClock::interrupt()
{
    interrupted_.store(1);
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&interrupted_), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr,
            nullptr, 0);
}

void MonotonicClock::sleepUntil(std::optional<CwTime> deadline)
{
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
    if (!deadline) {
        while (interrupted_.exchange(0) == 0)
            futexWait(&interrupted_, nullptr);
        return;
    }
    const timespec coarse = toTimespec(*deadline - kPreciseStretch);
    for (;;) {
        if (interrupted_.exchange(0) != 0)
            return;
        if (monotonicNow() >= *deadline - kPreciseStretch)
            break;
        futexWait(&interrupted_, &coarse);
    }
    const timespec ts = toTimespec(*deadline);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

} // namespace hanto
