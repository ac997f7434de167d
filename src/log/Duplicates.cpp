/*
 * Answers the three duplicate questions against the tally and the log's rows. findDupe and
 * checkDupe look up a station's base call on one band. findExistingQso looks for an arriving QSO
 * that is already counted. isDuplicateRecord and findDuplicateRecords compare sorted neighbours,
 * and selectDuplicateRecords uses them to ask the operator, sort the log, scan it and mark rows,
 * deleting nothing.
 */
#include "log/Duplicates.h"

#include "platform/Host.h"
#include "contest/Tally.h"
#include "log/CHantoDoc.h"
#include "log/SortOrders.h"

#include <cstdio>

namespace hanto {
namespace {

// Lets a record already tagged "-DUPE- " match its untagged copy.
std::string_view withoutDupeMarker(std::string_view memo)
{
    if (memo.starts_with(kDupeMarker))
        memo.remove_prefix(kDupeMarker.size());
    return memo;
}

} // namespace

const CQso* findDupe(const Tally& tally, std::string_view callsign, int band)
{
    // A band that is not a real band, or one the tally leaves disabled, never gives a dupe, so the
    // lookup is skipped.
    if (!isRealBand(band) || !tally.bandEnabled[band])
        return nullptr;
    const CallsignEntry* e = tally.callsigns.findByBaseCall(baseCallOf(callsign));
    // An entry can exist with a zero count on this band, and that is not a dupe.
    if (!e || e->count[band] <= 0 || e->qsos[band].empty())
        return nullptr;
    // The first QSO in the band's list is the one reported.
    return e->qsos[band].front();
}

std::string dupeText(const CQso& earlier)
{
    return "DUPE ! " + earlier.hourMinuteText() + " " + earlier.callsign + " " +
           earlier.bandText() + " " + earlier.modeText() + " " + earlier.receivedNumber;
}

std::string checkDupe(const Tally& tally, std::string_view callsign, int band)
{
    const CQso* earlier = findDupe(tally, callsign, band);
    return earlier ? dupeText(*earlier) : std::string();
}

CQso* findExistingQso(const Tally& tally, const CQso& qso)
{
    if (!isRealBand(qso.band))
        return nullptr;
    // Every entry sharing the base call is searched, so JA1ABC/1 matches an earlier JA1ABC with
    // equal band, time and mode.
    for (const CallsignEntry* e : tally.callsigns.entriesWithBaseCall(qso.baseCall()))
        for (CQso* q : e->qsos[qso.band])
            if (q->time == qso.time && q->mode == qso.mode)
                return q;
    return nullptr;
}

bool isDuplicateRecord(const CQso& a, const CQso& b)
{
    return a.time == b.time && a.callsign == b.callsign && a.band == b.band &&
           a.mode == b.mode && a.power == b.power && a.operatorName == b.operatorName &&
           withoutDupeMarker(a.memo) == withoutDupeMarker(b.memo);
}

std::vector<std::size_t> findDuplicateRecords(const std::vector<std::unique_ptr<CQso>>& qsos)
{
    std::vector<std::size_t> rows;
    std::size_t anchor = 0;
    for (std::size_t i = 1; i < qsos.size(); ++i) {
        if (isDuplicateRecord(*qsos[anchor], *qsos[i]))
            rows.push_back(i);
        else
            anchor = i;
    }
    return rows;
}

std::size_t selectDuplicateRecords(CHantoDoc& doc, std::vector<bool>& selected)
{
    Host& host = doc.host();
    if (doc.count() < 2) {
        host.messageBox("削除すべきデータがありません。", Buttons::Ok, Icon::Information);
        return 0;
    }
    if (host.messageBox("前処理のためデータをソートします。\nよろしいですか?", Buttons::OkCancel,
                        Icon::Question) != Answer::Ok)
        return 0;
    // Marked modified before sorting, because the row order changes even if the operator cancels
    // the next question.
    doc.setModified();
    {
        // The busy cursor ends with this block, before the views redraw.
        BusyCursor busy(host);
        sortForDuplicateSearch(doc.qsoListForReorder());
    }
    doc.updateAllViews();
    if (host.messageBox("DUPE QSOデータをチェックします", Buttons::OkCancel, Icon::Question) !=
        Answer::Ok)
        return 0;
    // Growing with false keeps the flags of rows selected earlier.
    selected.resize(doc.count(), false);
    std::size_t added = 0;
    for (std::size_t row : findDuplicateRecords(doc.qsos())) {
        // Only rows that were not already selected count toward the returned number.
        if (!selected[row])
            ++added;
        selected[row] = true;
    }
    // Checks every flag, so rows selected earlier also give the "selected" message even when this
    // scan added none.
    const bool any = std::find(selected.begin(), selected.end(), true) != selected.end();
    host.messageBox(any ? "DUPE QSOデータが選択されました。\n不要な場合は削除して下さい。"
                        : "DUPE QSOデータはありません。",
                    Buttons::Ok, Icon::Information);
    return added;
}

} // namespace hanto
