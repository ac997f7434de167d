#include "keyer/CwEngine.h"

#include "keyer/ElementString.h"

#include <algorithm>

namespace hanto {

CwEngine::CwEngine(const MorseTable& table, KeyLine& line, Events& events, const CwClock* clock)
    : table_(table), line_(line), events_(events), clock_(clock)
{
}

CwTime CwEngine::edgeTime(CwTime t) const
{
    return clock_ ? std::max(t, clock_->now()) : t;
}

// ---- commands ---------------------------------------------------------------

void CwEngine::sendText(std::string_view text, bool beacon, CwTime now)
{
    if (beacon) {
        beaconText_ = std::string(text);
        beaconRemaining_ = params.beaconRepeats;
        beaconAt_.reset();
    }
    if (device_) {
        pending_ += text;
        tickAt_.reset();
        if (aheadDevice())
            handOverAhead(now);
        else if (!deviceActive_)
            handOver();
        return;
    }
    append(text);
    if (phase_ == Phase::Idle)
        nextElement(now);
}

void CwEngine::append(std::string_view text)
{
    std::string elements = buildElements(text, table_);
    if (elements.empty())
        return;
    if (pos_ >= elements_.size()) {
        elements_.clear();
        pos_ = 0;
        segments_.clear();
    }
    segments_.push_back(elements_.size());
    elements_ += elements;
}

bool CwEngine::removeLast()
{
    if (device_) {
        if (pending_.empty())
            return false;
        pending_.pop_back();
        return true;
    }
    if (segments_.empty() || segments_.back() < pos_ || segments_.back() >= elements_.size())
        return false;
    elements_.resize(segments_.back());
    segments_.pop_back();
    return true;
}

void CwEngine::stop(CwTime)
{
    elements_.clear();
    pos_ = 0;
    segments_.clear();
    phase_ = Phase::Idle;
    paddleMode_ = false;
    memory_ = 0;
    holdAt_.reset();
    beaconAt_.reset();
    beaconRemaining_ = 0;
    tickAt_.reset();
    tailLeft_ = 0;
    if (keyDown_) {
        keyDown_ = false;
        line_.setKey(false);
    }
    if (device_) {
        pending_.clear();
        reportsLeft_ = 0;
        deviceActive_ = false;
        needClear_ = false;
        inFlight_ = 0;
        device_->clearBuffer();
        device_->setDevicePtt(false);
    }
    const bool wasOn = pttOn();
    autoPtt_ = false;
    manualPtt_ = false;
    if (wasOn) {
        line_.setPtt(false);
        events_.pttChanged(false);
    }
}

void CwEngine::setManualPtt(bool on, CwTime)
{
    const bool wasOn = pttOn();
    manualPtt_ = on;
    if (device_)
        device_->setDevicePtt(on);
    applyPttLine(wasOn);
}

void CwEngine::applyPttLine(bool wasOn)
{
    if (pttOn() != wasOn)
        line_.setPtt(pttOn());
}

void CwEngine::setAutoPtt(bool on)
{
    if (autoPtt_ == on)
        return;
    const bool wasOn = pttOn();
    autoPtt_ = on;
    applyPttLine(wasOn);
    // A PTT held by hand stays; only a change of the line is news.
    if (pttOn() != wasOn)
        events_.pttChanged(on);
}

void CwEngine::setPaddles(bool contact0, bool contact2, CwTime now)
{
    dotClosed_ = params.paddleReverse ? contact2 : contact0;
    dashClosed_ = params.paddleReverse ? contact0 : contact2;
    if (!dotClosed_ && !dashClosed_)
        return;
    if (!paddleMode_) {
        // A touch of the paddle ends the text being sent (the element that is
        // sounding finishes) and the beacon.
        elements_.clear();
        pos_ = 0;
        segments_.clear();
        endBeacon();
        paddleMode_ = true;
        lastPaddle_ = 0;
        // The touch counts even when the paddle is let go before that element ends.
        memory_ = phase_ == Phase::Idle ? 0 : (dotClosed_ ? '.' : '-');
        if (phase_ != Phase::Idle)
            return;
    }
    if (phase_ == Phase::Idle) {
        nextElement(now);
        return;
    }
    if (!fromPaddle_)
        return;
    // Element memory: the opposite paddle touched while an element sounds (or
    // in the gap after it) is sent next, even if it is let go before then.
    if (symbol_ == '-' && dotClosed_)
        memory_ = '.';
    else if (symbol_ == '.' && dashClosed_)
        memory_ = '-';
}

void CwEngine::endBeacon()
{
    beaconRemaining_ = 0;
    beaconAt_.reset();
}

void CwEngine::restartBeacon(CwTime now)
{
    const std::string text = beaconText_;
    stop(now);
    if (!text.empty())
        sendText(text, true, now);
}

// ---- host timing ------------------------------------------------------------

bool CwEngine::paddleElement(char& symbol)
{
    if (!paddleMode_)
        return false;
    if (memory_) {
        symbol = memory_;
        memory_ = 0;
    } else if (dotClosed_ && dashClosed_) {
        symbol = lastPaddle_ == '.' ? '-' : '.';
    } else if (dotClosed_) {
        symbol = '.';
    } else if (dashClosed_) {
        symbol = '-';
    } else {
        paddleMode_ = false;
        return false;
    }
    lastPaddle_ = symbol;
    return true;
}

void CwEngine::nextElement(CwTime t)
{
    char symbol = 0;
    if (paddleElement(symbol)) {
        beginElement(symbol, t, true);
        return;
    }
    while (textPending()) {
        symbol = elements_[pos_++];
        switch (symbol) {
        case '.':
        case '-':
            beginElement(symbol, t, false);
            return;
        case ',':
            // The element gap before it is one unit of the letter space.
            phase_ = Phase::Up;
            phaseEnd_ = t + params.units(params.letterSpace - 1.0);
            return;
        case '_':
            phase_ = Phase::Up;
            phaseEnd_ = t + params.units(params.wordSpace - 1.0);
            return;
        default:
            break;
        }
    }
    finish(t);
}

void CwEngine::beginElement(char symbol, CwTime t, bool fromPaddle)
{
    symbol_ = symbol;
    fromPaddle_ = fromPaddle;
    tickAt_.reset();
    tailLeft_ = 0;
    const CwTime length = params.units(symbol == '.' ? params.weightDot : params.weightDash);
    if (params.pttEnabled) {
        holdAt_.reset();
        if (!pttOn()) {
            setAutoPtt(true);
            if (params.pttLeadMs > 0) {
                phase_ = Phase::Lead;
                phaseEnd_ = edgeTime(t) + std::chrono::milliseconds(params.pttLeadMs);
                leadDown_ = length;
                return;
            }
        } else {
            autoPtt_ = true;
            events_.pttAsserted();
        }
    }
    keyDownNow(t, length);
}

void CwEngine::keyDownNow(CwTime t, CwTime length)
{
    keyDown_ = true;
    line_.setKey(true);
    phase_ = Phase::Down;
    phaseEnd_ = edgeTime(t) + length;
}

void CwEngine::keyUpNow(CwTime t)
{
    keyDown_ = false;
    line_.setKey(false);
    t = edgeTime(t);
    phase_ = Phase::Up;
    phaseEnd_ = t + params.dot();
    if (params.pttEnabled && autoPtt_) {
        if (params.pttHoldMs == 0)
            setAutoPtt(false);
        else
            holdAt_ = t + std::chrono::milliseconds(params.pttHoldMs);
    }
    events_.progress(0, true);
}

void CwEngine::finish(CwTime t)
{
    phase_ = Phase::Idle;
    elements_.clear();
    pos_ = 0;
    segments_.clear();
    events_.finished();
    if (beaconRemaining_ > 0)
        beaconAt_ = t + std::chrono::milliseconds(params.beaconIntervalMs);
    startTail(t);
}

void CwEngine::startTail(CwTime t)
{
    tailLeft_ = kTailTicks;
    tickAt_ = t + params.units(kTailTickUnits);
}

void CwEngine::beaconDue(CwTime t)
{
    beaconAt_.reset();
    if (beaconRemaining_ <= 0)
        return;
    --beaconRemaining_;
    events_.beaconRepeat(beaconText_);
    if (device_) {
        pending_ += beaconText_;
        if (aheadDevice())
            handOverAhead(t);
        else if (!deviceActive_)
            handOver();
        return;
    }
    append(beaconText_);
    if (phase_ == Phase::Idle)
        nextElement(t);
}

// ---- device timing ------------------------------------------------------------

void CwEngine::handOver()
{
    if (!device_ || pending_.empty())
        return;
    const char c = pending_.front();
    pending_.erase(0, 1);
    if (needClear_) {
        device_->clearBuffer();
        needClear_ = false;
    }
    device_->sendCode(deviceCode(c, table_));
    deviceActive_ = true;
    reportsLeft_ = kReportsPerCharacter;
    tickAt_.reset();
}

void CwEngine::deviceState(int state, CwTime now)
{
    if (!device_ || reportsLeft_ == 0)
        return;
    --reportsLeft_;
    const bool ready = state < 2 || state == 15;
    if (ready && !pending_.empty()) {
        handOver();
        return;
    }
    if (reportsLeft_ > 0)
        return;
    events_.progress(state, !ready);
    if (state == 15 && pending_.empty())
        deviceFinished(now);
    else
        reportsLeft_ = kReportsPerCharacter;
}

void CwEngine::handOverAhead(CwTime now)
{
    while (!pending_.empty() && !deviceXoff_ && inFlight_ < device_->aheadLimit()) {
        const int echoes = device_->sendCharacter(pending_.front());
        if (echoes < 0) {
            // Not connected, or its queue is full: the text is dropped rather
            // than left waiting for an answer that will not come.
            pending_.clear();
            if (deviceActive_ && inFlight_ == 0)
                deviceFinished(now);
            return;
        }
        pending_.erase(0, 1);
        inFlight_ += echoes;
        // Busy from now on, whatever its last status said: only a status
        // saying it has sent all it was given ends the text.
        deviceBusy_ = deviceBusy_ || echoes > 0;
        deviceActive_ = true;
        tickAt_.reset();
    }
    if (deviceActive_ && pending_.empty() && inFlight_ == 0 && !deviceBusy_)
        deviceFinished(now);
}

void CwEngine::deviceEcho(CwTime now)
{
    // Echoes of nothing handed over (paddle echo, noise) are no progress.
    if (!aheadDevice() || inFlight_ == 0)
        return;
    --inFlight_;
    for (int i = 0; i < kTicksPerEcho; ++i)
        events_.progress(0, true);
    handOverAhead(now);
}

void CwEngine::deviceStatus(bool xoff, bool busy, CwTime now)
{
    if (!aheadDevice())
        return;
    deviceXoff_ = xoff;
    deviceBusy_ = busy;
    // Idle: whatever was handed over has gone out, echoed or not (a
    // character the device skips is never echoed).
    if (!busy)
        inFlight_ = 0;
    handOverAhead(now);
}

void CwEngine::deviceBreakIn(CwTime now)
{
    if (!aheadDevice())
        return;
    // The device drops its buffer when the paddle is touched; the rest of the
    // text and the beacon end with it.
    pending_.clear();
    inFlight_ = 0;
    endBeacon();
    if (deviceActive_)
        deviceFinished(now);
}

void CwEngine::deviceFinished(CwTime t)
{
    deviceActive_ = false;
    // The device's buffer may still hold the tail of an aborted text.
    needClear_ = !aheadDevice();
    events_.finished();
    if (beaconRemaining_ > 0)
        beaconAt_ = t + std::chrono::milliseconds(params.beaconIntervalMs);
    startTail(t);
}

// ---- running ----------------------------------------------------------------

std::optional<CwTime> CwEngine::nextDeadline() const
{
    std::optional<CwTime> next;
    auto consider = [&next](std::optional<CwTime> t) {
        if (t && (!next || *t < *next))
            next = t;
    };
    if (phase_ != Phase::Idle)
        consider(phaseEnd_);
    consider(holdAt_);
    consider(beaconAt_);
    consider(tickAt_);
    return next;
}

void CwEngine::advance(CwTime now)
{
    // What is due happens now, not at the time it was due: the edge that was
    // late is stamped with the time it really took place, and the next one
    // is counted from it, so the element after a late wake-up keeps its full
    // length. Several things due together (an edge and the end of the PTT
    // hold, say) are taken earliest first. The bound only guards against a
    // zero-length loop (all weights 0).
    for (int guard = 0; guard < 100000; ++guard) {
        auto next = nextDeadline();
        if (!next || *next > now)
            return;
        const CwTime due = *next;
        const CwTime t = now;
        if (phase_ != Phase::Idle && phaseEnd_ == due) {
            switch (phase_) {
            case Phase::Lead: keyDownNow(t, leadDown_); break;
            case Phase::Down: keyUpNow(t); break;
            case Phase::Up: nextElement(t); break;
            case Phase::Idle: break;
            }
        } else if (holdAt_ == due) {
            holdAt_.reset();
            setAutoPtt(false);
        } else if (beaconAt_ == due) {
            beaconDue(t);
        } else if (tickAt_ == due) {
            events_.progress(15, false);
            if (--tailLeft_ > 0)
                tickAt_ = t + params.units(kTailTickUnits);
            else
                tickAt_.reset();
        }
    }
}

bool CwEngine::sending() const
{
    return phase_ != Phase::Idle || textPending() || beaconAt_.has_value() || deviceActive_ ||
           !pending_.empty();
}

} // namespace hanto
