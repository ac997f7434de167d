// Sending the message memories: CW texts go to the main frame (which hands them
// to the keyer), voice memories are played here; the type-ahead sends the
// callsign while it is still being typed, and the CQ repeat keeps calling.
#include "console/ConsoleWindow.h"
#include "keyer/VoicePlayer.h"
#include "text/Cp932.h"

#include <fstream>

namespace hanto {
namespace {

bool isPhone(int mode) { return mode >= 1 && mode <= 3; }

} // namespace

MemoryFields ConsoleWindow::memoryFields() const
{
    MemoryFields f;
    f.myCallsign = myCallsign_;
    f.callsign = callsign_.text;
    f.sentRst = sentRst_.text;
    f.sendTemplate = rules_.sendTemplate();
    f.sentNumber = sentNumber_;
    f.power = power_;
    f.cutTable = memories_.cutTable;
    return f;
}

void ConsoleWindow::reloadMemories()
{
    memories_.load(settings_);
}

std::string ConsoleWindow::takePendingText()
{
    std::string text = std::move(pendingText_);
    pendingText_.clear();
    return text;
}

// The text travels in the message as well: a stop posted just before a new
// memory must not pick up the new memory's text, nor the new memory the stop.
void ConsoleWindow::postSendCw(std::string text, std::intptr_t wParam, std::intptr_t lParam)
{
    Message m;
    m.id = UM_SEND_CW;
    m.wParam = wParam;
    m.lParam = lParam;
    m.text = std::move(text);
    frame_.postTextMessage(std::move(m));
}

void ConsoleWindow::stopCw()
{
    pendingText_.clear();
    postSendCw("", 0, 0);
}

void ConsoleWindow::stopRepeat()
{
    host_.stopTimer(kRepeatTimer, this);
    if (voicePlaying_ && repeating_ && voice_)
        voice_->stop();
    if (repeating_)
        voicePlaying_ = false;
    repeating_ = false;
    continueWhileTyping_ = false;
}

void ConsoleWindow::stopSending()
{
    stopCw();
    host_.stopTimer(kRepeatTimer, this);
    if (voicePlaying_ && voice_)
        voice_->stop();
    voicePlaying_ = false;
    repeating_ = false;
    continueWhileTyping_ = false;
    typeAhead_ = 0;
    typeAheadPos_ = 1;
    typeAheadWait_ = 2;
    remainingText_.clear();
}

void ConsoleWindow::sendMemory(int n, bool fromCommit)
{
    if (n < 0 || n > 8)
        return;
    if (status_.simple || statusTimerRunning_)
        showStatus("", 0);
    if (repeating_ && n != 0) {
        stopSending();
        return;
    }
    if (isPhone(mode_)) {
        playVoice(n == 0 ? 1 : n);
        return;
    }
    if (mode_ != kModeCw)
        return;
    const MemoryBank bank = runModeCq_ ? MemoryBank::CwA : MemoryBank::CwB;
    const auto expanded = expandCwMemory(memories_.text(bank, n == 0 ? 0 : n - 1), memoryFields(),
                                         n == 2 && fromCommit);
    if (expanded.focusToNumber)
        setFocus(ConsoleField::ReceivedNumber);
    const bool canKey = canKey_();
    if (canKey)
        noKeyerNoticeShown_ = false;
    if (expanded.typeAhead && !callsign_.text.empty() && !canKey) {
        // Nothing reports the callsign going out letter by letter, so nothing
        // is waited for: the number field takes the keyboard at once and the
        // whole message goes to the keyer, which may still find its device.
        // The expansion left the callsign out for the type-ahead: it leads.
        typeAhead_ = 0;
        remainingText_.clear();
        pendingText_ = callsign_.text + expanded.text;
        postSendCw(pendingText_, 0, 0);
        setFocus(ConsoleField::ReceivedNumber);
        noteNoKeyer();
    } else if (expanded.typeAhead && !callsign_.text.empty()) {
        typeAhead_ = n;
        typeAheadPos_ = 1;
        typeAheadWait_ = 2;
        remainingText_ = expanded.text;
        pendingText_.clear();
        postSendCw("", static_cast<unsigned char>(callsign_.text.front()), 1);
    } else {
        typeAhead_ = 0;
        remainingText_.clear();
        pendingText_ = expanded.text;
        postSendCw(expanded.text, 0, n == 0 ? 2 : 0);
    }
    changed();
}

void ConsoleWindow::relayTick()
{
    const std::string& call = callsign_.text;
    if (typeAhead_ == 0 || call.empty()) {
        typeAheadPos_ = 1;
        typeAheadWait_ = 2;
        typeAhead_ = 0;
        return;
    }
    // The callsign may have become shorter than what was already sent (the
    // operator corrected it): that also counts as done, or the rest of the
    // message would never go out.
    if (typeAheadPos_ >= call.size()) {
        setFocus(ConsoleField::ReceivedNumber);
        pendingText_ = remainingText_;
        postSendCw(remainingText_, 0, 0);
        typeAhead_ = 0;
        typeAheadPos_ = 1;
        typeAheadWait_ = 2;
        return;
    }
    if (typeAheadWait_ > 0) {
        --typeAheadWait_;
        return;
    }
    pendingText_.clear();
    postSendCw("", static_cast<unsigned char>(call[typeAheadPos_]), 1);
    typeAheadWait_ = 2;
    ++typeAheadPos_;
}

void ConsoleWindow::startCqRepeat(bool continueWhileTyping)
{
    if (!runModeCq_)
        toggleRunMode();
    host_.stopTimer(kRepeatTimer, this);
    sendMemory(0, false);
    repeating_ = true;
    continueWhileTyping_ = continueWhileTyping;
    changed();
}

std::filesystem::path ConsoleWindow::voiceFile(int n) const
{
    std::string name = text::fromCp932(operator_.text) + "_f" + std::to_string(n) +
                       (runModeCq_ ? "cq" : "sp") + ".wav";
    return wavFolder_ / name;
}

void ConsoleWindow::noteNoKeyer()
{
    if (noKeyerNoticeShown_)
        return;
    noKeyerNoticeShown_ = true;
    Message m;
    m.id = UM_STATUS_TEXT;
    m.text = kNoKeyerNotice;
    frame_.postTextMessage(std::move(m));
}

void ConsoleWindow::playVoice(int n)
{
    if (voice_ && voice_->isPlaying())
        return;   // one playback at a time
    const std::filesystem::path file = voiceFile(n);
    std::ifstream probe(file, std::ios::binary);
    if (!probe) {
        voicePlaying_ = false;
        Message m;
        m.id = UM_STATUS_TEXT;
        m.text = file.string() + " が見つかりません。";
        frame_.postTextMessage(std::move(m));
        return;
    }
    voicePlaying_ = true;
    if (voice_)
        voice_->play(file, [this] { frame_.postTask([this] { voiceEnded(); }); });
}

void ConsoleWindow::voiceEnded()
{
    voicePlaying_ = false;
    if (repeating_ && runModeCq_)
        host_.startTimer(kRepeatTimer, kRepeatPeriodMs, this);
}

} // namespace hanto
