// The commit key: checks what was typed, sends the right memory and hands the
// QSO to the main frame. Refusals go to the status bar, never to a dialog, and
// only the focus moves to the field at fault.
#include "console/ConsoleWindow.h"
#include "console/ReportCheck.h"

namespace hanto {
namespace {

constexpr const char* kBadCallsign = "コールサインは無効です";
constexpr const char* kBadNumber = "受信ナンバは無効です";
constexpr const char* kBadSentRst = "送信 RS(T) は無効です";
constexpr const char* kBadReceivedRst = "受信 RS(T) は無効です";

} // namespace

void ConsoleWindow::commit(bool shift)
{
    if (shift && (!callsign_.text.empty() || !number_.text.empty())) {
        logQso();
        return;
    }
    if (focus_ == ConsoleField::Callsign && commitFromCallsign())
        return;
    if (focus_ == ConsoleField::ReceivedNumber && commitFromNumber())
        return;
    commitOther();
}

// True when the step is done; false to go on with the general checks.
bool ConsoleWindow::commitFromCallsign()
{
    const std::string& call = callsign_.text;
    if (call.empty()) {
        stopRepeat();
        sendMemory(1, false);
        return false;
    }
    if (call.front() == ',' || call.back() == ';') {
        if (call.size() > 1)
            postCommand(call);
        setFieldText(ConsoleField::Callsign, "");
        return true;
    }
    if (!callsignValid_)
        return false;
    if (runModeCq_) {
        sendMemory(2, true);
        // CW moves the focus as it sends (after the callsign, with type-ahead);
        // the other modes have nothing to wait for.
        if (mode_ != kModeCw)
            setFocus(ConsoleField::ReceivedNumber);
    } else {
        sendMemory(1, false);
        setFocus(ConsoleField::ReceivedNumber);
    }
    return true;
}

bool ConsoleWindow::commitFromNumber()
{
    if (!numberValid_ && !rules_.sendTemplate().empty()) {
        sendMemory(5, false);
        showStatus(kBadNumber, kSimple);
        return true;
    }
    if (!checkReports())
        return true;
    if (!callsignValid_) {
        refuse(kBadCallsign, ConsoleField::Callsign);
        return true;
    }
    sendMemory(runModeCq_ ? 3 : 2, false);
    logQso();
    setFocus(ConsoleField::Callsign);
    callsignValid_ = numberValid_ = false;
    return true;
}

void ConsoleWindow::commitOther()
{
    if (!callsignValid_) {
        refuse(kBadCallsign, ConsoleField::Callsign);
        return;
    }
    if (!numberValid_) {
        refuse(kBadNumber, ConsoleField::ReceivedNumber);
        return;
    }
    if (!checkReports())
        return;
    logQso();
    setFocus(ConsoleField::Callsign);
    callsignValid_ = numberValid_ = false;
}

bool ConsoleWindow::checkReports()
{
    if (!isValidReport(sentRst_.text, mode_)) {
        refuse(kBadSentRst, ConsoleField::SentRst);
        return false;
    }
    if (!isValidReport(receivedRst_.text, mode_)) {
        refuse(kBadReceivedRst, ConsoleField::ReceivedRst);
        return false;
    }
    return true;
}

void ConsoleWindow::refuse(const char* message, ConsoleField focusTo)
{
    showStatus(message, kSimple);
    setFocus(focusTo);
}

void ConsoleWindow::logQso()
{
    rememberState();
    frame_.send(QsoCommitted{});
    changed();
}

} // namespace hanto
