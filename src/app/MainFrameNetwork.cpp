// The main frame's side of the multi-operator network: lines that change the
// log, connecting and reconnecting, the keep-alive watchdog, the station status
// and the frame's timers.
#include "app/MainFrame.h"

#include "platform/LocalAddress.h"
#include "platform/JapanTime.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "contest/ContestDefinition.h"
#include "text/Words.h"
#include "document/CHantoDoc.h"
#include "log/CQso.h"
#include "contest/DupeCheck.h"
#include "net/NetworkLink.h"
#include "rig/RigLink.h"
#include "text/Cp932.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace hanto {
namespace {

constexpr int kVersion[4] = {0, 1, 0, 0};
constexpr std::string_view kLockSuffix = " [LOCK]";
constexpr const char* kStatusError = "Error(status) 原因不明エラー";

std::string withoutLock(std::string line)
{
    if (line.ends_with(kLockSuffix))
        line.resize(line.size() - kLockSuffix.size());
    return line;
}

// Removes a QSO that another station deleted; the event it raises says it came
// from the network, so it is not sent back.
void removeFromNetwork(CHantoDoc& doc, const CQso* q)
{
    const auto& list = doc.qsos();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() != q)
            continue;
        doc.deleteQso(i, Origin::Network);
        return;
    }
}

} // namespace

// ---- network lines ----------------------------------------------------------------

void CMainFrame::handle(const NetLine& e)
{
    if (!doc_)
        return;
    switch (e.kind) {
    case NetKind::Qso: applyNetworkQso(e.record); break;
    case NetKind::BeforeImage:
        netBeforeImage_ = withoutLock(e.record);
        writeSystemLog("BN: " + netBeforeImage_);
        break;
    case NetKind::AfterImage: applyNetworkAfterImage(withoutLock(e.record)); break;
    case NetKind::Lock: applyNetworkLock(e.record); break;
    case NetKind::Delete: applyNetworkDelete(e.record); break;
    case NetKind::Wanted:
    case NetKind::WantedCleared:
        applyWanted(text::splitWords(e.record), e.kind == NetKind::Wanted);
        break;
    case NetKind::Spot: applySpot(e.record); break;
    }
    changed();
}

void CMainFrame::applyNetworkQso(const std::string& line)
{
    CQso received = CQso::fromLine(line);
    // Back from the server: the team has it. The TX number stays as logged.
    received.shared = true;
    const std::size_t before = doc_->count();
    if (CQso* existing = findExistingQso(doc_->tally, received)) {
        const std::uint64_t token = doc_->takeOut(*existing);
        *existing = received;
        doc_->putBack(*existing, token);
        doc_->noteChanged(*existing);
    } else {
        const std::size_t stationsBefore = doc_->tally.callsigns.size();
        noteNewStation(stationsBefore, doc_->appendQso(std::make_unique<CQso>(received)));
        writeSystemLog("Q: " + line);
    }
    commitNetworkQsos();
    console_.setNextSerial(static_cast<int>(before) + 1);
    host_.startTimer(kDeferredSaveTimer, 1000, this);
    status_.pane0 = idlePrompt();
}

// The QSOs of one burst of lines (a download, many stations at once) go to
// disk together, right after the burst, before the frame turns to anything
// else; the views follow later, on the timer.
void CMainFrame::commitNetworkQsos()
{
    if (networkCommitPending_)
        return;
    networkCommitPending_ = true;
    post(GuiTask{[this] {
        networkCommitPending_ = false;
        if (doc_)
            doc_->commit();
    }});
}

// The record an edit line names: the station's entry, and in its list for the
// image's band a QSO with the same time, mode and points. Base calls are
// compared on both sides, so portable callsigns are found as well.
CQso* CMainFrame::findImageRecord(const CQso& image)
{
    if (!isRealBand(image.band))
        return nullptr;
    for (CallsignEntry* e : doc_->tally.callsigns.entriesWithBaseCall(image.baseCall()))
        for (CQso* q : e->qsos[static_cast<std::size_t>(image.band)])
            if (q->time == image.time && q->mode == image.mode && q->points == image.points)
                return q;
    return nullptr;
}

void CMainFrame::applyNetworkAfterImage(const std::string& line)
{
    writeSystemLog("AN: " + line);
    if (netBeforeImage_.empty())
        return;
    CQso* q = findImageRecord(CQso::fromLine(netBeforeImage_));
    if (!q)
        return;
    const std::uint64_t token = doc_->takeOut(*q);
    *q = CQso::fromLine(line);
    q->shared = true;
    doc_->putBack(*q, token);
    doc_->noteChanged(*q);
    const bool saved = doc_->commit();
    refreshViews();
    if (saved)
        showSaved();
    refreshMultipliers();
}

void CMainFrame::applyNetworkLock(const std::string& line)
{
    if (CQso* q = findImageRecord(CQso::fromLine(line))) {
        if (!q->isLocked()) {
            q->memo += std::string(kLockSuffix);
            doc_->noteChanged(*q);
            doc_->commit();
        }
        refreshViews();
    }
}

