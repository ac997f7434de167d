#pragma once
// The CW keyer the main frame and the keying board use: the keying state
// machine run by one thread of its own on a CwClock. Commands from any thread
// take effect at once under the keyer's lock (a stop releases the lines before
// the call returns); the thread sleeps to the next deadline and keys
// what is due. What the keyer has to tell goes out as posted events:
// PttChanged on PTT changes, KeyerProgress ticks for the console's type-ahead,
// and BeaconRepeated on each beacon repeat.
//
// The keyer's thread may run at real-time priority. It takes no lock but the
// keyer's own (with priority inheritance) while it keys: what it has to tell
// is noted under that lock and posted once the lock is let go, in the order
// it happened, so a main frame's queue held by the GUI thread never stands
// between the keyer and its next edge, and never holds up a command.
#include "keyer/CwClock.h"
#include "keyer/CwEngine.h"
#include "keyer/Keyer.h"
#include "keyer/MorseTable.h"
#include "keyer/PiMutex.h"
#include "platform/Events.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hanto {

class Settings;

// The keyer's settings as stored; out-of-range values keep their defaults.
CwParams readCwParams(const Settings& settings);

class CwKeyer : public Keyer, private CwEngine::Events {
public:
    static constexpr int kMaxTextLength = 256;

    CwKeyer(CwClock& clock, KeyLine& line, EventSink* frame, MorseTable table = {});
    ~CwKeyer() override;
    CwKeyer(const CwKeyer&) = delete;
    CwKeyer& operator=(const CwKeyer&) = delete;

    // Where reloadSettings() reads from.
    void setSettings(const Settings* settings) { settings_ = settings; }

    // ---- Keyer ------------------------------------------------------------------
    void sendText(const std::string& text, bool repeat) override;
    void sendCharacter(char c) override;
    void stop() override;
    bool isSending() const override;
    void setPtt(bool on) override;
    bool drivesPtt() const override;
    int speed() const override;
    void setSpeed(int wpm) override;
    void setPaddleReverse(bool reverse) override;
    void setPriority(int priority) override;
    void reloadSettings() override;

    // ---- the keying board and the device ------------------------------------------
    // False (nothing queued) for an empty text or one over 256 characters.
    bool queueText(std::string_view text, bool beacon);
    bool removeLast() override;
    void endBeacon() override;
    void restartBeacon() override;
    int beaconRemaining() const override;
    bool paddleReverse() const override;
    std::string beaconText() const;
    CwParams params() const;
    void setParams(const CwParams& params);
    bool pttOn() const;
    void setPaddles(bool contact0, bool contact2);
    void deviceState(int state);
    // A device that echoes (a WinKeyer): see CwEngine.
    void deviceEcho();
    void deviceStatus(bool xoff, bool busy);
    void deviceBreakIn();
    // Device timing through `device` (null: host timing). Waits for nothing:
    // a text in progress is stopped first.
    void setDevice(CwDevice* device);

    // Called when a text has gone out, and on every change the keying board
    // shows (beacon count): on the keyer's thread or a caller's, outside the
    // keyer's lock but in order with the posts, so it must not call back into
    // the keyer (post a task instead, as the keyer station does).
    std::function<void()> onFinished;

    // The scheduling policy of the keyer's thread (SCHED_OTHER, SCHED_FIFO),
    // -1 when it cannot be read.
    int schedulingPolicy() const;
    // Whether the calling thread holds the keyer's lock.
    bool lockHeldByThisThread() const { return mutex_.heldByThisThread(); }

private:
    void pttChanged(bool on) override;
    void pttAsserted() override;
    void progress(int state, bool busy) override;
    void finished() override;
    void beaconRepeat(const std::string& text) override;

    template <typename F>
    auto command(F&& f);
    void run();
    void applyPriority(int priority);
    // Posts what was noted, outside the keyer's lock, in order.
    void deliver();

    struct Note {
        enum class Kind { Post, Finished } kind;
        Event event{};   // for Post; the keyer's events carry no text, so no allocation
    };
    void note(Note n) { outbox_.push_back(std::move(n)); }

    CwClock& clock_;
    EventSink* frame_;
    const Settings* settings_ = nullptr;
    MorseTable table_;
    mutable PiMutex mutex_;
    CwEngine engine_;
    std::vector<Note> outbox_;       // under mutex_
    PiMutex deliverMutex_;           // one delivery at a time, taken before mutex_
    std::vector<Note> delivering_;   // under deliverMutex_
    bool quit_ = false;
    std::atomic<long> tid_{0};
    std::thread thread_;
};

} // namespace hanto
