/*
 * Runs the insert-mode edit dialog in a loop and puts each accepted QSO into the log. Each entry
 * is checked in turn by insertProblems, recordProblem and the document's duplicate search. A
 * passing entry is inserted at a position that starts at the cursor row or the log's end and moves
 * down one after each insert. A failed check shows a warning and reopens the dialog at the same
 * position. Closing the dialog ends the loop, and `defaults` carries the last accepted values into
 * the next dialog and the next call.
 */
#include "console/InsertQsoCommand.h"

#include "platform/Host.h"
#include "console/NewQsoEntry.h"
#include "document/CHantoDoc.h"
#include "document/DocumentDialogs.h"
#include "log/QsoValidation.h"
#include "log/RecordCheck.h"
#include "text/Cp932.h"

namespace hanto {
namespace {

constexpr const char* kInsertQuestion =
    "データが選択されています。\nカーソル行に新規データを挿入しますか?\n\n\"いいえ\""
    "を選択した場合は、データ最後尾に追加します。";

// Hour and minute are packed as HHMM (14:05 gives 1405); the seconds of day are set separately
// (14:05:30 gives 50730) so the record keeps the seconds that HHMM drops.
std::unique_ptr<CQso> qsoFromDialog(const QsoEditDialog& d)
{
    auto q = std::make_unique<CQso>(
        d.year, d.month, d.day, d.hour * 100 + d.minute, text::toCp932(d.callsign), d.sentRst,
        text::toCp932(d.sentNumber), d.receivedRst, text::toCp932(d.receivedNumber),
        text::toCp932(d.multi1), text::toCp932(d.multi2), d.band, d.mode, d.power, d.points,
        d.txNumber, text::toCp932(d.operatorName), text::toCp932(d.memo));
    q->setSecondsOfDay(d.hour * 3600 + d.minute * 60 + d.second);
    q->newMulti1 = d.newMulti1 ? 1 : 0;
    q->newMulti2 = d.newMulti2 ? 1 : 0;
    return q;
}

} // namespace

int insertQsoDialog(CHantoDoc& doc, std::optional<int> cursorRow, InsertDefaults& defaults,
                    const std::function<void(int row)>& showRow)
{
    Host& host = doc.host();
    // Without a cursor row the position is one past the last row, so QSOs are appended.
    int position = static_cast<int>(doc.count());
    if (cursorRow) {
        switch (host.messageBox(kInsertQuestion, Buttons::YesNoCancel, Icon::Question)) {
        case Answer::Yes: position = *cursorRow; break;
        case Answer::No: break;
        // Cancel or closing the question returns 0 before any dialog opens.
        default: return 0;
        }
    }
    int inserted = 0;
    // Carried from one dialog to the next, so the operator's time choice holds for the whole loop.
    bool useCurrentTime = true;
    for (;;) {
        QsoEditDialog d;
        d.insertMode = true;
        d.useCurrentTime = useCurrentTime;
        d.now = [&host] { return host.now(); };
        NewQsoEntry entry(d);
        entry.useCurrentTime = useCurrentTime;
        // open() resets band, mode, power and reports; the defaults below are set after it so they
        // override its band and power, and d.line shows the 1-based row.
        entry.open(host.now());
        d.line = position + 1;
        d.sentNumber = defaults.sentNumber;
        d.band = defaults.band;
        d.operatorName = defaults.operatorName;
        d.power = defaults.power;
        if (!host.runDialog(d))
            break;
        useCurrentTime = d.useCurrentTime;
        // Each rejection goes back to a freshly built dialog, so the rejected entry's texts are
        // not kept and the defaults are not updated.
        std::string problems = insertProblems(d.callsign, {d.band, d.mode, d.power});
        if (!problems.empty()) {
            host.messageBox(problems, Buttons::Ok, Icon::Warning);
            continue;
        }
        auto q = qsoFromDialog(d);
        if (const std::string problem = recordProblem(*q); !problem.empty()) {
            host.messageBox(problem + "。", Buttons::Ok, Icon::Warning);
            continue;
        }
        if (doc.findSameQso(*q)) {
            host.messageBox("既存データです", Buttons::Ok, Icon::Warning);
            continue;
        }
        // Each QSO is committed on its own, so those already inserted stay when a later dialog is
        // cancelled.
        doc.insertQsoAt(static_cast<std::size_t>(position), std::move(q));
        doc.commit();
        doc.updateAllViews();
        if (showRow)
            showRow(position);
        // Only accepted entries update the defaults, and the position advances so the next QSO
        // lands just below this one, keeping typed order.
        defaults = {d.sentNumber, d.band, d.operatorName, d.power};
        ++inserted;
        ++position;
    }
    return inserted;
}

} // namespace hanto
