/*
 * A FIFO of messages guarded by one mutex: post appends and wakes both a thread blocked in waitPop
 * and, through the wake-up callback, an outside event loop; tryPop and waitPop take from the
 * front.
 */
#include "platform/MessageQueue.h"

namespace hanto {

void MessageQueue::post(Message message)
{
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        bool wasEmpty = messages_.empty();
        messages_.push_back(std::move(message));
        // The callback runs only when the queue goes from empty to not empty; it is copied and
        // called outside the lock, so it may itself pop from the queue without deadlock.
        if (wasEmpty)
            wake = wakeUp_;
    }
    ready_.notify_one();
    if (wake)
        wake();
}

std::optional<Message> MessageQueue::tryPop()
{
    std::lock_guard lock(mutex_);
    if (messages_.empty())
        return std::nullopt;
    Message m = std::move(messages_.front());
    messages_.pop_front();
    return m;
}

std::optional<Message> MessageQueue::waitPop(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // Returns nothing on timeout; the predicate also absorbs spurious wake-ups.
    if (!ready_.wait_for(lock, timeout, [this] { return !messages_.empty(); }))
        return std::nullopt;
    Message m = std::move(messages_.front());
    messages_.pop_front();
    return m;
}

std::size_t MessageQueue::size() const
{
    std::lock_guard lock(mutex_);
    return messages_.size();
}

void MessageQueue::clear()
{
    std::lock_guard lock(mutex_);
    messages_.clear();
}

void MessageQueue::setWakeUp(std::function<void()> wakeUp)
{
    std::lock_guard lock(mutex_);
    wakeUp_ = std::move(wakeUp);
}

} // namespace hanto
