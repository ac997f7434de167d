// What the "Priority" setting does to the keyer's thread, and what that
// thread may wait for: the thread that sleeps to the deadlines is the one
// that runs with the real-time policy, it posts nothing while it holds the
// keyer's lock, and the real clock wakes for commands and never before its
// deadline.
#include "ManualCwClock.h"
#include "RecordingSink.h"
#include "keyer/CwKeyer.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace hanto::test {
namespace {

// Notes the scheduling policy of whichever thread goes to sleep on it.
class PolicyClock : public ManualCwClock {
public:
    std::atomic<int> sleeperPolicy{-1};
    std::atomic<int> sleeps{0};
    void sleepUntil(std::optional<CwTime> deadline) override
    {
        int policy = -1;
        sched_param param{};
        pthread_getschedparam(pthread_self(), &policy, &param);
        sleeperPolicy = policy;
        ++sleeps;
        ManualCwClock::sleepUntil(deadline);
    }
};

bool realTimeAllowed()
{
    bool allowed = false;
    std::thread probe([&allowed] {
        sched_param param{};
        param.sched_priority = 1;
        allowed = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    });
    probe.join();
    return allowed;
}

TEST(KeyerPriority, TheThreadThatSleepsTakesThePolicyTheSettingAsksFor)
{
    PolicyClock clock;
    RecordingKeyLine line{clock};
    RecordingSink frame;
    CwKeyer keyer(clock, line, &frame);
    clock.settle();
    EXPECT_EQ(clock.sleeperPolicy.load(), SCHED_OTHER);

    const struct {
        int priority;
        int policy;
    } cases[] = {{3, SCHED_FIFO}, {0, SCHED_OTHER}, {2, SCHED_FIFO}, {1, SCHED_OTHER}};
    const bool rt = realTimeAllowed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.priority);
        keyer.setPriority(c.priority);
        const int before = clock.sleeps;
        keyer.sendText("E", false);   // wakes the thread; it sleeps again
        clock.settle();
        ASSERT_GT(clock.sleeps.load(), before);
        const int expected = rt ? c.policy : SCHED_OTHER;
        EXPECT_EQ(clock.sleeperPolicy.load(), expected);
        EXPECT_EQ(keyer.schedulingPolicy(), expected);
        clock.advanceBy(2s);
    }
}

// Records whether the keyer's lock was held by the posting thread.
class LockCheckingSink : public RecordingSink {
public:
    const CwKeyer* keyer = nullptr;
    std::atomic<int> postsUnderLock{0};
    std::atomic<int> posts{0};
    void post(Event e) override
    {
        if (keyer && keyer->lockHeldByThisThread())
            ++postsUnderLock;
        ++posts;
        RecordingSink::post(std::move(e));
    }
};

TEST(KeyerPriority, NothingIsPostedWhileTheKeyerLockIsHeld)
{
    ManualCwClock clock;
    RecordingKeyLine line{clock};
    LockCheckingSink frame;
    std::atomic<int> finishedUnderLock{0};
    {
        CwKeyer keyer(clock, line, &frame);
        frame.keyer = &keyer;
        keyer.onFinished = [&] {
            if (keyer.lockHeldByThisThread())
                ++finishedUnderLock;
        };
        CwParams p;
        p.pttEnabled = true;
        ASSERT_TRUE(p.setPttLead(10));
        ASSERT_TRUE(p.setPttHold(20));
        keyer.setParams(p);
        clock.settle();
        // Posts from the keyer's thread (ticks, PTT), from commands (stop),
        // and from the beacon.
        keyer.sendText("TEST", false);
        clock.advanceBy(5s);
        keyer.sendText("E", true);
        clock.advanceBy(5s);
        keyer.setPtt(true);
        keyer.stop();
        keyer.setPtt(true);
        frame.keyer = nullptr;
    }
    EXPECT_GT(frame.posts.load(), 10);
    EXPECT_EQ(frame.postsUnderLock.load(), 0);
    EXPECT_EQ(finishedUnderLock.load(), 0);
    // In order: the hold is shorter than a gap, so the PTT goes on and off
    // around each of the six marks of TEST and the two of the beacon's E;
    // then the two stops let go of the hand's PTT.
    std::string ptt;
    for (const auto& e : frame.postedOf<PttChanged>())
        ptt += e.on ? '1' : '0';
    EXPECT_EQ(ptt, "101010101010" "1010" "00");
}

TEST(MonotonicClock, WakesForCommandsAndNeverBeforeTheDeadline)
{
    MonotonicClock clock;
    // An interrupt that came while nobody slept ends the next sleep at once,
    // with or without a deadline.
    clock.interrupt();
    clock.sleepUntil(std::nullopt);
    clock.interrupt();
    clock.sleepUntil(clock.now() + 3600s);

    // A sleep to a deadline does not end before it.
    for (auto d : {0us, 200us, 1us, 2500us, 20000us}) {
        const CwTime deadline = clock.now() + d;
        clock.sleepUntil(deadline);
        EXPECT_GE(clock.now(), deadline);
    }
    // A past deadline returns.
    clock.sleepUntil(clock.now() - 1s);

    // A sleep without a deadline ends on interrupt from another thread, and
    // so does a long one.
    for (bool withDeadline : {false, true}) {
        std::atomic<bool> woke{false};
        std::thread sleeper([&] {
            clock.sleepUntil(withDeadline ? std::optional<CwTime>(clock.now() + 3600s) : std::nullopt);
            woke = true;
        });
        while (!woke) {
            clock.interrupt();
            std::this_thread::sleep_for(1ms);
        }
        sleeper.join();
        // Interrupts the sleeper did not take may be left; clear them.
        clock.sleepUntil(clock.now());
    }
}

} // namespace
} // namespace hanto::test
