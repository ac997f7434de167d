/*
 * Holds the console's entry state: edit fields with their selections, focus, band, mode, power,
 * run mode, status bar panes and title. Edits and clicks become posts to the frame and calls to
 * the host's timers. Each change the view must show ends in changed(), which calls onChanged if it
 * is set. create reads the stored start state and starts the title timer. close stops timers and
 * writes the state back, and rememberState writes band, mode, power and operator as they change.
 * Text entering a field passes through filtered and then fieldChanged, which strips blanks from
 * the callsign and number and posts their new values.
 */
#include "console/ConsoleWindow.h"

#include "platform/AssistantWindows.h"
#include "platform/JapanTime.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "console/BandTips.h"
#include "console/ReportCheck.h"
#include "console/RigCommandText.h"
#include "keyer/VoicePlayer.h"
#include "text/Cp932.h"
#include "text/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace hanto {
namespace {

constexpr int kModeFm = 2;
constexpr int kDefaultPower = 2;   // M: a first start, or a stored value out of range

std::string withoutBlanks(std::string text)
{
    // std::erase removes every space, not only those at the ends.
    std::erase(text, ' ');
    return text;
}

std::string digitsOnly(std::string text)
{
    // Any byte outside '0'..'9' is dropped, e.g. "5a9 9" becomes "599".
    std::erase_if(text, [](char c) { return c < '0' || c > '9'; });
    return text;
}

bool startsWithComma(const std::string& s) { return !s.empty() && s.front() == ','; }

} // namespace

ConsoleField fieldOfControl(Control control)
{
    // Controls that are not console edit fields map to None, and so does any value the switch does
    // not name.
    switch (control) {
    case Control::Callsign: return ConsoleField::Callsign;
    case Control::ReceivedNumber: return ConsoleField::ReceivedNumber;
    case Control::Operator: return ConsoleField::Operator;
    case Control::SentRst: return ConsoleField::SentRst;
    case Control::ReceivedRst: return ConsoleField::ReceivedRst;
    case Control::Memo: return ConsoleField::Memo;
    case Control::None:
    case Control::KeyingInput:
    case Control::NetworkInput:
    case Control::BandMapList: return ConsoleField::None;
    }
    return ConsoleField::None;
}

ConsoleWindow::ConsoleWindow(Host& host, Settings& settings, EventSink& frame,
                             std::filesystem::path wavFolder)
    : host_(host), settings_(settings), frame_(frame), wavFolder_(std::move(wavFolder))
{
    // Before create every band and mode is enabled and both reports match the initial mode.
    bandEnabled_.fill(true);
    modeEnabled_.fill(true);
    sentRst_.text = receivedRst_.text = defaultReport(mode_);
}

ConsoleWindow::~ConsoleWindow()
{
    // close runs only after create, so the state is written at most once per create.
    if (created_)
        close();
}

// ---- lifecycle -------------------------------------------------------------

void ConsoleWindow::create()
{
    int band = 1, mode = 0, power = kDefaultPower;
    std::string def = readText(settings_, keys::ConsoleStartBandMode);
    // sscanf leaves unmatched variables at their defaults, e.g. "5,1" keeps power at
    // kDefaultPower, and an empty setting keeps all three.
    std::sscanf(def.c_str(), "%d,%d,%d", &band, &mode, &power);
    // A stored band that is not a real band falls back to 1, and a mode out of range falls back to
    // 0.
    band_ = isRealBand(band) ? band : 1;
    mode_ = mode >= 0 && mode < kModeCount ? mode : 0;
    // The power letter comes back as the operator left it (Shift+P), like the
    // band and the mode.
    power_ = power >= 0 && power < kPowerCount ? power : kDefaultPower;
    operator_.text = readText(settings_, keys::ConsoleOperator);
    // The caret starts at the end of the restored operator name.
    operator_.selStart = operator_.selEnd = operator_.text.size();
    keyMode_ = readInt(settings_, keys::ConsoleKeyMode);
    mapEnabled_ = readFlag(settings_, keys::ConsoleMap);
    txNumber_ = readInt(settings_, keys::TxNumber);
    sentRst_.text = receivedRst_.text = defaultReport(mode_);
    bandEnabled_.fill(true);
    modeEnabled_.fill(true);
    host_.startTimer(kTitleTimer, kTitlePeriodMs, this);
    restoreStatus();
    // created_ is still false here, so applyBand's rememberState does not write back the values
    // just read.
    applyBand(band_);
    memories_.load(settings_);
    created_ = true;
    // Forcing the rebuild gives a title at once rather than at the first timer tick.
    refreshTitle(true);
}

