#include "app/MainFrame.h"

#include "platform/FrequencyText.h"
#include "platform/Settings.h"
#include "keyer/Keyer.h"
#include "document/CHantoDoc.h"
#include "document/SpotWorth.h"
#include "net/NetworkLink.h"
#include "rig/RigLink.h"
#include "text/Cp932.h"

#include <cstdio>

namespace hanto {

CMainFrame::CMainFrame(Host& host, Settings& settings, AppPaths paths)
    : host_(host),
      settings_(settings),
      paths_(std::move(paths)),
      systemLog_(paths_.system(), static_cast<std::time_t>(host.now())),
      console_(host, settings, *this, paths_.wav()),
      keying_(*this, settings),
      popup_(host),
      radio_(host, settings, *this),
      bandMap_(host, settings, *this, radio_)
{
    paths_.createWorkFolders();
    // The band map shows this radio; tests and tools may attach another rig.
    rig_ = &radio_;
    console_.setWindowState(&windows_[kWindowConsole]);
    keying_.onMemoryKey = [this](int n) { memoryButton(n); };
    keying_.onChanged = [this] { changed(); };
    // Cluster spots are judged against the open log and filtered by the console's band and mode.
    bandMap_.setSpotContext(std::make_unique<LogSpotContext>([this] { return static_cast<const CHantoDoc*>(doc_); },
                                                             [this] { return console_.band(); },
                                                             [this] { return console_.mode(); }));
}

CMainFrame::~CMainFrame()
{
    if (created_)
        destroy();
    setDocument(nullptr);
}

void CMainFrame::setDocument(CHantoDoc* doc)
{
    if (doc_) {
        doc_->removeObserver(docObserver_);
        doc_->setMessageSink(nullptr);
        doc_->setQsoListener(nullptr);
    }
    doc_ = doc;
    callsignIndex_.invalidate();
    followLogForRates();
    score_.setScoring(doc_ ? &doc_->rules : nullptr, doc_ ? &doc_->header : nullptr);
    if (!doc_)
        return;
    doc_->setMessageSink(this);
    // A change the views hear about from elsewhere (a log opened or closed, an
    // edit) may have replaced the worked-callsign table; the frame's own refreshes
    // after a QSO only add to it, which the index notices by itself.
    docObserver_ = doc_->addObserver([this](int) {
        if (ownViewUpdate_)
            return;
        // Rebuilt here rather than by the next key typed.
        callsignIndex_.invalidate();
        if (doc_)
            callsignIndex_.sync(doc_->tally.callsigns);
    });
}

void CMainFrame::attachKeyer(Keyer* keyer)
{
    keyer_ = keyer;
    if (keyer)
        console_.setCanKey([keyer] { return keyer->canKey(); });
    else
        console_.setKeyerPresent(false);
    keying_.attach(keyer);
}

void CMainFrame::attachVoice(VoicePlayer* voice) { console_.setVoicePlayer(voice); }

void CMainFrame::changed()
{
    if (onChanged)
        onChanged();
}

void CMainFrame::refreshViews()
{
    ownViewUpdate_ = true;
    doc_->updateAllViews();
    ownViewUpdate_ = false;
}

void CMainFrame::writeSystemLog(const std::string& text)
{
    systemLog_.write(text, static_cast<std::time_t>(host_.now()));
}

void CMainFrame::sendToNetwork(const std::string& line)
{
    if (net_ && net_->isConnected())
        net_->send(line);
}

// ---- messages ------------------------------------------------------------------

std::intptr_t CMainFrame::sendMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam)
{
    Message m;
    m.id = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return dispatch(m);
}

void CMainFrame::postMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam)
{
    Message m;
    m.id = message;
    m.wParam = wParam;
    m.lParam = lParam;
    queue_.post(std::move(m));
}

std::intptr_t CMainFrame::sendTextMessage(const Message& message) { return dispatch(message); }

void CMainFrame::postTextMessage(Message message) { queue_.post(std::move(message)); }

void CMainFrame::postTask(std::function<void()> task)
{
    Message m;
    m.task = std::move(task);
    queue_.post(std::move(m));
}

std::size_t CMainFrame::processMessages(std::size_t limit)
{
    std::size_t handled = 0;
    while (handled < limit) {
        auto m = queue_.tryPop();
        if (!m)
            break;
        dispatch(*m);
        ++handled;
    }
    if (handled > 0)
        changed();
    return handled;
}

