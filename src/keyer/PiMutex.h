#pragma once
// A mutex with priority inheritance. The keyer's thread may run at real-time
// priority; when it waits for a lock that the GUI thread holds, the GUI thread
// runs at the keyer's priority until it lets go, instead of waiting behind
// every other busy thread while the keyer's next edge comes due.
#include <pthread.h>

#include <atomic>

namespace hanto {

class PiMutex {
public:
    PiMutex()
    {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init(&mutex_, &attr);
        pthread_mutexattr_destroy(&attr);
    }
    ~PiMutex() { pthread_mutex_destroy(&mutex_); }
    PiMutex(const PiMutex&) = delete;
    PiMutex& operator=(const PiMutex&) = delete;

    void lock()
    {
        pthread_mutex_lock(&mutex_);
        owner_.store(pthread_self(), std::memory_order_relaxed);
    }
    bool try_lock()
    {
        if (pthread_mutex_trylock(&mutex_) != 0)
            return false;
        owner_.store(pthread_self(), std::memory_order_relaxed);
        return true;
    }
    void unlock()
    {
        owner_.store(pthread_t{}, std::memory_order_relaxed);
        pthread_mutex_unlock(&mutex_);
    }
    // Whether the calling thread holds it (for checks that nothing slow is
    // done under it).
    bool heldByThisThread() const
    {
        return pthread_equal(owner_.load(std::memory_order_relaxed), pthread_self()) != 0;
    }

private:
    pthread_mutex_t mutex_;
    std::atomic<pthread_t> owner_{};
};

} // namespace hanto