void ConsoleWindow::close()
{
    if (!created_)
        return;
    // created_ is cleared first, so a second close or the destructor does nothing.
    created_ = false;
    host_.stopTimer(kTitleTimer, this);
    host_.stopTimer(kStatusTimer, this);
    stopRepeat();
    // The batch lives to the end of close and spans writeState's writes and the two below.
    Settings::Batch batch(settings_);
    writeState();
    write(settings_, keys::ConsoleKeyMode, keyMode_);
    write(settings_, keys::ConsoleMap, mapEnabled_);
}

// Band, mode and operator are written when they change and with every QSO,
// not only at a clean exit: a start after a crash finds them as they were.
void ConsoleWindow::rememberState()
{
    if (created_)
        writeState();
}

void ConsoleWindow::writeState()
{
    // 48 bytes hold three ints with two commas.
    char def[48];
    std::snprintf(def, sizeof def, "%d,%d,%d", band_, mode_, power_);
    Settings::Batch batch(settings_);
    write(settings_, keys::ConsoleStartBandMode, def);
    write(settings_, keys::ConsoleOperator, operator_.text);
}

void ConsoleWindow::changed()
{
    if (onChanged)
        onChanged();
}

// ---- fields ----------------------------------------------------------------

EditField& ConsoleWindow::fieldRef(ConsoleField f)
{
    switch (f) {
    case ConsoleField::ReceivedRst: return receivedRst_;
    case ConsoleField::ReceivedNumber: return number_;
    case ConsoleField::Operator: return operator_;
    case ConsoleField::Memo: return memo_;
    case ConsoleField::SentRst: return sentRst_;
    // Callsign and None both land here, so a focus of None still has a field behind it.
    default: return callsign_;
    }
}

const EditField& ConsoleWindow::field(ConsoleField f) const
{
    // fieldRef only returns a reference and changes nothing, so the cast does not alter the
    // object.
    return const_cast<ConsoleWindow*>(this)->fieldRef(f);
}

bool ConsoleWindow::isEntryField(ConsoleField f) const
{
    return f == ConsoleField::Callsign || f == ConsoleField::ReceivedNumber ||
           f == ConsoleField::Memo;
}

bool ConsoleWindow::inOperatorOrMemo() const
{
    return focus_ == ConsoleField::Operator || focus_ == ConsoleField::Memo;
}

// Console commands (",..."), rig commands ("...;") and texts that are on their
// way to a typed rig command may be longer than a callsign.
static bool mayBeCommand(std::string_view call)
{
    return call.starts_with(',') || call.ends_with(';') || isTypedRigCommand(call);
}

// What each edit control lets in: upper case for the callsign and number, digits
// for the reports, a length limit for the callsign, the reports and the memo. A
// callsign is at most what the record holds (a pasted page would otherwise be
// looked up on every key); a console command after "," may be longer.
std::string ConsoleWindow::filtered(ConsoleField f, std::string text) const
{
    switch (f) {
    case ConsoleField::Callsign: {
        std::string call = text::upperAscii(text);
        return text::cutToBytes(call, mayBeCommand(call) ? kCommandLimit : kCallsignLimit);
    }
    case ConsoleField::ReceivedNumber: return text::upperAscii(text);
    case ConsoleField::SentRst:
    // Digits are filtered before the cut, so letters do not use up the length limit.
    case ConsoleField::ReceivedRst: return digitsOnly(std::move(text)).substr(0, kRstLimit);
    case ConsoleField::Memo: return text::cutToBytes(text, kMemoLimit);
    default: return text;
    }
}

void ConsoleWindow::setText(ConsoleField f, std::string text)
{
    EditField& e = fieldRef(f);
    e.text = filtered(f, std::move(text));
    // setText does not call changed(). setFieldText and the other callers do that themselves.
    e.selStart = e.selEnd = e.text.size();
    fieldChanged(f);
}

void ConsoleWindow::setFieldText(ConsoleField f, std::string text)
{
    // None has no field of its own; fieldRef would hand back the callsign.
    if (f == ConsoleField::None)
        return;
    setText(f, std::move(text));
    changed();
}