const std::map<unsigned, CMainFrame::Handler>& CMainFrame::handlers()
{
    static const std::map<unsigned, Handler> table = {
        {UM_FOCUS_CONSOLE, &CMainFrame::onFocusConsole},
        {UM_LOG_QSO, &CMainFrame::onLogQso},
        {UM_CONSOLE_COMMAND, &CMainFrame::onConsoleCommand},
        {UM_CALL_CHANGED, &CMainFrame::onCallChanged},
        {UM_NUMBER_CHANGED, &CMainFrame::onNumberChanged},
        {UM_NET_STATE, &CMainFrame::onNetState},
        {UM_FOCUS_WINDOW, &CMainFrame::onFocusWindow},
        {UM_CONTEST_READY, &CMainFrame::onContestReady},
        {UM_SEND_CW, &CMainFrame::onSendCw},
        {UM_MULTI_SELECTED, &CMainFrame::onMultiSelected},
        {UM_MULTI_REFRESH, &CMainFrame::onMultiRefresh},
        {UM_CHKMULTI_NOTIFY, &CMainFrame::onChkMultiNotify},
        {UM_SCORE_REFRESH, &CMainFrame::onScoreRefresh},
        {UM_BAND_CHANGED, &CMainFrame::onBandChanged},
        {UM_MODE_CHANGED, &CMainFrame::onModeChanged},
        {UM_FREQUENCY, &CMainFrame::onFrequency},
        {UM_SPOT_TO_BANDMAP, &CMainFrame::onSpotToBandMap},
        {UM_PTT, &CMainFrame::onPtt},
        {UM_NET_CHAT, &CMainFrame::onNetChat},
        {UM_NET_LINE, &CMainFrame::onNetLine},
        {UM_SET_CONSOLE_TEXT, &CMainFrame::onSetConsoleText},
        {UM_LOG_EDITED, &CMainFrame::onLogEdited},
        {UM_SETTINGS_CHANGED, &CMainFrame::onSettingsChanged},
        {UM_STATUS_TEXT, &CMainFrame::onStatusText},
        {UM_RELAY, &CMainFrame::onRelay},
        {UM_CW_SPEED, &CMainFrame::onCwSpeed},
        {UM_HELP, &CMainFrame::onHelp},
    };
    return table;
}

std::intptr_t CMainFrame::dispatch(const Message& message)
{
    if (message.task) {
        message.task();
        return 0;
    }
    const auto& table = handlers();
    auto it = table.find(message.id);
    if (it == table.end())
        return 0;
    return (this->*(it->second))(message);
}

// ---- small handlers ------------------------------------------------------------

std::intptr_t CMainFrame::onChkMultiNotify(const Message&) { return 0; }

std::intptr_t CMainFrame::onScoreRefresh(const Message&)
{
    if (doc_)
        score_.refresh(doc_->tally);
    return 0;
}

std::intptr_t CMainFrame::onMultiRefresh(const Message&)
{
    refreshMultipliers();
    return 0;
}

void CMainFrame::refreshMultipliers()
{
    if (!doc_)
        return;
    const bool mapChanged = multi_.refresh(doc_->tally, console_.band(), doc_->profile.datFile);
    // The map's own flags follow every time: a map read after the flags were
    // last changed would otherwise stay blank until the next change.
    console_.map.applyWorked(multi_.mapWorked);
    if (mapChanged)
        changed();
}

std::intptr_t CMainFrame::onMultiSelected(const Message&)
{
    if (!doc_)
        return 0;
    const Tally& tally = doc_->tally;
    const MultiplierEntry* entry = tally.multipliers.findEntry(multi_.selectedCode);
    if (!entry)
        return 0;
    multi_.status = multi_.notWorkedBandsText(tally);
    std::string members;
    for (int b = 0; b < kBandCount; ++b) {
        const std::size_t i = static_cast<std::size_t>(b);
        if (b == console_.band() || !tally.bandEnabled[i] || !entry->wanted[i])
            continue;
        members += net_ ? text::fromCp932(net_->membersOnBand(b)) : bandText(b) + "\n";
    }
    if (!members.empty())
        popup_.open("QSY要求 " + text::fromCp932(entry->code), members, 60);
    changed();
    return 0;
}

std::intptr_t CMainFrame::onFrequency(const Message& m)
{
    frequencyText_ = hanto::frequencyText(m.lParam);
    return 0;
}

std::intptr_t CMainFrame::onSpotToBandMap(const Message&)
{
    if (rig_) {
        // Without a frequency from the rig nothing was added, and there is
        // nothing to tell the other stations.
        std::string entry = bandMap_.addEntry(rig_->reading(), console_.callsign(), console_.receivedNumber());
        if (!entry.empty())
            sendToNetwork("M: " + std::to_string(console_.band()) + "\t" + entry);
    }
    console_.setFieldText(ConsoleField::Callsign, "");
    console_.setFieldText(ConsoleField::ReceivedNumber, "");
    console_.setFocus(ConsoleField::Callsign);
    return 0;
}

