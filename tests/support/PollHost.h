#pragma once
// A fake Host whose descriptor watches are real: a poll() loop delivers read
// and write readiness like the GUI's event loop, so tests and benchmarks drive
// real sockets on loopback. Timers stay in the test's hand (FakeHost).
#include "FakeHost.h"

#include <functional>
#include <map>
#include <vector>

namespace hanto::test {

class PollHost : public FakeHost {
public:
    void watchFd(int fd, bool read, bool write, FdClient* client) override;
    void unwatchFd(int fd, FdClient* client) override;
    std::size_t watchCount() const { return watches_.size(); }

    // One round over every host's descriptors: waits up to timeoutMs for any,
    // then delivers what is ready. Returns the number of deliveries.
    static int pollOnce(const std::vector<PollHost*>& hosts, int timeoutMs);
    // Fires the timers started with period 0: like a Qt zero timer they run on
    // the next turn of the loop.
    void fireZeroTimers();
    // Rounds until `done` holds or the time is up; `eachRound` runs after every
    // round (handle queued messages there). True when `done` held.
    static bool runUntil(const std::vector<PollHost*>& hosts, const std::function<bool()>& done,
                         int timeoutMs, const std::function<void()>& eachRound = {});

private:
    struct Watch {
        FdClient* client;
        bool read;
        bool write;
    };
    std::map<int, Watch> watches_;
};

} // namespace hanto::test