void CMainFrame::applyNetworkDelete(const std::string& line)
{
    if (CQso* q = findImageRecord(CQso::fromLine(line))) {
        removeFromNetwork(*doc_, q);
        doc_->commit();
        refreshViews();
        score_.refresh(doc_->tally);
        refreshMultipliers();
    }
}

// "W: 3,101-105": the first word is the band, a comma and a list of multipliers;
// "a-b" names the range from a to b in the table's order.
void CMainFrame::applyWanted(const std::vector<std::string>& words, bool wanted)
{
    if (words.empty())
        return;
    const std::string& spec = words[0];
    std::size_t comma = spec.find(',');
    if (comma == std::string::npos)
        return;
    const int band = std::atoi(spec.substr(0, comma).c_str());
    if (!isRealBand(band))
        return;
    const std::string list = spec.substr(comma + 1);
    auto& table = doc_->tally.multipliers;
    auto indexOf = [&table](const std::string& code) -> int {
        const MultiplierEntry* e = table.findEntry(code);
        if (!e)
            return -1;
        for (std::size_t i = 0; i < table.size(); ++i)
            if (&table[i] == e)
                return static_cast<int>(i);
        return -1;
    };
    auto mark = [&table, band, wanted](int from, int to) {
        if (from < 0 || to < 0)
            return;
        if (from > to)
            std::swap(from, to);
        for (int i = from; i <= to; ++i)
            table[static_cast<std::size_t>(i)].wanted[static_cast<std::size_t>(band)] = wanted;
    };
    static constexpr std::string_view kSeparators = ";,.- :";
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find_first_of(kSeparators, at);
        if (end == std::string::npos)
            end = list.size();
        std::string first = list.substr(at, end - at);
        at = end + 1;
        if (first.empty())
            continue;
        if (end < list.size() && list[end] == '-' && at < list.size()) {
            std::size_t end2 = list.find_first_of(kSeparators, at);
            if (end2 == std::string::npos)
                end2 = list.size();
            std::string second = list.substr(at, end2 - at);
            at = end2 + 1;
            if (!second.empty()) {
                mark(indexOf(first), indexOf(second));
                continue;
            }
        }
        int i = indexOf(first);
        mark(i, i);
    }
    refreshMultipliers();
}

// "M: 3<TAB>entry": the band, a tab and the band-map entry, all one word.
void CMainFrame::applySpot(const std::string& record)
{
    const std::vector<std::string> words = text::splitWords(record);
    if (words.size() != 1 || !currentBandOnly_ || !rig_)
        return;
    if (std::atoi(words[0].c_str()) != console_.band())
        return;
    const std::size_t tab = record.find('\t');
    if (tab == std::string::npos)
        return;
    bandMap_.addEntryLine(record.substr(tab + 1));
}

// ---- connection state ----------------------------------------------------------------

void CMainFrame::handle(const ConnectionLost&) { connectionLost(); }

void CMainFrame::handle(const LogRequested& e)
{
    if (doc_ && net_)
        startTransfer(LogTransfer{e.user, 0, 0, 0});
}

void CMainFrame::handle(const ServerHeard&) { noAnswerMark_ = false; }

void CMainFrame::connectionLost()
{
    if (!readFlag(settings_, keys::NetworkAutoConnect) || reconnectPending_)
        return;
    if (net_ && net_->isActive())
        return;
    host_.startTimer(kReconnectTimer, 1000, this);
    reconnectPending_ = true;
    changed();
}

void CMainFrame::connectNetwork()
{
    if (!net_ || net_->isActive())
        return;
    host_.stopTimer(kReconnectTimer, this);
    reconnectPending_ = false;
    net_->showStatus("サーバへ接続しています...");
    serverAddress_ = readText(settings_, keys::NetworkAddress);
    serverPort_ = readInt(settings_, keys::NetworkPort);
    if (serverPort_ >= 65536 || serverPort_ <= 0)
        serverPort_ = 1024;
    serverEnabled_ = readFlag(settings_, keys::NetworkServer);
    if (serverEnabled_ && server_ && !server_->isRunning() && !server_->start(serverPort_))
        writeSystemLog("I: server did not start");
    if (!keepAliveStarted_) {
        host_.startTimer(kKeepAliveTimer, 2000, this);
        keepAliveStarted_ = true;
    }
    localAddress_ = localIpv4Address();
    // Other stations read this time beside their own Japan-time clocks.
    const std::tm tm = japanCalendar(host_.now());
    char login[512];
    std::snprintf(login, sizeof login, "%d\t%s\t%s\t%s\t%s\t%02d:%02d\t%s %d.%d.%d.%d",
                  console_.band(), bandText(console_.band()).c_str(),
                  modeText(console_.mode()).c_str(), console_.runModeCq() ? "CQ" : "sp",
                  console_.operatorName().c_str(), tm.tm_hour, tm.tm_min, localAddress_.c_str(),
                  kVersion[0], kVersion[1], kVersion[2], kVersion[3]);
    net_->connect(serverAddress_, serverPort_, login);
    changed();
}

