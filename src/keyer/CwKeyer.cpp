#include "keyer/CwKeyer.h"

#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace hanto {
namespace {

double readNumber(const Settings& s, DecimalKey key)
{
    const std::string text = readText(s, key);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? -1.0 : v;
}

} // namespace

CwParams readCwParams(const Settings& s)
{
    CwParams p;
    // The order the settings have always been applied in.
    p.setPriority(readInt(s, keys::CwPriority));
    p.setWpm(readInt(s, keys::CwWpm));
    p.setWeightDot(readNumber(s, keys::CwWeightDot));
    p.setWeightDash(readNumber(s, keys::CwWeightDash));
    p.setPttLead(readInt(s, keys::CwPttDelayBefore));
    p.setPttHold(readInt(s, keys::CwPttDelayAfter));
    p.pttEnabled = readFlag(s, keys::CwPtt);
    p.paddleReverse = readFlag(s, keys::CwPaddleReverse);
    p.sideTone = readFlag(s, keys::CwSideTone);
    return p;
}

CwKeyer::CwKeyer(CwClock& clock, KeyLine& line, EventSink* frame, MorseTable table)
    : clock_(clock), frame_(frame), table_(std::move(table)), engine_(table_, line, *this, &clock)
{
    outbox_.reserve(32);
    delivering_.reserve(32);
    thread_ = std::thread([this] { run(); });
}

CwKeyer::~CwKeyer()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        engine_.stop(clock_.now());
    }
    deliver();
    clock_.interrupt();
    thread_.join();
}

template <typename F>
auto CwKeyer::command(F&& f)
{
    // Let go of the lock, then post what the command caused, then wake the
    // thread: the destructors run in that order.
    struct After {
        CwKeyer& keyer;
        ~After()
        {
            keyer.deliver();
            keyer.clock_.interrupt();
        }
    } after{*this};
    std::lock_guard lock(mutex_);
    return f(clock_.now());
}

void CwKeyer::deliver()
{
    std::lock_guard order(deliverMutex_);
    {
        std::lock_guard lock(mutex_);
        if (outbox_.empty())
            return;
        outbox_.swap(delivering_);
    }
    for (const Note& n : delivering_) {
        if (n.kind == Note::Kind::Finished) {
            if (onFinished)
                onFinished();
        } else if (frame_) {
            frame_->post(n.event);
        }
    }
    // Keeps its capacity: the keyer's thread does not allocate for the next ones.
    delivering_.clear();
}

namespace {

// Whether this process may lock more memory than RLIMIT_MEMLOCK allows
// (CAP_IPC_LOCK in the effective set).
bool mayLockAnyAmount()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return false;
    char line[256];
    unsigned long long caps = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "CapEff: %llx", &caps) == 1)
            break;
    std::fclose(f);
    constexpr int kCapIpcLock = 14;
    return (caps >> kCapIpcLock) & 1;
}

// Keeps the pages the program has touched, and those it touches from now on,
// in RAM. Only where no limit applies: with a limit, locking what is mapped
// from now on would make allocations fail once the limit is reached. Pages
// are locked as they are touched (MCL_ONFAULT), not all filled in at once.
// Failing leaves things as they were.
void lockMemory()
{
    static std::once_flag once;
    std::call_once(once, [] {
        rlimit limit{};
        const bool unlimited = getrlimit(RLIMIT_MEMLOCK, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY;
        if (unlimited || mayLockAnyAmount())
            mlockall(MCL_CURRENT | MCL_FUTURE | MCL_ONFAULT);
    });
}

// Touches the stack the keyer's thread will use, so that a page fault does not
// fall on a key edge.
void prefaultStack()
{
    volatile char pages[64 * 1024];
    for (std::size_t i = 0; i < sizeof(pages); i += 4096)
        pages[i] = 0;
}

} // namespace

void CwKeyer::run()
{
    // Wake-ups as close to the deadline as the kernel can make them (the
    // real-time policy has no slack of its own; normal scheduling takes this).
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    prefaultStack();
    tid_ = static_cast<long>(syscall(SYS_gettid));
    for (;;) {
        std::optional<CwTime> deadline;
        {
            std::lock_guard lock(mutex_);
            if (quit_)
                break;
            deadline = engine_.nextDeadline();
        }
        deliver();
        clock_.sleepUntil(deadline);
        std::lock_guard lock(mutex_);
        if (quit_)
            break;
        engine_.advance(clock_.now());
    }
}

// ---- Keyer --------------------------------------------------------------------

bool CwKeyer::queueText(std::string_view text, bool beacon)
{
    if (text.empty() || text.size() > kMaxTextLength)
        return false;
    command([&](CwTime now) { engine_.sendText(text, beacon, now); });
    return true;
}

void CwKeyer::sendText(const std::string& text, bool repeat) { queueText(text, repeat); }

void CwKeyer::sendCharacter(char c) { queueText(std::string_view(&c, 1), false); }

void CwKeyer::stop()
{
    command([&](CwTime now) { engine_.stop(now); });
}

