/*
 * Builds the two check windows from a tally. clear lays one blank row per enabled band, fill
 * writes the first QSO of each band's list into that band's row, and updateStatus writes "name
 * 交信済み worked/total". rows, values and rowBands stay parallel, so row r shows band rowBands[r] and
 * a double-click on it copies values[r] to the console. checkCallsign and checkMultiplier pick the
 * QSO lists, then call fill or clear and finally updateStatus, because fill never refreshes the
 * status itself.
 */
#include "contest/CheckWindows.h"

#include "platform/Events.h"
#include "contest/CallsignIndex.h"
#include "contest/Tally.h"
#include "log/CQso.h"
#include "contest/DupeCheck.h"
#include "text/Cp932.h"

namespace hanto {

void CheckWindow::clear(const Tally& tally)
{
    rows.clear();
    values.clear();
    rowBands.clear();
    selectedRow = -1;
    statusName.clear();
    for (int b = 0; b < kBandCount; ++b) {
        if (!tally.bandEnabled[static_cast<std::size_t>(b)])
            continue;
        // The four tabs leave the mode, time, callsign and number columns blank, so an empty row
        // has the same five columns as a filled one.
        rows.push_back(bandText(b) + "\t\t\t\t");
        values.emplace_back();
        rowBands.push_back(b);
    }
    // statusName was just emptied, so with six enabled bands the status reads " 交信済み 0/6".
    updateStatus();
}

void CheckWindow::fill(const Tally& tally, const std::array<std::vector<CQso*>, kBandCount>& lists)
{
    // Starting from clear means bands with an empty list keep their blank row and statusName
    // starts empty.
    clear(tally);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Rows skip disabled bands, so the row index is not the band code; rowBands maps one to
        // the other.
        const auto& list = lists[static_cast<std::size_t>(rowBands[r])];
        if (list.empty())
            continue;
        const CQso& q = *list.front();
        rows[r] = bandText(rowBands[r]) + "\t" + q.modeText() + "\t" + q.hourMinuteText() + "\t" +
                  text::fromCp932(q.callsign) + "\t" + text::fromCp932(q.receivedNumber);
        values[r] = {q.callsign, q.receivedNumber};
        // In the callsign window statusName ends up as the callsign of the last band that has a
        // QSO. The multiplier window leaves it for checkMultiplier to set.
        if (nameFromRows_)
            statusName = q.callsign;
    }
}

int CheckWindow::workedRows() const
{
    int n = 0;
    for (const auto& v : values)
        n += v.callsign.empty() && v.number.empty() ? 0 : 1;
    return n;
}

void CheckWindow::selectBand(int band)
{
    // Band codes appear at most once in rowBands, so at most one row matches; -1 remains for a
    // disabled or unknown band.
    selectedRow = -1;
    for (std::size_t r = 0; r < rowBands.size(); ++r)
        if (rowBands[r] == band)
            selectedRow = static_cast<int>(r);
}

void CheckWindow::updateStatus()
{
    status = text::fromCp932(statusName) + " 交信済み " + std::to_string(workedRows()) + "/" +
             std::to_string(rows.size());
}

void CheckCallsignWindow::doubleClicked(int row, EventSink& frame) const
{
    // An index of -1 or one past the rows is ignored.
    if (row >= 0 && static_cast<std::size_t>(row) < values.size())
        copyToConsole(values[static_cast<std::size_t>(row)], Control::Callsign, frame);
}

void CheckMultiplierWindow::doubleClicked(int row, EventSink& frame) const
{
    if (row >= 0 && static_cast<std::size_t>(row) < values.size())
        copyToConsole(values[static_cast<std::size_t>(row)], Control::ReceivedNumber, frame);
}

namespace {

bool hasQsoOnEnabledBand(const Tally& tally, const CallsignEntry& e)
{
    for (int b = 0; b < kBandCount; ++b)
        if (tally.bandEnabled[static_cast<std::size_t>(b)] && e.count[static_cast<std::size_t>(b)] > 0)
            return true;
    return false;
}

} // namespace

// The dupe text comes only from the exact station's entry, and only when the band is real, enabled
// and already holds a QSO; the containing-text fallback never reports a dupe.
std::string checkCallsign(const Tally& tally, CallsignIndex& index, std::string_view typed,
                          int band, CheckCallsignWindow& window)
{
    std::string dupe;
    // The first entry of the same station decides; only without one does the
    // last entry that merely contains the text show.
    if (const CallsignEntry* same = tally.callsigns.findByBaseCall(baseCallOf(typed))) {
        window.fill(tally, same->qsos);
        if (isRealBand(band) && tally.bandEnabled[static_cast<std::size_t>(band)] &&
            !same->qsos[static_cast<std::size_t>(band)].empty())
            dupe = dupeText(*same->qsos[static_cast<std::size_t>(band)].front());
    } else {
        // The last such entry in table order is the one remembered.
        const CallsignEntry* remembered = index.lastContaining(
            tally.callsigns, typed,
            [&tally](const CallsignEntry& e) { return hasQsoOnEnabledBand(tally, e); });
        if (remembered)
            window.fill(tally, remembered->qsos);
        else
            window.clear(tally);
    }
    // Both branches end here, so the current band's row is selected and the status recounted
    // whichever lists were shown.
    window.selectBand(band);
    window.updateStatus();
    return dupe;
}

void checkMultiplier(const Tally& tally, std::string_view code, CheckMultiplierWindow& window)
{
    // An empty code is never looked up and shows blank rows.
    const MultiplierEntry* m = code.empty() ? nullptr : tally.multipliers.findEntry(code);
    if (m)
        window.fill(tally, m->qsos);
    else
        window.clear(tally);
    // fill and clear both empty statusName, so the code is set after them.
    window.statusName = std::string(code);
    window.updateStatus();
}

} // namespace hanto