void CMainFrame::endNetwork()
{
    writeSystemLog("I: CMainFrame::EndNetwork");
    if (net_)
        net_->disconnect();
    if (server_ && server_->isRunning())
        server_->shutdown();
    changed();
}

void CMainFrame::disconnectCommand()
{
    if (net_)
        net_->showStatus("接続していません。");
    if (reconnectPending_) {
        host_.stopTimer(kReconnectTimer, this);
        reconnectPending_ = false;
        reconnectCountdown_ = kReconnectCountdown;
        changed();
        return;
    }
    endNetwork();
}

bool CMainFrame::connectEnabled() const { return !(net_ && net_->isActive()); }

std::string CMainFrame::connectMenuText() const
{
    return reconnectPending_ ? "すぐに接続(&C)" : "接続(&C)";
}

bool CMainFrame::disconnectEnabled() const
{
    return (net_ && net_->isActive()) || reconnectPending_;
}

std::string CMainFrame::disconnectMenuText() const
{
    return reconnectPending_ ? "接続中断(&D)" : "接断(&D)";
}

// ---- timers ----------------------------------------------------------------------------

void CMainFrame::onTimer(int timerId)
{
    switch (timerId) {
    case kStatusNowTimer:
        host_.stopTimer(kStatusNowTimer, this);
        statusChanged_ = true;
        statusTick();
        break;
    case kKeepAliveTimer:
        keepAliveTick();
        statusTick();
        break;
    case kReconnectTimer: reconnectTick(); break;
    case kDeferredSaveTimer: deferredSave(); break;
    case kTransferTimer: transferStep(); break;
    case kClockTimer:
        clockTick();
        refreshRates();
        break;
    default: break;
    }
    changed();
}

void CMainFrame::keepAliveTick()
{
    ++keepAliveTicks_;
    if (keepAliveTicks_ <= kKeepAliveLimit || !net_ || !net_->isConnected())
        return;
    keepAliveTicks_ = 0;
    if (!noAnswerMark_) {
        noAnswerMark_ = true;
        return;
    }
    // Nothing came from the server for two whole windows: the link is dead even
    // if the socket does not know it yet.
    net_->showMessage(kStatusError);
    net_->writeLog(text::toCp932(kStatusError));
    net_->send("T: " + text::toCp932(kStatusError));
    net_->disconnect();
    noAnswerMark_ = false;
    connectionLost();
}

// The station's own status line goes out once it has stayed the same for one
// tick; it carries the minute, so it goes out at least once a minute.
void CMainFrame::statusTick()
{
    // Other stations read this time beside their own Japan-time clocks.
    const std::tm tm = japanCalendar(host_.now());
    const int band = console_.band();
    const std::string where = frequencyText_.empty() ? bandText(band) : frequencyText_;
    char line[512];
    std::snprintf(line, sizeof line, "I: %d\t%s\t%s\t%s\t%s\t%02d:%02d\t%s", band, where.c_str(),
                  modeText(console_.mode()).c_str(), console_.runModeCq() ? "CQ" : "sp",
                  console_.operatorName().c_str(), tm.tm_hour, tm.tm_min, localAddress_.c_str());
    if (net_)
        net_->setPrompt(bandText(band) + " " + console_.operatorName() + " > ");
    if (line != lastStatusLine_) {
        statusChanged_ = true;
    } else if (statusChanged_ && net_ && net_->isConnected()) {
        net_->send(line);
        statusChanged_ = false;
    }
    lastStatusLine_ = line;
}

void CMainFrame::reconnectTick()
{
    if (!readFlag(settings_, keys::NetworkAutoConnect)) {
        host_.stopTimer(kReconnectTimer, this);
        reconnectCountdown_ = kReconnectCountdown;
        reconnectPending_ = false;
        return;
    }
    if (!reconnectPending_)
        return;
    if (reconnectCountdown_ != 0) {
        if (net_)
            net_->showStatus("サーバへ再接続する準備をしています...(" +
                             std::to_string(reconnectCountdown_) + ")");
        --reconnectCountdown_;
        return;
    }
    host_.stopTimer(kReconnectTimer, this);
    reconnectCountdown_ = kReconnectCountdown;
    if (net_ && !net_->isActive())
        connectNetwork();
    reconnectPending_ = false;
}

void CMainFrame::deferredSave()
{
    host_.stopTimer(kDeferredSaveTimer, this);
    if (!doc_)
        return;
    if (doc_->commit())
        showSaved();
    refreshViews();
    score_.refresh(doc_->tally);
    refreshMultipliers();
    const bool frameFocused = frameHasFocus && frameHasFocus();
    if (!frameFocused && onSelectLastRow)
        onSelectLastRow();
}

void CMainFrame::clockTick()
{
    const std::tm tm = japanCalendar(host_.now());
    char buf[40];
    std::strftime(buf, sizeof buf, status_.timeOnly ? "%H:%M:%S" : "%Y/%m/%d %H:%M:%S", &tm);
    status_.clock = buf;
}

} // namespace hanto
