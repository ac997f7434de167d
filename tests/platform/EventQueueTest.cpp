// The main frame's queue: posts from many threads arrive, each thread's in order.
#include "platform/FrequencyText.h"
#include "platform/EventQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace hanto {
namespace {

TEST(EventQueue, PostsFromManyThreadsArriveInTheirOrder)
{
    EventQueue queue;
    // Atomic because posts happen on four threads at once, so the wake-up callback may run on any
    // of them concurrently.
    std::atomic<int> wakeUps{0};
    queue.setWakeUp([&wakeUps] { ++wakeUps; });
    constexpr int kThreads = 4;
    constexpr int kEach = 5000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&queue, t] {
            for (int i = 0; i < kEach; ++i)
                queue.post(NetLine{t, NetKind::Qso, "line " + std::to_string(i)});
        });
    std::vector<int> next(kThreads, 0);
    int received = 0;
    while (received < kThreads * kEach) {
        // The ten-second bound turns a lost event into a failed ASSERT_TRUE instead of a test that
        // blocks forever.
        auto e = queue.waitPop(std::chrono::seconds(10));
        ASSERT_TRUE(e);
        const auto* line = std::get_if<NetLine>(&*e);
        ASSERT_NE(line, nullptr);
        // The user field carries the posting thread's index t, which selects that thread's slot in
        // next.
        const int t = line->user;
        ASSERT_EQ(line->record, "line " + std::to_string(next[static_cast<std::size_t>(t)]));
        ++next[static_cast<std::size_t>(t)];
        ++received;
    }
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(queue.empty());
    // Only at least one, because how often the queue runs empty between posts depends on thread
    // timing.
    EXPECT_GE(wakeUps.load(), 1);
    EXPECT_FALSE(queue.tryPop());
}

// A post onto a non-empty queue does not call the wake-up again: two posts give one call, and
// after clear empties the queue the next post calls it a second time.
TEST(EventQueue, WakeUpOncePerBurst)
{
    EventQueue queue;
    int wakeUps = 0;
    queue.setWakeUp([&wakeUps] { ++wakeUps; });
    queue.post(RefreshScore{});
    queue.post(RefreshMultipliers{});
    EXPECT_EQ(wakeUps, 1);
    EXPECT_EQ(queue.size(), 2u);
    queue.clear();
    queue.post(ServerHeard{});
    EXPECT_EQ(wakeUps, 2);
    EXPECT_FALSE(queue.waitPop(std::chrono::milliseconds(0)) == std::nullopt);
}

TEST(FrequencyText, DottedAsTheStatusLineShowsIt)
{
    EXPECT_EQ(frequencyText(7012345), "7.012.34");
    EXPECT_EQ(frequencyText(14000000), "14.000.00");
    EXPECT_EQ(frequencyText(1296000000), "1296.000.00");
    EXPECT_EQ(frequencyText(0), "");
    EXPECT_EQ(frequencyText(123), "12");
    EXPECT_EQ(frequencyText(12345), "12.34");
}

} // namespace
} // namespace hanto