void ConsoleWindow::select(ConsoleField f, std::size_t start, std::size_t end)
{
    EditField& e = fieldRef(f);
    // The end is clamped first and the start may not pass it. E.g. with text "JA1", select(5, 2)
    // gives selStart and selEnd 2.
    e.selEnd = std::min(end, e.text.size());
    e.selStart = std::min(start, e.selEnd);
    changed();
}

void ConsoleWindow::insertText(std::string_view text)
{
    if (focus_ == ConsoleField::None || text.empty())
        return;
    EditField& e = fieldRef(focus_);
    std::size_t start = std::min(e.selStart, e.text.size());
    // A selStart beyond selEnd counts as an empty selection at selStart.
    std::size_t end = std::min(std::max(e.selEnd, start), e.text.size());
    std::string next = e.text.substr(0, start) + std::string(text) + e.text.substr(end);
    std::string kept = filtered(focus_, next);
    // The caret goes behind what was inserted, as far as the filter kept it.
    std::size_t caret = std::min(start + filtered(focus_, std::string(text)).size(), kept.size());
    e.text = std::move(kept);
    e.selStart = e.selEnd = caret;
    fieldChanged(focus_);
    changed();
}

void ConsoleWindow::setFocus(ConsoleField f)
{
    focus_ = f;
    if (f != ConsoleField::None) {
        EditField& e = fieldRef(f);
        // The newly focused field gets its caret at the end.
        e.selStart = e.selEnd = e.text.size();
    }
    changed();
}

void ConsoleWindow::fieldChanged(ConsoleField f)
{
    if (f == ConsoleField::Callsign)
        callsignChanged();
    else if (f == ConsoleField::ReceivedNumber)
        numberChanged();
}

void ConsoleWindow::callsignChanged()
{
    std::string compact = withoutBlanks(callsign_.text);
    if (compact.size() != callsign_.text.size()) {
        callsign_.text = std::move(compact);
        // Removing blanks shortens the text, so the selection is clamped to stay inside it.
        callsign_.selStart = std::min(callsign_.selStart, callsign_.text.size());
        callsign_.selEnd = std::min(callsign_.selEnd, callsign_.text.size());
    }
    // A timed message keeps the bar until its timer ends; otherwise any edit brings the panes
    // back.
    if (!statusTimerRunning_)
        restoreStatus();
    const std::string& call = callsign_.text;
    // Empty text and ",command" text are never posted as a callsign. They mark it invalid and
    // leave the repeat alone.
    if (call.empty() || startsWithComma(call)) {
        callsignValid_ = false;
        return;
    }
    // During a repeat started with continueWhileTyping, the post tells the frame to keep the
    // repeat and it is not stopped. Any other callsign edit stops the CQ repeat.
    const bool keepRepeat = repeating_ && continueWhileTyping_;
    frame_.post(CallChanged{call, keepRepeat});
    // The callsign is valid only when every character is in kCallsignCharacters.
    callsignValid_ = call.find_first_not_of(kCallsignCharacters) == std::string::npos;
    if (!keepRepeat)
        stopRepeat();
}

void ConsoleWindow::numberChanged()
{
    std::string compact = withoutBlanks(number_.text);
    if (compact.size() != number_.text.size()) {
        number_.text = std::move(compact);
        number_.selStart = std::min(number_.selStart, number_.text.size());
        number_.selEnd = std::min(number_.selEnd, number_.text.size());
    }
    if (!statusTimerRunning_)
        restoreStatus();
    if (number_.text.empty() || startsWithComma(number_.text)) {
        numberValid_ = false;
        return;
    }
    frame_.post(NumberChanged{number_.text});
}

void ConsoleWindow::selectOperator(int index)
{
    // Indexes outside the operator list are ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= operators_.size())
        return;
    const OperatorInfo& op = operators_[static_cast<std::size_t>(index)];
    operator_.text = op.name;
    operator_.selStart = operator_.selEnd = op.name.size();
    // The power letter follows the chosen operator's power on the current band.
    power_ = op.powerOnBand(band_);
    restoreStatus();
    changed();
}

void ConsoleWindow::setOperators(std::vector<OperatorInfo> operators)
{
    operators_ = std::move(operators);
    changed();
}

void ConsoleWindow::setDupe(bool dupe)
{
    dupe_ = dupe;
    changed();
}

