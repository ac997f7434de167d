// The QSO pipeline and the console-side handlers of the main frame: from a
// committed QSO to the saved file, the lookups run while a callsign is typed,
// the contest start-up and the settings groups.
#include "app/MainFrame.h"

#include "platform/FrequencyText.h"
#include "platform/JapanTime.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "console/OperatorList.h"
#include "contest/ContestDefinition.h"
#include "contest/MultiplierTable.h"
#include "contest/Scoring.h"
#include "keyer/Keyer.h"
#include "document/CHantoDoc.h"
#include "log/CQso.h"
#include "log/RecordCheck.h"
#include "contest/DupeCheck.h"
#include "net/NetworkLink.h"
#include "rig/RigLink.h"
#include "text/Cp932.h"

#include <cstdlib>
#include <ctime>

namespace hanto {

std::unique_ptr<CQso> CMainFrame::qsoFromConsole(bool& dupe)
{
    const ConsoleWindow& c = console_;
    dupe = c.dupe();
    auto q = std::make_unique<CQso>();
    q->callsign = c.callsign();
    q->sentRst = std::atoi(c.sentRst().c_str());
    q->sentNumber = c.sentNumberForLog();
    q->receivedRst = std::atoi(c.receivedRst().c_str());
    q->receivedNumber = c.receivedNumber();
    q->operatorName = c.operatorName();
    q->memo = dupe ? std::string(kDupeMarker) + c.memo() : c.memo();
    q->band = c.band();
    q->mode = c.mode();
    q->power = c.power();
    q->txNumber = c.txNumber();
    return q;
}

void CMainFrame::handle(const QsoCommitted&)
{
    if (!doc_)
        return;
    // A band change may still be on its way from the key-up or the rig; the
    // verdict is taken for the band the QSO is logged on.
    recheckCallsign();
    bool dupe = false;
    std::unique_ptr<CQso> q = qsoFromConsole(dupe);
    q->time = japanTime(host_.now());
    scoreQso(doc_->rules, doc_->tally, *q, dupe);
    // Only a record that every station accepts is logged and sent; the
    // console keeps what was typed.
    if (const std::string problem = recordProblem(*q); !problem.empty()) {
        console_.showStatus(problem, ConsoleWindow::kSimple);
        changed();
        return;
    }
    console_.clearAfterLogging();
    if (findExistingQso(doc_->tally, *q)) {
        host_.messageBox(kExistingQso, Buttons::Ok, Icon::Warning);
        changed();
        return;
    }
    const std::size_t stationsBefore = doc_->tally.callsigns.size();
    CQso& added = doc_->appendQso(std::move(q));
    noteNewStation(stationsBefore, added);
    // On disk before anyone sees it.
    const bool saved = doc_->commit();
    score_.refresh(doc_->tally);
    refreshViews();
    if (saved)
        showSaved();
    refreshMultipliers();
    const std::string line = added.toLine();
    sendToNetwork("Q: " + line);
    writeSystemLog("Q: " + line);
    console_.setNextSerial(static_cast<int>(doc_->count()) + 1);
    if (onSelectLastRow)
        onSelectLastRow();
    console_.setDupe(false);
    changed();
}

// A QSO with a new station grew the worked-callsign table by one entry: the
// lookup copy takes it aside instead of being rebuilt.
void CMainFrame::noteNewStation(std::size_t stationsBefore, const CQso& added)
{
    const CallsignTable& table = doc_->tally.callsigns;
    if (table.size() != stationsBefore + 1)
        return;
    if (const CallsignEntry* entry = table.findByBaseCall(added.baseCall()))
        callsignIndex_.noteAdded(table, *entry);
}

void CMainFrame::handle(const CallChanged& e)
{
    // Typing stops the keyer, but not while the callsign itself is going out
    // character by character as it is typed, nor while the CQ repeat is to go on.
    if (!e.keepSending && !console_.typeAheadArmed() && keyer_ && keyer_->isSending()) {
        if (rig_)
            rig_->clearKeyerText();
        keyer_->stop();
    }
    // A callsign changed again since this was posted: a later event brings
    // the text that stands now.
    if (!doc_ || e.call.size() < 2 || e.call != console_.callsign())
        return;
    refreshPartial(doc_->tally, callsignIndex_, e.call, partial_, superCheck_);
    recheckCallsign();
    changed();
}

void CMainFrame::handle(const RecallNumber& e)
{
    if (!doc_ || e.call.size() < 2 || e.call != console_.callsign())
        return;
    const CQso* previous = lookupPrevious(doc_->tally, callsignIndex_, e.call);
    if (previous && console_.receivedNumber().empty() && !previous->receivedNumber.empty())
        console_.setFieldText(ConsoleField::ReceivedNumber, previous->receivedNumber);
}

void CMainFrame::recheckCallsign()
{
    const std::string call = console_.callsign();
    if (!doc_ || call.size() < 2)
        return;
    const std::string dupe =
        checkCallsign(doc_->tally, callsignIndex_, call, console_.band(), checkCall_);
    if (!dupe.empty())
        console_.showStatus(text::fromCp932(dupe), ConsoleWindow::kSimple);
    else if (console_.dupe())
        console_.restoreStatus();
    console_.setDupe(!dupe.empty());
}

void CMainFrame::handle(const NumberChanged& e)
{
    // A number changed again since this was posted: a later event (or none,
    // for an emptied field) says what stands now.
    if (!doc_ || e.number != console_.receivedNumber())
        return;
    const std::string& number = e.number;
    const Tally& tally = doc_->tally;
    multi_.numberChanged(number, this);
    const MultiplierEntry* matched = nullptr;
    const bool valid =
        tally.multipliers.isValidReceivedNumber(number, console_.sendTemplate(), &matched);
    console_.setNumberValid(valid);
    if (matched) {
        checkMultiplier(tally, matched->code, checkMulti_);
        listMultiplierQsos(tally, matched->code, partial_);
    }
    changed();
}

void CMainFrame::handle(const FillConsoleField& e)
{
    const ConsoleField field = fieldOfControl(e.field);
    if (field == ConsoleField::None)
        return;
    console_.setFieldText(field, e.text);
    // A number that is a known multiplier plus more (a power letter): the extra
    // character is selected so the operator can type over it.
    if (field == ConsoleField::ReceivedNumber && doc_ && !e.text.empty()) {
        const auto& table = doc_->tally.multipliers;
        const MultiplierEntry* entry = table.findEntry(multiplierOf(e.text));
        if (!entry)
            entry = table.findEntry(leadingDigits(e.text));
        if (entry && entry->code < e.text) {
            const std::size_t end = console_.receivedNumber().size();
            console_.select(ConsoleField::ReceivedNumber, end - 1, end);
        }
    }
    changed();
}

// An edit made here goes to the other stations and the system log; one that
// came from the network is theirs already and goes nowhere.
void CMainFrame::handle(const QsoLocked& e)
{
    if (e.origin != Origin::Network)
        sendToNetwork("L: " + e.record);
}

void CMainFrame::handle(const LogEdited& e)
{
    if (e.origin == Origin::Network)
        return;
    sendToNetwork("B: " + e.before);
    sendToNetwork("A: " + e.after);
    writeSystemLog("B: " + e.before);
    writeSystemLog("A: " + e.after);
}

void CMainFrame::handle(const QsoDeleted& e)
{
    if (e.origin == Origin::Network)
        return;
    sendToNetwork("D: " + e.record);
    writeSystemLog("D: " + e.record);
}

// ---- contest start-up and settings ----------------------------------------------

void CMainFrame::rebuildSentNumber()
{
    std::string tpl = readText(settings_, keys::SendTemplate, doc_ ? doc_->profile.sendTemplate : "");
    std::string prov = readText(settings_, keys::PrefectureCode, doc_ ? doc_->profile.prov : "");
    std::string city = readText(settings_, keys::CityCode, doc_ ? doc_->profile.city : "");
    if (doc_) {
        doc_->profile.sendTemplate = tpl;
        doc_->rules.setSendTemplate(tpl);
        doc_->profile.prov = prov;
        doc_->profile.city = city;
    }
    console_.setSendTemplate(tpl, makeSentNumber(tpl, prov, city));
}

// The part of the start-up that a contest change repeats.
void CMainFrame::contestSettings()
{
    logLoaded_ = true;
    if (!doc_)
        return;
    const Profile& p = doc_->profile;
    console_.setBandEnabled(doc_->tally.bandEnabled);
    console_.setRules(doc_->rules);
    console_.setContest(p.callsign, p.sendTemplate, makeSentNumber(p.sendTemplate, p.prov, p.city),
                        p.contestName);
    console_.restoreStatus();
    score_.refresh(doc_->tally);
    partial_.clear();
    superCheck_.clear();
    checkCall_.clear(doc_->tally);
    checkMulti_.clear(doc_->tally);
    refreshMultipliers();
    callsignIndex_.invalidate();
    // Built now, with the tables, so the first key typed finds it ready.
    callsignIndex_.sync(doc_->tally.callsigns);
}

void CMainFrame::handle(const ContestReady& e)
{
    contestSettings();
    if (e.settingsOnly || !doc_) {
        changed();
        return;
    }
    const std::string last = readText(settings_, keys::LastLog);
    // A log named on the command line is already open: the last one is not offered.
    const bool asked = doc_->fileName().empty() && last.find('.') != std::string::npos;
    if (asked && host_.messageBox("直前のログファイルを読み込みます", Buttons::YesNo,
                                  Icon::Question) == Answer::Yes) {
        status_.pane0 = "ファイル読み込み中...";
        changed();
        doc_->load(last, LoadMode::Open);
        callsignIndex_.invalidate();
        contestSettings();
        doc_->updateAllViews();
        status_.pane0 = idlePrompt();
    }
    // The question took the keyboard; it goes back where the operator logs.
    if (asked && windows_[kWindowConsole].visible)
        post(FocusWindow{Window::Console, Control::Callsign});
    if (readFlag(settings_, keys::NetworkAutoConnect))
        connectNetwork();
    console_.setOperators(loadOperatorList(paths_.dat() / "zlog.op"));
    console_.setNextSerial(static_cast<int>(doc_->count()) + 1);
    changed();
}

void CMainFrame::handle(const SettingsSheetClosed&)
{
    if (!logLoaded_)
        return;
    settingsOpen_ = false;
    changed();
}

void CMainFrame::handle(const SettingsApplied& e)
{
    if (!logLoaded_)
        return;
    switch (e.page) {
    case SettingsSheetPage::Profile:
    case SettingsSheetPage::Display:
        // The profile is read again with the contest data it names.
        if (doc_) {
            doc_->loadProfile();
            callsignIndex_.invalidate();
            contestSettings();
        }
        reread(SettingsGroup::StationAndBandMap);
        break;
    case SettingsSheetPage::Messages: reread(SettingsGroup::MessagesAndCw); break;
    case SettingsSheetPage::Interface:
        reread(SettingsGroup::Keyer);
        reread(SettingsGroup::RigAndConsoleKeys);
        break;
    case SettingsSheetPage::Other: reread(SettingsGroup::RigAndConsoleKeys); break;
    case SettingsSheetPage::Category: reread(SettingsGroup::TransmitterAndContest); break;
    }
    changed();
}

void CMainFrame::handle(const MemoriesFollowMode&)
{
    if (!logLoaded_)
        return;
    reread(SettingsGroup::MessagesAndCw);
    changed();
}

void CMainFrame::reread(SettingsGroup group)
{
    switch (group) {
    case SettingsGroup::StationAndBandMap:
        bandMap_.setStayMinutes(readInt(settings_, keys::BandMapStay));
        currentBandOnly_ = readFlag(settings_, keys::BandMapCurrentBandOnly);
        console_.setMapEnabled(readFlag(settings_, keys::ConsoleMap));
        {
            std::string call = readText(settings_, keys::Callsign);
            if (doc_)
                doc_->profile.callsign = call;
            console_.setMyCallsign(call);
        }
        rebuildSentNumber();
        break;
    case SettingsGroup::MessagesAndCw: {
        console_.reloadMemories();
        if (keyer_)
            keyer_->setSpeed(readInt(settings_, keys::CwWpm));
        memoryBar_.layout(clientWidth);
        memoryBar_.readCaptions(settings_, console_.mode(), console_.runModeCq());
        if (keyer_) {
            keyer_->setPaddleReverse(readFlag(settings_, keys::CwPaddleReverse));
            int priority = readInt(settings_, keys::CwPriority);
            if (!keys::CwPriority.accepts(priority) || console_.mode() != kModeCw)
                priority = 0;
            keyer_->setPriority(priority);
        }
        break;
    }
    case SettingsGroup::RigAndConsoleKeys:
        rigPttNoCw_ = readFlag(settings_, keys::RigPttNoCw);
        console_.setKeyMode(readInt(settings_, keys::ConsoleKeyMode));
        if (rig_)
            rig_->reloadSettings();
        break;
    case SettingsGroup::Keyer:
        if (keyer_)
            keyer_->reloadSettings();
        break;
    case SettingsGroup::TransmitterAndContest:
        console_.setTxNumber(readInt(settings_, keys::TxNumber));
        rebuildSentNumber();
        {
            std::string name = readText(settings_, keys::ContestName);
            if (doc_) {
                doc_->profile.contestName = name;
                doc_->header.contestName = name;
                doc_->profile.datFile = readText(settings_, keys::MultiplierFile, doc_->profile.datFile);
                doc_->reloadContestRules();
                console_.setRules(doc_->rules);
            }
            console_.setContestName(name);
        }
        break;
    }
}

void CMainFrame::handle(const BandFromRig& e)
{
    if (e.band < 0 || e.band > 16)
        return;
    frequencyText_ = hanto::frequencyText(e.hz);
    console_.setBand(e.band);
    bandChanged(e.band);
}

void CMainFrame::handle(const BandFromConsole& e)
{
    if (e.band < 0 || e.band > 16)
        return;
    if (rig_)
        rig_->setBand(e.band);
    bandChanged(e.band);
}

void CMainFrame::bandChanged(int band)
{
    const int selected = multi_.selectedRow;
    const int top = multi_.topRow;
    refreshMultipliers();
    multi_.selectedRow = selected < static_cast<int>(multi_.rows.size()) ? selected : -1;
    multi_.topRow = top;
    // The dupe verdict belongs to the band: a callsign typed on one band and
    // logged on another must be judged on the band it is logged on.
    recheckCallsign();
    checkCall_.selectBand(band);
    checkMulti_.selectBand(band);
    changed();
}

void CMainFrame::handle(const ModeFromRig& e)
{
    console_.setMode(e.mode);
    recheckCallsign();
    changed();
}

void CMainFrame::handle(const ModeFromConsole& e)
{
    if (rig_)
        rig_->setMode(console_.band(), e.mode);
    recheckCallsign();
    changed();
}

} // namespace hanto
