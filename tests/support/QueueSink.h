#pragma once
// The main frame's side of an engine in tests and benchmarks: a thread-safe
// message sink whose posts land in a real queue, with waits on what arrived.
#include "platform/MessageQueue.h"
#include "platform/Messages.h"

#include <chrono>
#include <functional>
#include <vector>

namespace hanto::test {

// The main frame's side: posts from the I/O thread land in a real queue.
class QueueSink : public MessageSink {
public:
    std::intptr_t sendMessage(unsigned id, std::intptr_t w, std::intptr_t l) override
    {
        queue.post({id, w, l, {}, {}});
        return 0;
    }
    void postMessage(unsigned id, std::intptr_t w, std::intptr_t l) override { queue.post({id, w, l, {}, {}}); }
    void postTextMessage(Message m) override { queue.post(std::move(m)); }
    void postTask(std::function<void()> task) override
    {
        Message m;
        m.task = std::move(task);
        queue.post(std::move(m));
    }

    // Moves what has arrived into `seen`.
    void drain()
    {
        while (auto m = queue.tryPop())
            seen.push_back(std::move(*m));
    }
    // Waits until a message `id` with lParam `l` has arrived.
    bool waitFor(unsigned id, std::intptr_t l, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            drain();
            for (const auto& m : seen)
                if (m.id == id && m.lParam == l)
                    return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            if (auto m = queue.waitPop(std::chrono::milliseconds(20)))
                seen.push_back(std::move(*m));
        }
    }
    std::vector<std::intptr_t> values(unsigned id)
    {
        drain();
        std::vector<std::intptr_t> out;
        for (const auto& m : seen)
            if (m.id == id)
                out.push_back(m.lParam);
        return out;
    }
    MessageQueue queue;
    std::vector<Message> seen;
};

} // namespace hanto::test