void ConsoleWindow::clearAfterLogging()
{
    for (ConsoleField f : {ConsoleField::Callsign, ConsoleField::ReceivedNumber, ConsoleField::Memo})
        setText(f, "");
    sentRst_.text = receivedRst_.text = defaultReport(mode_);
    dupe_ = false;
    changed();
}

// ---- contest values --------------------------------------------------------

bool ConsoleWindow::powerContest() const { return rules_.sendsPowerLetter(); }

std::string ConsoleWindow::sentNumberForLog() const
{
    if (!powerContest())
        return sentNumber_;
    // In a power contest the logged number carries the power letter, e.g. a number followed by the
    // letter for power_.
    return sentNumber_ + kPowerLetters[static_cast<std::size_t>(power_)];
}

void ConsoleWindow::setContest(std::string myCallsign, std::string sendTemplate,
                               std::string sentNumber, std::string contestName)
{
    myCallsign_ = std::move(myCallsign);
    rules_.setSendTemplate(std::move(sendTemplate));
    sentNumber_ = std::move(sentNumber);
    contestName_ = std::move(contestName);
    refreshTitle(true);
    changed();
}

void ConsoleWindow::setSendTemplate(std::string tpl, std::string sentNumber)
{
    rules_.setSendTemplate(std::move(tpl));
    sentNumber_ = std::move(sentNumber);
    refreshTitle(true);
}

void ConsoleWindow::setRules(ContestRules rules)
{
    rules_ = std::move(rules);
    setModeFlagsForBand();
    refreshTitle(true);
    changed();
}

// ---- status bar and title --------------------------------------------------

std::string ConsoleWindow::bandPaneText() const
{
    // Band 15 is shown as "10G" instead of bandText plus "MHz".
    return band_ == 15 ? std::string("10G") : bandText(band_) + "MHz";
}

std::string ConsoleWindow::sentNumberPaneText(bool withPower) const
{
    std::string shown = text::fromCp932(sentNumber_);
    if (withPower)
        shown += kPowerLetters[static_cast<std::size_t>(power_)];
    return shown;
}

void ConsoleWindow::restoreStatus()
{
    status_.simple = false;
    status_.simpleText.clear();
    // The four panes are band, mode, sent number (with the power letter in power contests) and run
    // mode.
    status_.panes = {bandPaneText(), modeText(mode_), sentNumberPaneText(powerContest()),
                     runModeCq_ ? "CQ" : "S&P"};
    changed();
}

void ConsoleWindow::showStatus(const std::string& text, int code)
{
    // Empty text cancels any timed message and brings the panes back.
    if (text.empty()) {
        if (statusTimerRunning_) {
            host_.stopTimer(kStatusTimer, this);
            statusTimerRunning_ = false;
        }
        restoreStatus();
        return;
    }
    // kSimple and kTimed show one text across the bar. kTimed also starts the status timer, whose
    // tick restores the panes.
    if (code == kSimple || code == kTimed) {
        status_.simple = true;
        status_.simpleText = text;
        if (code == kTimed) {
            host_.startTimer(kStatusTimer, kStatusPeriodMs, this);
            statusTimerRunning_ = true;
        }
    } else if (code >= 0 && code <= 2) {
        if (status_.simple)
            restoreStatus();
        status_.panes[static_cast<std::size_t>(code)] = text;
    }
    changed();
}

void ConsoleWindow::clickStatusBar()
{
    if (!status_.simple)
        restoreStatus();
}

void ConsoleWindow::refreshTitle(bool force)
{
    const std::tm tm = japanCalendar(host_.now());
    char clock[40];
    std::strftime(clock, sizeof clock, "%Y/%m/%d %H:%M:%S", &tm);
    // The title timer calls this unforced, and the title is only rebuilt when the clock text
    // changes, at most once a second.
    if (!force && lastClockText_ == clock)
        return;
    lastClockText_ = clock;
    title_ = std::string(clock) + " " + text::fromCp932(contestName_) + " " +
             text::fromCp932(myCallsign_) + " " + sentNumberPaneText(powerContest());
    changed();
}

std::string ConsoleWindow::bandTips() const { return bandTipText(band_); }

void ConsoleWindow::onTimer(int timerId)
{
    switch (timerId) {
    case kTitleTimer: refreshTitle(); break;
    case kStatusTimer:
        // The status timer is stopped on its first tick, so it fires once.
        host_.stopTimer(kStatusTimer, this);
        statusTimerRunning_ = false;
        restoreStatus();
        break;
    case kRepeatTimer:
        // The repeat timer is stopped before re-sending the CQ memory (0), so each tick sends
        // once. voiceEnded starts it again after a played memory ends.
        host_.stopTimer(kRepeatTimer, this);
        if (repeating_)
            sendMemory(0, false);
        break;
    default: break;
    }
}

