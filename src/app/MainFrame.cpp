/*
 * Hub of the program's windows: it owns the console, keying board, popup, radio and band map,
 * routes events among them, and links them to the attached log, keyer and rig. Events posted from
 * elsewhere wait in queue_ until processEvents dispatches them; send() dispatches at once.
 * std::visit picks the handle overload for the event's type. ownViewUpdate_ tells the document
 * observer that a view refresh came from the frame itself, so the callsign index is not rebuilt
 * for it.
 */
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
    // The work folders exist before any window writes into them.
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
    // Detaches the frame from the log before its own members are destroyed.
    setDocument(nullptr);
}

void CMainFrame::setDocument(CHantoDoc* doc)
{
    // The old log drops its observer, sink and listener first, so none of its callbacks reach the
    // frame after the switch.
    if (doc_) {
        doc_->removeObserver(docObserver_);
        doc_->setEventSink(nullptr);
        doc_->setQsoListener(nullptr);
    }
    doc_ = doc;
    callsignIndex_.invalidate();
    followLogForRates();
    score_.setScoring(doc_ ? &doc_->rules : nullptr, doc_ ? &doc_->header : nullptr);
    if (!doc_)
        return;
    doc_->setEventSink(this);
    // A change the views hear about from elsewhere (a log opened or closed, an
    // edit) may have replaced the worked-callsign table; the frame's own refreshes
    // after a QSO only add to it, which the index notices by itself.
    docObserver_ = doc_->addObserver([this](int) {
        // Set only around refreshViews, so the frame's own refreshes skip the rebuild.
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
    // With a keyer the console asks canKey() each time; without one it is told there is no keyer.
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
    // Requires a document: doc_ is used without a check.
    doc_->updateAllViews();
    ownViewUpdate_ = false;
}

void CMainFrame::writeSystemLog(const std::string& text)
{
    systemLog_.write(text, static_cast<std::time_t>(host_.now()));
}

void CMainFrame::sendToNetwork(const std::string& line)
{
    // Lines are dropped when there is no link or it is not connected.
    if (net_ && net_->isConnected())
        net_->send(line);
}

// ---- events --------------------------------------------------------------------

void CMainFrame::post(Event event) { queue_.post(std::move(event)); }

void CMainFrame::send(const Event& event) { dispatch(event); }

void CMainFrame::dispatch(const Event& event)
{
    std::visit([this](const auto& e) { handle(e); }, event);
}

std::size_t CMainFrame::processEvents(std::size_t limit)
{
    std::size_t handled = 0;
    // Handles at most limit events per call so a flood cannot hold the GUI thread; changed() fires
    // once, and only if something was handled.
    while (handled < limit) {
        auto e = queue_.tryPop();
        if (!e)
            break;
        dispatch(*e);
        ++handled;
    }
    if (handled > 0)
        changed();
    return handled;
}

void CMainFrame::handle(const GuiTask& e)
{
    if (e.run)
        e.run();
}

// ---- small handlers ------------------------------------------------------------

void CMainFrame::handle(const RefreshScore&)
{
    if (doc_)
        score_.refresh(doc_->tally);
}

void CMainFrame::handle(const RefreshMultipliers&) { refreshMultipliers(); }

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

void CMainFrame::handle(const MultiplierSelected& e)
{
    if (!doc_)
        return;
    const Tally& tally = doc_->tally;
    const MultiplierEntry* entry = tally.multipliers.findEntry(e.code);
    if (!entry)
        return;
    multi_.status = multi_.notWorkedBandsText(tally);
    std::string members;
    for (int b = 0; b < kBandCount; ++b) {
        const std::size_t i = static_cast<std::size_t>(b);
        // Skips the console's own band, disabled bands and bands where this multiplier is not
        // wanted.
        if (b == console_.band() || !tally.bandEnabled[i] || !entry->wanted[i])
            continue;
        // With a network link, the members on each band are listed; without one, just the band
        // names, one per line.
        members += net_ ? text::fromCp932(net_->membersOnBand(b)) : bandText(b) + "\n";
    }
    if (!members.empty())
        popup_.open("QSY要求 " + text::fromCp932(entry->code), members, 60);
    changed();
}

void CMainFrame::handle(const FrequencyFromRig& e) { frequencyText_ = hanto::frequencyText(e.hz); }

void CMainFrame::handle(const MarkOnBandMap& e)
{
    if (rig_) {
        // Without a frequency from the rig nothing was added, and there is
        // nothing to tell the other stations.
        std::string entry = bandMap_.addEntry(rig_->reading(), e.call, e.number);
        if (!entry.empty())
            sendToNetwork("M: " + std::to_string(console_.band()) + "\t" + entry);
    }
    console_.setFieldText(ConsoleField::Callsign, "");
    console_.setFieldText(ConsoleField::ReceivedNumber, "");
    console_.setFocus(ConsoleField::Callsign);
}

void CMainFrame::handle(const PttChanged& e)
{
    // The voice memories switch the keyer's PTT line here; the CW keyer has
    // switched its own.
    if (e.origin == Origin::Voice && keyer_)
        keyer_->setPtt(e.on);
    // The rig's PTT follows unless rigPttNoCw_ is set and the console is in CW.
    if (rig_ && !(rigPttNoCw_ && console_.mode() == kModeCw))
        rig_->setPtt(e.on);
}

void CMainFrame::handle(const NetChat& e)
{
    const std::string shown = text::fromCp932(e.text);
    console_.showStatus(shown, ConsoleWindow::kTimed);
    if (e.urgent)
        popup_.open("緊急メッセージ", shown, 10);
    changed();
}

void CMainFrame::handle(const StatusText& e)
{
    status_.pane0 = e.text;
    changed();
}

void CMainFrame::handle(const KeyerProgress&) { console_.relayTick(); }

void CMainFrame::handle(const RigKeyerSpeed& e)
{
    if (rig_)
        rig_->setKeyerSpeed(e.wpm);
}

void CMainFrame::handle(const CwSpeedStep& e)
{
    if (!keyer_)
        return;
    const int current = keyer_->speed();
    int next = current + e.delta;
    // A step outside 5..50 keeps the current speed, though the keyer is still set and the board
    // redrawn.
    if (next < 5 || next > 50)
        next = current;
    keyer_->setSpeed(next);
    keying_.changed();
}

void CMainFrame::handle(const HelpWanted& e)
{
    host_.openHelp((paths_.programFolder() / helpPageOf(e.window)).string());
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

void CMainFrame::stopCw()
{
    // The console's copy of a pending text is emptied by every keyer event;
    // the text itself travels in the event.
    console_.takePendingText();
    if (rig_) {
        rig_->setPtt(false);
        rig_->clearKeyerText();
    }
    if (keyer_)
        keyer_->stop();
}

void CMainFrame::handle(const StopCw&) { stopCw(); }

void CMainFrame::handle(const SendCw& e)
{
    // An empty text means stop.
    if (e.text.empty()) {
        stopCw();
        return;
    }
    console_.takePendingText();
    // The rig's PTT goes up before the text is handed over, and only when the keyer drives PTT and
    // rigPttNoCw_ is off.
    if (rig_ && keyer_ && keyer_->drivesPtt() && !rigPttNoCw_)
        rig_->setPtt(true);
    keying_.send(e.text, e.beacon);
}

void CMainFrame::handle(const SendCwCharacter& e)
{
    console_.takePendingText();
    if (rig_ && keyer_ && keyer_->drivesPtt() && !rigPttNoCw_)
        rig_->setPtt(true);
    keying_.sendCharacter(e.c);
}

void CMainFrame::handle(const BeaconEnded&)
{
    console_.takePendingText();
    if (rig_)
        rig_->clearKeyerText();
}

void CMainFrame::handle(const BeaconRepeated&)
{
    console_.takePendingText();
    // The repeat resends the board's whole field text to the rig.
    if (rig_)
        rig_->sendKeyerText(keying_.text());
}

void CMainFrame::handle(const ConsoleCommand& e)
{
    std::string command = e.text;
    // One leading comma is removed. ",WC7" on band 3 sends "WC: 3,7"; the clear form needs an
    // uppercase C.
    if (!command.empty() && command.front() == ',')
        command.erase(0, 1);
    if (command.empty())
        return;
    const char first = command.front();
    if (first == 'W' || first == 'w') {
        const bool clear = command.size() > 1 && command[1] == 'C';
        std::string rest = command.substr(clear ? 2 : 1);
        sendToNetwork((clear ? "WC: " : "W: ") + std::to_string(console_.band()) + "," + rest);
        return;
    }
    if (command == "PTT") {
        // Toggles the state left by the last keyPtt.
        keyPtt(!pttState_);
        return;
    }
    if (command == "PTT0" || command == "PTT1") {
        keyPtt(command == "PTT1");
        return;
    }
    // Any other command goes to the rig.
    if (rig_)
        rig_->consoleCommand(command);
}

std::string CMainFrame::idlePrompt() const
{
    // Empty until a log is loaded and attached; otherwise QSO and multiplier counts such as
    // "(12局5マルチ)".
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
    // With no document, the saved message shows zeros.
    std::snprintf(buf, sizeof buf, kSavedFormat, doc_ ? static_cast<int>(doc_->count()) : 0,
                  doc_ ? doc_->tally.stats.multipliers[kSumSlot] : 0,
                  static_cast<long long>(doc_ ? doc_->totalScore() : 0));
    status_.pane0 = buf;
}

} // namespace hanto
