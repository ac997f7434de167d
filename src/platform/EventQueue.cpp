/*
 * Guards a deque of events with one mutex. A condition variable serves threads that wait, and a
 * callback serves a shell that drains from its own loop. post appends and signals both, while
 * tryPop and waitPop hand events out in the order they were posted.
 */
#include "platform/EventQueue.h"

namespace hanto {

void EventQueue::post(Event event)
{
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        const bool wasEmpty = events_.empty();
        events_.push_back(std::move(event));
        if (wasEmpty)
            wake = wakeUp_;
    }
    ready_.notify_one();
    // The callback runs after the lock is released, so it may post or pop without deadlocking on
    // mutex_.
    if (wake)
        wake();
}

std::optional<Event> EventQueue::tryPop()
{
    std::lock_guard lock(mutex_);
    if (events_.empty())
        return std::nullopt;
    Event e = std::move(events_.front());
    events_.pop_front();
    return e;
}

std::optional<Event> EventQueue::waitPop(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wake-ups. A timeout with the queue still empty yields
    // nothing.
    if (!ready_.wait_for(lock, timeout, [this] { return !events_.empty(); }))
        return std::nullopt;
    Event e = std::move(events_.front());
    events_.pop_front();
    return e;
}

std::size_t EventQueue::size() const
{
    std::lock_guard lock(mutex_);
    return events_.size();
}

void EventQueue::clear()
{
    std::lock_guard lock(mutex_);
    events_.clear();
}

void EventQueue::setWakeUp(std::function<void()> wakeUp)
{
    std::lock_guard lock(mutex_);
    wakeUp_ = std::move(wakeUp);
}

} // namespace hanto