std::intptr_t CMainFrame::onPtt(const Message& m)
{
    const bool on = m.wParam != 0;
    if (m.lParam == 0 && keyer_)
        keyer_->setPtt(on);
    if (m.lParam != 0 && m.lParam != 1)
        return 0;
    if (rig_ && !(rigPttNoCw_ && console_.mode() == kModeCw))
        rig_->setPtt(on);
    return 0;
}

std::intptr_t CMainFrame::onNetChat(const Message& m)
{
    const std::string shown = text::fromCp932(m.text);
    console_.showStatus(shown, ConsoleWindow::kTimed);
    if (m.lParam == 1)
        popup_.open("緊急メッセージ", shown, 10);
    changed();
    return 0;
}

std::intptr_t CMainFrame::onStatusText(const Message& m)
{
    status_.pane0 = m.text;
    changed();
    return 0;
}

std::intptr_t CMainFrame::onRelay(const Message&)
{
    console_.relayTick();
    return 0;
}

std::intptr_t CMainFrame::onCwSpeed(const Message& m)
{
    if (m.lParam == 3) {
        if (rig_)
            rig_->setKeyerSpeed(static_cast<int>(m.wParam));
        return -1;
    }
    if (m.lParam < 0 || m.lParam > 2 || !keyer_)
        return -1;
    const int current = keyer_->speed();
    const int step = static_cast<int>(m.wParam);
    int next = m.lParam == 0 ? current + step : m.lParam == 1 ? current - step : step;
    if (next < 5 || next > 50)
        next = current;
    keyer_->setSpeed(next);
    keying_.changed();
    return 0;
}

std::intptr_t CMainFrame::onHelp(const Message& m)
{
    if (auto page = helpPageOfDialog(static_cast<int>(m.wParam)))
        host_.openHelp((paths_.programFolder() / *page).string());
    return 0;
}

void CMainFrame::help() { host_.openHelp((paths_.manual() / "index.html").string()); }

// Keys the keyer's PTT line and the rig's, for the ",PTT" console commands.
void CMainFrame::keyPtt(bool on)
{
    pttState_ = on;
    if (keyer_)
        keyer_->setPtt(on);
    if (rig_)
        rig_->setPtt(on);
}

std::intptr_t CMainFrame::onSendCw(const Message& m)
{
    // The text travels in the message; the console's copy is only emptied.
    console_.takePendingText();
    const std::string& text = m.text;
    auto keyRigFirst = [this] {
        if (rig_ && keyer_ && keyer_->drivesPtt() && !rigPttNoCw_)
            rig_->setPtt(true);
    };
    switch (m.lParam) {
    case 0:
    case 2:
        if (!text.empty()) {
            keyRigFirst();
            keying_.send(text, m.lParam == 2);
        } else {
            if (rig_) {
                rig_->setPtt(false);
                rig_->clearKeyerText();
            }
            if (keyer_)
                keyer_->stop();
        }
        break;
    case 1:
        keyRigFirst();
        keying_.sendCharacter(static_cast<char>(m.wParam));
        break;
    case 147:
        if (rig_) {
            if (m.wParam == 0)
                rig_->clearKeyerText();
            else if (m.wParam == 1)
                rig_->sendKeyerText(keying_.text());
        }
        break;
    default: break;
    }
    return 0;
}

std::intptr_t CMainFrame::onConsoleCommand(const Message&)
{
    std::string command = console_.commandText();
    if (!command.empty() && command.front() == ',')
        command.erase(0, 1);
    if (command.empty())
        return 0;
    const char first = command.front();
    if (first == 'W' || first == 'w') {
        const bool clear = command.size() > 1 && command[1] == 'C';
        std::string rest = command.substr(clear ? 2 : 1);
        sendToNetwork((clear ? "WC: " : "W: ") + std::to_string(console_.band()) + "," + rest);
        return 0;
    }
    if (command == "PTT") {
        keyPtt(!pttState_);
        return 0;
    }
    if (command == "PTT0" || command == "PTT1") {
        keyPtt(command == "PTT1");
        return 0;
    }
    if (rig_)
        rig_->consoleCommand(command);
    return 0;
}

std::string CMainFrame::idlePrompt() const
{
    if (!logLoaded_ || !doc_)
        return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%d局%dマルチ)", static_cast<int>(doc_->count()),
                  doc_->tally.stats.multipliers[kSumSlot]);
    return buf;
}

void CMainFrame::showSaved()
{
    char buf[128];
    std::snprintf(buf, sizeof buf, kSavedFormat, doc_ ? static_cast<int>(doc_->count()) : 0,
                  doc_ ? doc_->tally.stats.multipliers[kSumSlot] : 0,
                  static_cast<long long>(doc_ ? doc_->totalScore() : 0));
    status_.pane0 = buf;
}

} // namespace hanto
