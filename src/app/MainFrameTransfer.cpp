// Log upload and download. Records go out a slice at a time from the event
// loop, so the windows stay alive and a long log takes seconds, not minutes.
#include "app/MainFrame.h"

#include "document/CHantoDoc.h"
#include "log/CQso.h"
#include "log/QsoCodes.h"
#include "net/NetworkLink.h"

namespace hanto {

bool CMainFrame::transferEnabled() const { return net_ && net_->isConnected(); }

// Sends "Q: " and the record line of every QSO on the console's band that has
// not come back from the server (not yet shared with the team).
void CMainFrame::uploadLog()
{
    if (!doc_ || !transferEnabled())
        return;
    status_.pane0 = "サーバへログをアップロードしています。";
    startTransfer(LogTransfer{-1, console_.band(), 0, 0});
}

void CMainFrame::downloadLog()
{
    if (!transferEnabled())
        return;
    net_->send("G: -1");
    status_.pane0 = "サーバからデータをダウンロードしています...";
    changed();
}

void CMainFrame::startTransfer(LogTransfer transfer)
{
    const bool idle = transfers_.empty();
    transfers_.push_back(transfer);
    if (idle) {
        host_.setBusy(true);
        transferStep();
    }
}

void CMainFrame::transferStep()
{
    while (!transfers_.empty()) {
        if (!sendTransferSlice(transfers_.front())) {
            host_.startTimer(kTransferTimer, 0, this);
            changed();
            return;
        }
        if (transfers_.front().user < 0)
            status_.pane0 = "アップロード完了。";
        transfers_.pop_front();
    }
    host_.stopTimer(kTransferTimer, this);
    host_.setBusy(false);
    changed();
}

// True when the transfer is finished (or can go no further).
bool CMainFrame::sendTransferSlice(LogTransfer& t)
{
    if (!doc_ || !net_ || !net_->isConnected())
        return true;
    const std::size_t end = std::min(doc_->count(), t.next + std::max<std::size_t>(transferSlice, 1));
    for (; t.next < end; ++t.next) {
        const CQso& q = doc_->qso(t.next);
        if (t.user >= 0) {
            net_->send("Q2: " + std::to_string(t.user) + " " + q.toLine());
            continue;
        }
        if (q.band != t.band || q.shared)
            continue;
        const std::string line = "Q: " + q.toLine();
        net_->send(line);
        writeSystemLog(line);
        ++t.sent;
    }
    if (t.user < 0)
        status_.pane0 = "サーバへ " + bandText(t.band) + " のデータをアップロードしています...(" +
                        std::to_string(t.sent) + ")";
    return t.next >= doc_->count();
}

} // namespace hanto
