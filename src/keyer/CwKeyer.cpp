#include "keyer/CwKeyer.h"

#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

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
    : clock_(clock), frame_(frame), table_(std::move(table)), engine_(table_, line, *this)
{
    thread_ = std::thread([this] { run(); });
}

CwKeyer::~CwKeyer()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        engine_.stop(clock_.now());
    }
    clock_.interrupt();
    thread_.join();
}

template <typename F>
auto CwKeyer::command(F&& f)
{
    struct Wake {
        CwClock& clock;
        ~Wake() { clock.interrupt(); }
    } wake{clock_};
    std::lock_guard lock(mutex_);
    return f(clock_.now());
}

void CwKeyer::run()
{
    // Wake-ups as close to the deadline as the kernel can make them.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    std::unique_lock lock(mutex_);
    tid_ = static_cast<long>(syscall(SYS_gettid));
    while (!quit_) {
        const auto deadline = engine_.nextDeadline();
        lock.unlock();
        clock_.sleepUntil(deadline);
        lock.lock();
        if (!quit_)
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
// real-time scheduling; where that is not allowed the thread stays as it is.
void CwKeyer::applyPriority(int priority)
{
    const pthread_t handle = thread_.native_handle();
    sched_param param{};
    if (priority >= 2) {
        param.sched_priority = priority == 3 ? 50 : 20;
        if (pthread_setschedparam(handle, SCHED_FIFO, &param) == 0)
            return;
    }
    param.sched_priority = 0;
    pthread_setschedparam(handle, SCHED_OTHER, &param);
    if (const long tid = tid_.load(); tid > 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(tid), priority >= 1 ? -5 : 0);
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

void CwKeyer::setDevice(CwDevice* device)
{
    command([&](CwTime now) {
        if (engine_.deviceTiming() == (device != nullptr))
            return;
        engine_.stop(now);
        engine_.setDevice(device);
    });
}

// ---- events (on the keyer's thread or a caller's, under the lock) ----------------

void CwKeyer::pttChanged(bool on)
{
    if (frame_)
        frame_->post(PttChanged{on, Origin::Keyer});
}

void CwKeyer::pttAsserted()
{
    if (frame_)
        frame_->post(PttChanged{true, Origin::Keyer});
}

void CwKeyer::progress(int, bool busy)
{
    if (frame_)
        frame_->post(KeyerProgress{busy});
}

void CwKeyer::finished()
{
    if (onFinished)
        onFinished();
}

void CwKeyer::beaconRepeat(const std::string&)
{
    if (frame_)
        frame_->post(BeaconRepeated{});
    if (onFinished)
        onFinished();
}

} // namespace hanto