// ---- band, mode, power, run mode -------------------------------------------

void ConsoleWindow::setModeFlagsForBand()
{
    modeEnabled_ = rules_.modesOnBand(band_);
}

void ConsoleWindow::applyBand(int band)
{
    // The enabled modes follow the rules for the new band.
    band_ = band;
    setModeFlagsForBand();
    showStatus(bandPaneText(), 0);
    rememberState();
}

void ConsoleWindow::setBand(int band)
{
    if (!isRealBand(band))
        return;
    applyBand(band);
    restoreStatus();
}

void ConsoleWindow::applyMode(int mode)
{
    // Leaving CW drops the pending CW text and posts a stop.
    const bool leavingCw = mode_ == kModeCw && mode != kModeCw;
    mode_ = mode;
    sentRst_.text = receivedRst_.text = defaultReport(mode_);
    if (leavingCw)
        stopCw();
    rememberState();
    showStatus(modeText(mode_), 1);
    // The frame is told so the memories follow the new mode.
    frame_.post(MemoriesFollowMode{});
}

void ConsoleWindow::setMode(int mode)
{
    if (mode < 0 || mode >= kModeCount)
        return;
    // Unlike applyMode, this neither stops CW nor posts to the frame.
    mode_ = mode;
    sentRst_.text = receivedRst_.text = defaultReport(mode_);
    rememberState();
    restoreStatus();
}

void ConsoleWindow::bandStep(bool up)
{
    // With no band enabled the band stays as it is.
    for (int i = 1; i <= kBandCount; ++i) {
        // C++ % keeps the sign, so kBandCount is added back. E.g. band 0 stepping down gives (-1 %
        // N + N) % N = N - 1.
        int b = ((band_ + (up ? i : -i)) % kBandCount + kBandCount) % kBandCount;
        if (bandEnabled_[static_cast<std::size_t>(b)]) {
            // The loop tries every other band before reaching band_ itself at i = kBandCount.
            // Reaching band_ changes nothing.
            if (b == band_)
                return;
            stopCw();
            applyBand(b);
            changed();
            return;
        }
    }
}

void ConsoleWindow::modeStep(bool up)
{
    for (int i = 1; i <= kModeCount; ++i) {
        // Same wrap as bandStep, over the modes enabled for the current band.
        int m = ((mode_ + (up ? i : -i)) % kModeCount + kModeCount) % kModeCount;
        if (modeEnabled_[static_cast<std::size_t>(m)]) {
            if (m == mode_)
                return;
            applyMode(m);
            changed();
            return;
        }
    }
}

void ConsoleWindow::powerStep(bool up)
{
    // Adding kPowerCount - 1 steps down without going negative. E.g. with three powers, 0 stepping
    // down gives 2.
    power_ = (power_ + (up ? 1 : kPowerCount - 1)) % kPowerCount;
    showStatus(sentNumberPaneText(true), 2);
}

void ConsoleWindow::toggleRunMode()
{
    runModeCq_ = !runModeCq_;
    // Leaving CQ for S&P ends any CW being sent and the CQ repeat.
    if (!runModeCq_) {
        stopCw();
        stopRepeat();
    }
    frame_.post(MemoriesFollowMode{});
    restoreStatus();
}

void ConsoleWindow::stepReceivedRst(int digit, bool up)
{
    // Digit 3 is only stepped in CW.
    if (digit == 3 && mode_ != kModeCw)
        return;
    stepReportDigit(receivedRst_.text, digit, up);
    receivedRst_.selStart = receivedRst_.selEnd = receivedRst_.text.size();
    changed();
}

void ConsoleWindow::clickStatusPane(int pane, bool shift)
{
    switch (pane) {
    case 0:
        // Shift reverses the step. The band and mode panes post their value even when the step
        // left it unchanged.
        bandStep(!shift);
        frame_.post(BandFromConsole{band_});
        break;
    case 1:
        modeStep(!shift);
        frame_.post(ModeFromConsole{mode_});
        break;
    case 2: powerStep(!shift); break;
    case 3: toggleRunMode(); break;
    default: break;
    }
}

} // namespace hanto