bool CwKeyer::isSending() const
{
    std::lock_guard lock(mutex_);
    return engine_.sending();
}

void CwKeyer::setPtt(bool on)
{
    command([&](CwTime now) { engine_.setManualPtt(on, now); });
}

bool CwKeyer::drivesPtt() const
{
    std::lock_guard lock(mutex_);
    return engine_.params.pttEnabled;
}

int CwKeyer::speed() const
{
    std::lock_guard lock(mutex_);
    return engine_.params.wpm;
}

void CwKeyer::setSpeed(int wpm)
{
    command([&](CwTime) { engine_.params.setWpm(wpm); });
}

void CwKeyer::setPaddleReverse(bool reverse)
{
    command([&](CwTime) { engine_.params.paddleReverse = reverse; });
}

void CwKeyer::setPriority(int priority)
{
    {
        std::lock_guard lock(mutex_);
        if (!engine_.params.setPriority(priority))
            engine_.params.priority = 0;
    }
    applyPriority(priority);
}

// 0 normal, 1 above normal, 2 highest, 3 time-critical. The upper two ask for
// real-time scheduling of the thread that sleeps and keys; where that is not
// allowed the thread stays as it is. With real-time scheduling the process's
// memory is kept in RAM where that is allowed, so no page is read back from
// swap in the middle of an element.
void CwKeyer::applyPriority(int priority)
{
    const pthread_t handle = thread_.native_handle();
    sched_param param{};
    if (priority >= 2) {
        param.sched_priority = priority == 3 ? 50 : 20;
        if (pthread_setschedparam(handle, SCHED_FIFO, &param) == 0) {
            lockMemory();
            return;
        }
    }
    param.sched_priority = 0;
    pthread_setschedparam(handle, SCHED_OTHER, &param);
    if (const long tid = tid_.load(); tid > 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(tid), priority >= 1 ? -5 : 0);
}

int CwKeyer::schedulingPolicy() const
{
    int policy = -1;
    sched_param param{};
    if (pthread_getschedparam(const_cast<std::thread&>(thread_).native_handle(), &policy, &param) != 0)
        return -1;
    return policy;
}

void CwKeyer::reloadSettings()
{
    if (!settings_)
        return;
    const CwParams p = readCwParams(*settings_);
    setParams(p);
    applyPriority(p.priority);
}

// ---- the keying board ---------------------------------------------------------

bool CwKeyer::removeLast()
{
    return command([&](CwTime) { return engine_.removeLast(); });
}

void CwKeyer::endBeacon()
{
    command([&](CwTime) { engine_.endBeacon(); });
}

void CwKeyer::restartBeacon()
{
    command([&](CwTime now) { engine_.restartBeacon(now); });
}

int CwKeyer::beaconRemaining() const
{
    std::lock_guard lock(mutex_);
    return engine_.beaconRemaining();
}

bool CwKeyer::paddleReverse() const
{
    std::lock_guard lock(mutex_);
    return engine_.params.paddleReverse;
}

std::string CwKeyer::beaconText() const
{
    std::lock_guard lock(mutex_);
    return engine_.beaconText();
}

CwParams CwKeyer::params() const
{
    std::lock_guard lock(mutex_);
    return engine_.params;
}

void CwKeyer::setParams(const CwParams& params)
{
    command([&](CwTime) { engine_.params = params; });
}

bool CwKeyer::pttOn() const
{
    std::lock_guard lock(mutex_);
    return engine_.pttOn();
}

void CwKeyer::setPaddles(bool contact0, bool contact2)
{
    command([&](CwTime now) { engine_.setPaddles(contact0, contact2, now); });
}

void CwKeyer::deviceState(int state)
{
    command([&](CwTime now) { engine_.deviceState(state, now); });
}

void CwKeyer::deviceEcho()
{
    command([&](CwTime now) { engine_.deviceEcho(now); });
}

void CwKeyer::deviceStatus(bool xoff, bool busy)
{
    command([&](CwTime now) { engine_.deviceStatus(xoff, busy, now); });
}

void CwKeyer::deviceBreakIn()
{
    command([&](CwTime now) { engine_.deviceBreakIn(now); });
}

void CwKeyer::setDevice(CwDevice* device)
{
    command([&](CwTime now) {
        if (engine_.device() == device)
            return;
        engine_.stop(now);
        engine_.setDevice(device);
    });
}

// ---- events (on the keyer's thread or a caller's, under the lock; posted later) ----

void CwKeyer::pttChanged(bool on) { note({Note::Kind::Post, PttChanged{on, Origin::Keyer}}); }

void CwKeyer::pttAsserted() { note({Note::Kind::Post, PttChanged{true, Origin::Keyer}}); }

void CwKeyer::progress(int, bool busy) { note({Note::Kind::Post, KeyerProgress{busy}}); }

void CwKeyer::finished() { note({Note::Kind::Finished}); }

void CwKeyer::beaconRepeat(const std::string&)
{
    note({Note::Kind::Post, BeaconRepeated{}});
    note({Note::Kind::Finished});
}

} // namespace hanto
