/*
 * Matches typed callsign patterns against the log and fills the partial-check and super-check
 * windows. refreshPartial lets the CallsignIndex propose callsigns that hold every literal piece,
 * confirms each with matchesPartial, and then adds the entry's super-check info and its QSOs on
 * enabled bands until each window reaches its row limit. listMultiplierQsos fills the partial
 * window from one multiplier instead. A double click on either window sends the row's stored CP932
 * values to the console through copyToConsole. Each window is cleared, filled and then finished,
 * and finish sets the status count.
 */
#include "contest/PartialCheck.h"

#include "platform/Events.h"
#include "contest/CallsignIndex.h"
#include "contest/Tally.h"
#include "log/CQso.h"
#include "text/Cp932.h"

namespace hanto {

bool matchesPartial(std::string_view pattern, std::string_view candidate)
{
    std::string_view p = baseCallOf(pattern);
    std::string_view c = baseCallOf(candidate);
    // A candidate shorter than the pattern cannot match, since every dot and every literal
    // character uses up one candidate character.
    if (p.empty() || c.size() < p.size())
        return false;
    // anchored stays false until the first literal piece is found; after that, each piece must
    // start exactly where the previous step stopped. Example with both texts as base calls:
    // pattern "JA.AB" on "7JA1ABC" finds "JA" at 1 and leaves "1ABC". The dot drops "1", and "AB"
    // is then found at 0, so it matches.
    bool anchored = false;
    while (!p.empty()) {
        if (c.empty())
            return false;
        if (p.front() == '.') {
            p.remove_prefix(1);
            c.remove_prefix(1);
            continue;
        }
        std::size_t dot = p.find('.');
        std::string_view piece = p.substr(0, dot);
        p.remove_prefix(piece.size());
        // find takes the first occurrence only; a later occurrence that would let the rest of the
        // pattern fit is never tried.
        std::size_t at = c.find(piece);
        if (at == std::string_view::npos || (anchored && at != 0))
            return false;
        c.remove_prefix(at + piece.size());
        anchored = true;
    }
    // A pattern of dots only never matches, because anchored is still false when the loop ends.
    return anchored;
}

std::vector<std::string_view> literalPieces(std::string_view pattern)
{
    std::vector<std::string_view> pieces;
    std::string_view p = baseCallOf(pattern);
    while (!p.empty()) {
        // Runs of dots are skipped, so "..JA..1" yields "JA" and "1". A pattern of only dots
        // yields no pieces.
        std::size_t start = p.find_first_not_of('.');
        if (start == std::string_view::npos)
            break;
        p.remove_prefix(start);
        std::string_view piece = p.substr(0, p.find('.'));
        pieces.push_back(piece);
        p.remove_prefix(piece.size());
    }
    return pieces;
}

std::string_view firstLiteralPiece(std::string_view pattern)
{
    std::string_view p = baseCallOf(pattern);
    // A pattern that is empty or only dots gives an empty piece.
    std::size_t start = p.find_first_not_of('.');
    if (start == std::string_view::npos)
        return {};
    p.remove_prefix(start);
    return p.substr(0, p.find('.'));
}

// ---- windows ----------------------------------------------------------------

void PartialCheckWindow::clear()
{
    rows.clear();
    values.clear();
    status = "Total 0";
}

void PartialCheckWindow::addQso(const CQso& q)
{
    rows.push_back(q.hourMinuteText() + "\t" + text::fromCp932(q.callsign) + "\t" +
                   text::fromCp932(q.receivedNumber) + "\t" + q.bandText() + "\t" + q.modeText());
    // values stays parallel to rows, index for index, which doubleClicked relies on.
    values.push_back({q.callsign, q.receivedNumber});
}

void PartialCheckWindow::finish() { status = "Total " + std::to_string(rows.size()); }

void PartialCheckWindow::doubleClicked(int row, EventSink& frame) const
{
    // Out-of-range rows, including -1, are ignored.
    if (row >= 0 && static_cast<std::size_t>(row) < values.size())
        copyToConsole(values[static_cast<std::size_t>(row)], Control::Callsign, frame);
}

void SuperCheckWindow::clear()
{
    rows.clear();
    values.clear();
    status = "0 hit";
}

void SuperCheckWindow::add(std::string_view callsign, std::string_view info)
{
    rows.push_back(text::fromCp932(callsign) + "\t" + text::fromCp932(info) + "\t");
    values.push_back({std::string(callsign), std::string(info)});
}

void SuperCheckWindow::finish() { status = std::to_string(rows.size()) + " hit"; }

void SuperCheckWindow::doubleClicked(int row, EventSink& frame) const
{
    if (row >= 0 && static_cast<std::size_t>(row) < values.size())
        copyToConsole(values[static_cast<std::size_t>(row)], Control::Callsign, frame);
}

void copyToConsole(const ConsoleValues& v, Control focusControl, EventSink& frame)
{
    // Empty values are not posted, so the console field keeps its text, while the focus always
    // moves. For super-check rows, the info text is what goes into the received-number field.
    if (!v.callsign.empty())
        frame.post(FillConsoleField{Control::Callsign, v.callsign});
    if (!v.number.empty())
        frame.post(FillConsoleField{Control::ReceivedNumber, v.number});
    frame.post(FocusWindow{Window::Console, focusControl});
}

// ---- lookups ------------------------------------------------------------------

namespace {

// Adds the entry's QSOs on the enabled bands, in band and list order, while the
// window has room.
void addEntryQsos(const Tally& tally, const std::array<std::vector<CQso*>, kBandCount>& lists,
                  const std::array<std::int32_t, kBandCount>& counts, PartialCheckWindow& partial)
{
    // counts guards each band: a band whose count is zero or less adds nothing, even if its list
    // holds QSOs.
    for (int b = 0; b < kBandCount && !partial.full(); ++b) {
        std::size_t i = static_cast<std::size_t>(b);
        if (!tally.bandEnabled[i] || counts[i] <= 0)
            continue;
        for (const CQso* q : lists[i]) {
            if (partial.full())
                break;
            partial.addQso(*q);
        }
    }
}

} // namespace

void refreshPartial(const Tally& tally, CallsignIndex& index, std::string_view typed,
                    PartialCheckWindow& partial, SuperCheckWindow& superCheck)
{
    partial.clear();
    superCheck.clear();
    // No callsign is longer than this; a longer text (pasted, or from outside)
    // would only cost time, most of all when it is full of dots.
    if (baseCallOf(typed).size() > kLongestPattern) {
        partial.finish();
        superCheck.finish();
        return;
    }
    // Every literal piece of the pattern is in each matching callsign: the index
    // hands out only callsigns that hold them all.
    const std::vector<std::string_view> pieces = literalPieces(typed);
    // A pattern with no literal piece (empty or only dots) skips the lookup, leaving both windows
    // at their empty totals.
    if (!pieces.empty()) {
        // A match is at least as long as the pattern, dots included.
        const std::size_t shortest = baseCallOf(typed).size();
        index.forEachContainingAll(tally.callsigns, pieces, [&](std::string_view call, const CallsignEntry& e) {
            // The index only ensures that the pieces are present. Their order and the dot
            // positions are checked here, and returning true moves on to the next candidate.
            if (!matchesPartial(typed, call))
                return true;
            // Only entries with super-check info appear in the super window, one row per callsign.
            // The partial window gets one row per QSO, so one callsign can fill several rows.
            if (!e.info.empty() && !superCheck.full())
                superCheck.add(e.callsign, e.info);
            if (!partial.full())
                addEntryQsos(tally, e.qsos, e.count, partial);
            // Once both windows are full nothing further can change them.
            return !(partial.full() && superCheck.full());
        }, shortest);
    }
    partial.finish();
    superCheck.finish();
}

const CQso* lookupPrevious(const Tally& tally, CallsignIndex& index, std::string_view typed)
{
    // At most 50 QSOs are examined over all candidates; at the fifty-first the callback returns
    // false to stop the index.
    constexpr int kLookLimit = 50;
    const std::string_view base = baseCallOf(typed);
    const CQso* found = nullptr;
    int seen = 0;
    if (base.empty())
        return nullptr;
    index.forEachContaining(tally.callsigns, base, [&](std::string_view, const CallsignEntry& e) {
        for (int b = 0; b < kBandCount; ++b) {
            std::size_t i = static_cast<std::size_t>(b);
            if (!tally.bandEnabled[i] || e.count[i] <= 0)
                continue;
            for (const CQso* q : e.qsos[i]) {
                if (seen >= kLookLimit)
                    return false;
                ++seen;
                // The index also hands out longer calls that contain the base call, so only an
                // exact base-call match counts. Each match overwrites found, so the result is the
                // last one seen in index, band and list order.
                if (q->baseCall() == base)
                    found = q;
            }
        }
        return true;
    });
    return found;
}

void listMultiplierQsos(const Tally& tally, std::string_view code, PartialCheckWindow& partial)
{
    partial.clear();
    // A code not in the table leaves the window at "Total 0". The worked counts serve as the
    // per-band guard in addEntryQsos.
    if (const MultiplierEntry* m = tally.multipliers.findEntry(code))
        addEntryQsos(tally, m->qsos, m->worked, partial);
    partial.finish();
}

} // namespace hanto
