/*
 * Seeds a dialog from the first selected QSO, then applies each checked change to every selected
 * QSO that meets the band and mode conditions. Each QSO is changed through the document's
 * changeQso, so its tallies follow the new values. A band, mode or power text that cannot be read
 * stops the pass and shows the dialog again. QSOs already changed keep their changes, and the next
 * pass applies to all of them again. The log is committed and the views refreshed once, at the
 * end.
 */
#include "document/BulkChangeCommand.h"

#include "document/CHantoDoc.h"
#include "log/QsoCodes.h"
#include "log/QsoValidation.h"
#include "text/Cp932.h"

namespace hanto {
namespace {

// Every field starts from this QSO. The two conditions start on its band and mode, but they only
// act once they are checked.
void fillFrom(BulkChangeDialog& d, const CQso& q)
{
    d.year.value = q.year();
    d.month.value = q.month();
    d.day.value = q.day();
    d.sentRst.value = q.sentRst;
    d.sentNumber.value = text::fromCp932(q.sentNumber);
    d.receivedRst.value = q.receivedRst;
    d.band.value = q.bandText();
    d.mode.value = q.modeText();
    d.power.value = q.powerText();
    d.txNumber.value = q.txNumber;
    d.points.value = q.points;
    d.operatorName.value = text::fromCp932(q.operatorName);
    d.memo.value = text::fromCp932(q.memo);
    d.onlyBand.value = q.bandText();
    d.onlyMode.value = q.modeText();
}

bool meetsConditions(const BulkChangeDialog& d, const CQso& q)
{
    if (d.onlyBand.enabled && q.band != bandFromText(d.onlyBand.value))
        return false;
    if (d.onlyMode.enabled && q.mode != modeFromText(d.onlyMode.value))
        return false;
    return true;
}

// Applies the checked changes in their order; false (with the message shown
// and code 0 stored) at the first band, mode or power that is not valid.
bool applyTo(const BulkChangeDialog& d, CQso& q, Host& host)
{
    // The date keeps the QSO's own time of day. The shift comes after it, so both can combine; 1 h
    // 30 min adds (60+30)*60 = 5400 seconds.
    if (d.year.enabled)
        q.setDateTime(d.year.value, d.month.value, d.day.value, q.hour(), q.minute(), q.second());
    if (d.shiftTime)
        q.time += static_cast<std::int64_t>(d.shiftHours * 60 + d.shiftMinutes) * 60;
    if (d.sentRst.enabled)
        q.sentRst = d.sentRst.value;
    if (d.sentNumber.enabled)
        q.sentNumber = text::toCp932(d.sentNumber.value);
    if (d.receivedRst.enabled)
        q.receivedRst = d.receivedRst.value;
    struct Coded {
        const BulkChangeDialog::Change<std::string>& change;
        int CQso::*field;
        int (*convert)(std::string_view);
        CodeField which;
    };
    const Coded coded[] = {
        {d.band, &CQso::band, bandFromText, CodeField::Band},
        {d.mode, &CQso::mode, modeFromText, CodeField::Mode},
        {d.power, &CQso::power, powerFromText, CodeField::Power},
    };
    for (const auto& c : coded) {
        if (!c.change.enabled)
            continue;
        int code = c.convert(c.change.value);
        // A bad code leaves 0 in its field. Fields set earlier in this QSO stay changed.
        q.*c.field = code < 0 ? 0 : code;
        if (code < 0) {
            host.messageBox(invalidCodeMessage(c.which, c.change.value), Buttons::Ok, Icon::Warning);
            return false;
        }
    }
    if (d.points.enabled)
        q.points = d.points.value;
    if (d.txNumber.enabled)
        q.txNumber = d.txNumber.value;
    if (d.operatorName.enabled)
        q.operatorName = text::toCp932(d.operatorName.value);
    if (d.memo.enabled)
        q.memo = text::toCp932(d.memo.value);
    return true;
}

} // namespace

int bulkChangeSelected(CHantoDoc& doc, const std::vector<int>& rows)
{
    Host& host = doc.host();
    // Rows outside the log are dropped, so an empty or stale selection ends at the message.
    std::vector<std::size_t> selected;
    for (int row : rows)
        if (row >= 0 && static_cast<std::size_t>(row) < doc.count())
            selected.push_back(static_cast<std::size_t>(row));
    if (selected.empty()) {
        host.messageBox("編集したいQSO行の左端の番号を選択して範囲を指定してください。");
        return 0;
    }
    BulkChangeDialog d;
    fillFrom(d, doc.qso(selected.front()));
    int changed = 0;
    while (host.runDialog(d)) {
        doc.setModified();
        bool complete = true;
        for (std::size_t index : selected) {
            if (!meetsConditions(d, doc.qso(index)))
                continue;
            bool ok = true;
            doc.changeQso(index, [&](CQso& q) { ok = applyTo(d, q, host); });
            // A QSO is counted even when its change failed, and again on each later pass.
            ++changed;
            if (!ok) {
                complete = false;
                break;
            }
        }
        if (complete)
            break;
    }
    // This also runs after a cancel; with nothing modified, commit returns at once.
    doc.commit();
    doc.updateAllViews();
    return changed;
}

} // namespace hanto
