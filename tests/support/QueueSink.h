#pragma once
// The main frame's side of an engine in tests and benchmarks: a thread-safe
// event sink whose posts land in a real queue, with waits on what arrived.
#include "platform/EventQueue.h"
#include "platform/Events.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

namespace hanto::test {

// The main frame's side: posts from the I/O thread land in a real queue.
class QueueSink : public EventSink {
public:
    void send(const Event& e) override { queue.post(e); }
    void post(Event e) override { queue.post(std::move(e)); }

    // Moves what has arrived into `seen`.
    void drain()
    {
        while (auto e = queue.tryPop())
            seen.push_back(std::move(*e));
    }
    // Waits until an event of kind T for which `match` holds has arrived.
    template <typename T, typename Match>
    bool waitFor(Match match, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            drain();
            for (const auto& e : seen)
                if (const auto* x = std::get_if<T>(&e); x && match(*x))
                    return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            if (auto e = queue.waitPop(std::chrono::milliseconds(20)))
                seen.push_back(std::move(*e));
        }
    }
    // Every event of kind T that has arrived, in order.
    template <typename T>
    std::vector<T> all()
    {
        drain();
        std::vector<T> out;
        for (const auto& e : seen)
            if (const auto* x = std::get_if<T>(&e))
                out.push_back(*x);
        return out;
    }
    // The radio's readings as the main frame gets them.
    bool waitForFrequency(std::int64_t hz, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        return waitFor<FrequencyFromRig>([hz](const FrequencyFromRig& e) { return e.hz == hz; }, timeout);
    }
    bool waitForBand(int band, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        return waitFor<BandFromRig>([band](const BandFromRig& e) { return e.band == band; }, timeout);
    }
    bool waitForMode(int mode, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        return waitFor<ModeFromRig>([mode](const ModeFromRig& e) { return e.mode == mode; }, timeout);
    }
    std::vector<int> bands()
    {
        std::vector<int> out;
        for (const auto& e : all<BandFromRig>())
            out.push_back(e.band);
        return out;
    }
    std::vector<int> modes()
    {
        std::vector<int> out;
        for (const auto& e : all<ModeFromRig>())
            out.push_back(e.mode);
        return out;
    }
    std::vector<std::int64_t> frequencies()
    {
        std::vector<std::int64_t> out;
        for (const auto& e : all<FrequencyFromRig>())
            out.push_back(e.hz);
        return out;
    }

    EventQueue queue;
    std::vector<Event> seen;
};

} // namespace hanto::test
