/*
 * Implements a keyer clock whose time moves only under the test's control, and a key line that
 * stamps each edge with that time. The keyer's thread blocks in sleepUntil; the test's thread
 * calls advanceTo, which waits for the sleeper to settle, moves now_ to its deadline if that is
 * not past the target, releases it and repeats. interrupt wakes the sleeper, or makes its next
 * sleepUntil return at once. All state sits under mutex_, and changed_ is notified on each change
 * of the sleep flags.
 */
#include "ManualCwClock.h"

namespace hanto::test {

CwTime ManualCwClock::now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualCwClock::sleepUntil(std::optional<CwTime> deadline)
{
    std::unique_lock lock(mutex_);
    // An interrupt that came while the thread was awake is consumed here, so this sleep returns at
    // once; the notify lets a waiting advanceTo look again.
    if (interrupted_) {
        interrupted_ = false;
        changed_.notify_all();
        return;
    }
    sleeping_ = true;
    deadline_ = deadline;
    // Lateness is looked up by timedWakes_, the number of wakes released at their deadline so far,
    // so lateness(0) shifts the first such wake.
    if (deadline_ && lateness_)
        *deadline_ += lateness_(timedWakes_);
    changed_.notify_all();
    // The thread stays asleep however far now_ moves until advanceTo releases it or interrupt
    // fires; all three flags are then cleared for the next sleep.
    changed_.wait(lock, [this] { return interrupted_ || released_; });
    sleeping_ = false;
    interrupted_ = false;
    released_ = false;
    changed_.notify_all();
}

void ManualCwClock::interrupt()
{
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    changed_.notify_all();
}

void ManualCwClock::setLateness(std::function<CwTime(int wake)> lateness)
{
    std::lock_guard lock(mutex_);
    lateness_ = std::move(lateness);
}

int ManualCwClock::timedWakes() const
{
    std::lock_guard lock(mutex_);
    return timedWakes_;
}

void ManualCwClock::settle()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return settled(); });
}

void ManualCwClock::advanceTo(CwTime t, std::function<bool()> gone)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (gone) {
            // A thread that has ended never notifies, so with `gone` the wait polls every
            // millisecond; if it is gone before settling, time simply jumps to t.
            while (!settled() && !gone())
                changed_.wait_for(lock, std::chrono::milliseconds(1));
            if (!settled()) {
                if (t > now_)
                    now_ = t;
                return;
            }
        } else {
            changed_.wait(lock, [this] { return settled(); });
        }
        // A deadline at or before t is run: now_ becomes that deadline without moving backward,
        // the sleeper is released, and the loop waits for it to settle again. For example, a keyer
        // sleeping to 60 and then 120 ms with t = 200 wakes at exactly 60 and 120, and now_ ends
        // at 200.
        if (deadline_ && *deadline_ <= t) {
            if (*deadline_ > now_)
                now_ = *deadline_;
            released_ = true;
            ++timedWakes_;
            changed_.notify_all();
            continue;
        }
        // A sleeper with no deadline, or with one after t, stays asleep while time moves to t.
        if (t > now_)
            now_ = t;
        return;
    }
}

void RecordingKeyLine::record(char line, bool on)
{
    // The time is read before mutex_ is taken, so the clock's lock and this one are never held
    // together.
    const CwTime t = clock_.now();
    std::lock_guard lock(mutex_);
    edges_.push_back({line, on, std::chrono::duration_cast<std::chrono::milliseconds>(t).count(),
                      std::chrono::duration_cast<std::chrono::microseconds>(t).count()});
}

std::vector<RecordingKeyLine::Edge> RecordingKeyLine::edges() const
{
    std::lock_guard lock(mutex_);
    return edges_;
}

std::vector<RecordingKeyLine::Edge> RecordingKeyLine::edgesOf(char line) const
{
    std::vector<Edge> out;
    for (const auto& e : edges())
        if (e.line == line)
            out.push_back(e);
    return out;
}

std::vector<long long> RecordingKeyLine::keyPeriods() const
{
    std::vector<long long> out;
    auto keys = edgesOf('K');
    // Each value is the gap between one key edge and the next. For example, edges at 0, 60, 120
    // and 300 ms give 60, 60 and 180.
    for (std::size_t i = 1; i < keys.size(); ++i)
        out.push_back(keys[i].ms - keys[i - 1].ms);
    return out;
}

void RecordingKeyLine::clear()
{
    std::lock_guard lock(mutex_);
    edges_.clear();
}

} // namespace hanto::test
