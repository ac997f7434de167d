#pragma once
// The main frame's queue of posted events. Any thread may post; the GUI thread
// drains it. A wake-up callback lets the shell schedule a drain on its own event
// loop (it must not call back into the queue while holding its own locks).
#include "platform/Events.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace hanto {

class EventQueue {
public:
    void post(Event event);
    std::optional<Event> tryPop();
    // Waits up to `timeout` for an event; nothing when none came.
    std::optional<Event> waitPop(std::chrono::milliseconds timeout);
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    void clear();

    // Called (on the posting thread) after each post that found the queue empty,
    // so one drain request covers a burst of posts.
    void setWakeUp(std::function<void()> wakeUp);

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Event> events_;
    std::function<void()> wakeUp_;
};

} // namespace hanto
