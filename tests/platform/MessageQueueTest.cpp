// The main frame's queue: posts from many threads arrive, each thread's in order.
#include "platform/FrequencyText.h"
#include "platform/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace hanto {
namespace {

// Each of four threads posts 5000 messages carrying its index and a running sequence number, and
// the consumer checks every thread's numbers arrive as 0, 1, 2 and so on, while threads may
// interleave.
TEST(MessageQueue, PostsFromManyThreadsArriveInTheirOrder)
{
    MessageQueue queue;
    std::atomic<int> wakeUps{0};
    queue.setWakeUp([&wakeUps] { ++wakeUps; });
    constexpr int kThreads = 4;
    constexpr int kEach = 5000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&queue, t] {
            // In each post the second field is the sequence i (read back as wParam), the third the
            // thread t (read back as lParam), and the first field differs per thread.
            for (int i = 0; i < kEach; ++i)
                queue.post({0x8000u + static_cast<unsigned>(t), i, t, "line", {}});
        });
    std::vector<int> next(kThreads, 0);
    int received = 0;
    while (received < kThreads * kEach) {
        auto m = queue.waitPop(std::chrono::seconds(10));
        ASSERT_TRUE(m);
        // lParam picks the thread whose expected sequence number wParam must match.
        const int t = static_cast<int>(m->lParam);
        ASSERT_EQ(m->wParam, next[static_cast<std::size_t>(t)]);
        ASSERT_EQ(m->text, "line");
        ++next[static_cast<std::size_t>(t)];
        ++received;
    }
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(queue.empty());
    EXPECT_GE(wakeUps.load(), 1);
    EXPECT_FALSE(queue.tryPop());
}

TEST(MessageQueue, WakeUpOncePerBurst)
{
    MessageQueue queue;
    int wakeUps = 0;
    queue.setWakeUp([&wakeUps] { ++wakeUps; });
    // Both posts land before anything is popped, so the queue is only empty at the first one and
    // the wake-up counts one.
    queue.post({1, 0, 0, {}, {}});
    queue.post({2, 0, 0, {}, {}});
    EXPECT_EQ(wakeUps, 1);
    EXPECT_EQ(queue.size(), 2u);
    queue.clear();
    queue.post({3, 0, 0, {}, {}});
    EXPECT_EQ(wakeUps, 2);
    // With one message queued, a zero time-out still returns it at once.
    EXPECT_FALSE(queue.waitPop(std::chrono::milliseconds(0)) == std::nullopt);
}

// The hertz count is shown as MHz, kHz and then hundreds and tens of hertz, with the last digit
// dropped: 7012345 gives 7.012.34 and 12345 gives 12.34; 123 keeps only 12, and 0 gives an empty
// text.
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
