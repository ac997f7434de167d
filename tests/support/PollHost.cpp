/*
 * Delivers real descriptor readiness to fake hosts. Each host maps a descriptor to its watching
 * client and directions. pollOnce merges the watches of several hosts into one poll() call, so
 * stations talking over loopback are served by a single loop. runUntil repeats such a round, then
 * each host's zero-period timers, then the caller's per-round work, until a condition holds or
 * time runs out.
 */
#include "PollHost.h"

#include <chrono>
#include <poll.h>

namespace hanto::test {

void PollHost::watchFd(int fd, bool read, bool write, FdClient* client)
{
    // A second watch on the same descriptor replaces the first, whichever client set it.
    watches_[fd] = Watch{client, read, write};
}

void PollHost::unwatchFd(int fd, FdClient* client)
{
    auto it = watches_.find(fd);
    // Only the client owning the watch can remove it, so a late unwatch from the former user of a
    // reused descriptor number leaves the new watch in place.
    if (it != watches_.end() && it->second.client == client)
        watches_.erase(it);
}

int PollHost::pollOnce(const std::vector<PollHost*>& hosts, int timeoutMs)
{
    struct Entry {
        PollHost* host;
        int fd;
        FdClient* client;
    };
    std::vector<pollfd> fds;
    std::vector<Entry> entries;
    for (PollHost* h : hosts) {
        for (const auto& [fd, w] : h->watches_) {
            short events = static_cast<short>((w.read ? POLLIN : 0) | (w.write ? POLLOUT : 0));
            // Watches with neither direction stay registered but are left out of poll.
            if (!events)
                continue;
            fds.push_back(pollfd{fd, events, 0});
            entries.push_back(Entry{h, fd, w.client});
        }
    }
    // With nothing to watch the call still sleeps for timeoutMs, so runUntil does not spin.
    if (fds.empty()) {
        if (timeoutMs > 0)
            ::poll(nullptr, 0, timeoutMs);
        return 0;
    }
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return 0;
    int delivered = 0;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        const short got = fds[i].revents;
        if (!got)
            continue;
        // An earlier delivery may have closed or re-aimed this descriptor.
        auto still = [&] {
            auto it = entries[i].host->watches_.find(entries[i].fd);
            return it != entries[i].host->watches_.end() && it->second.client == entries[i].client ? &it->second
                                                                                                 : nullptr;
        };
        // Write readiness is reported for POLLOUT, and also for an error or hang-up on a
        // write-only watch, which would otherwise never learn of it. A read watch gets the error
        // through the read branch below.
        if ((got & POLLOUT) || ((got & (POLLERR | POLLHUP)) && still() && still()->write && !still()->read)) {
            if (Watch* w = still(); w && w->write) {
                w->client->onFdReady(entries[i].fd, false, true);
                ++delivered;
            }
        }
        if (got & (POLLIN | POLLHUP | POLLERR)) {
            if (Watch* w = still(); w && w->read) {
                w->client->onFdReady(entries[i].fd, true, false);
                ++delivered;
            }
        }
    }
    return delivered;
}

bool PollHost::runUntil(const std::vector<PollHost*>& hosts, const std::function<bool()>& done, int timeoutMs,
                        const std::function<void()>& eachRound)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        // The 5 ms bound keeps done() and the deadline checked often even when no descriptor
        // becomes ready.
        pollOnce(hosts, 5);
        for (PollHost* h : hosts)
            h->fireZeroTimers();
        if (eachRound)
            eachRound();
    }
}

} // namespace hanto::test

namespace hanto::test {

void PollHost::fireZeroTimers()
{
    std::vector<std::pair<int, TimerClient*>> due;
    // Due timers are gathered first and each is looked up again before firing, since an onTimer
    // call may stop or start timers and change `timers` while it is read.
    for (const auto& [key, period] : timers)
        if (period == 0)
            due.push_back(key);
    for (const auto& [id, client] : due)
        if (timers.count({id, client}))
            client->onTimer(id);
}

} // namespace hanto::test
