/*
 * Builds the multiplier window's text model from the tally and reacts to the operator and the
 * console. refresh rebuilds the header, rows, status line and console map flags from the
 * multiplier entries. The selection handlers and numberChanged then work only on the stored rows,
 * reading a row's code back from its first TAB-separated column. notWorkedBandsText looks the
 * remembered CP932 code up in the tally again. The row-based calls see only what the last refresh
 * stored.
 */
#include "contest/MultiplierWindow.h"

#include "platform/Events.h"
#include "contest/Tally.h"
#include "text/Cp932.h"

#include <cstdio>

namespace hanto {
namespace {

std::string bandColumn(const MultiplierEntry& e, int band)
{
    // A worked count takes precedence. Otherwise "o" marks a band where the multiplier is wanted,
    // and the halfwidth middle dot marks an open band.
    if (e.worked[band] != 0)
        return std::to_string(e.worked[band]);
    return e.wanted[band] ? "o" : "･";
}

std::string fileNameOf(std::string_view path)
{
    // Both separators are searched, so Windows and POSIX paths both show only the file name. A
    // path with neither is kept whole.
    std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Bands that isRealBand rejects count as not worked, so refresh needs no separate check of the
// current band.
int workedOn(const MultiplierEntry& e, int band) { return isRealBand(band) ? e.worked[band] : 0; }

} // namespace

std::string MultiplierWindow::codeOfRow(std::string_view row)
{
    std::size_t tab = row.find('\t');
    return tab == std::string_view::npos ? std::string() : std::string(row.substr(0, tab));
}

bool MultiplierWindow::refresh(const Tally& tally, int currentBand, std::string_view datFile)
{
    currentBand_ = currentBand;
    rows.clear();
    // Rebuilding drops the selection, because the old row index may no longer name the same entry.
    selectedRow = -1;
    bool mapChanged = false;
    header = "No.";
    for (int b = 0; b < kBandCount; ++b)
        if (tally.bandEnabled[b])
            header += "\t" + std::string(kBandTexts[b]);
    // The empty title between the two TABs heads the column of the entry's extra text.
    header += "\t名称\t\t当バンド";
    for (const auto& entry : tally.multipliers.entries()) {
        const MultiplierEntry& e = *entry;
        std::string row = text::fromCp932(e.code) + "\t";
        bool first = true;
        for (int b = 0; b < kBandCount; ++b) {
            if (!tally.bandEnabled[b])
                continue;
            if (!first)
                row += "\t";
            row += bandColumn(e, b);
            first = false;
        }
        const bool worked = workedOn(e, currentBand) > 0;
        row += "\t" + text::fromCp932(e.name) + "\t" + text::fromCp932(e.extra) + "\t" +
               (worked ? "1" : "0");
        rows.push_back(std::move(row));
        // Only entry numbers from 2 to 119 drive the console map. mapChanged is set only when a
        // flag actually flips, so an unchanged map does not cost a redraw.
        if (e.number >= kMapFirst && e.number <= kMapLast && mapWorked[e.number] != worked) {
            mapWorked[e.number] = worked;
            mapChanged = true;
        }
    }
    fileName_ = fileNameOf(datFile);
    // The status reads like "12/48 マルチ", then the band text with "MHz" and the file name. It gives
    // the tally's worked-multiplier count on the current band over the number of rows; with no
    // real band it shows 0 and an empty band text.
    const int worked = isRealBand(currentBand) ? tally.stats.multipliers[currentBand] : 0;
    const std::string band = isRealBand(currentBand) ? std::string(kBandTexts[currentBand]) : "";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d", worked, static_cast<int>(rows.size()));
    status = std::string(buf) + " マルチ " + band + "MHz " + text::fromCp932(fileName_);
    return mapChanged;
}

void MultiplierWindow::selectionChanged(int row, EventSink* frame)
{
    selectedRow = row >= 0 && row < static_cast<int>(rows.size()) ? row : -1;
    // The code is read back from the UTF-8 row and turned into CP932 again, so that it compares
    // equal with entry codes in notWorkedBandsText.
    selectedCode = selectedRow < 0 ? std::string() : text::toCp932(codeOfRow(rows[selectedRow]));
    if (selectedRow >= 0 && frame)
        frame->post(MultiplierSelected{selectedCode});
}

std::string MultiplierWindow::doubleClicked(int row, EventSink* frame)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return {};
    std::string code = codeOfRow(rows[row]);
    if (code.empty())
        return {};
    if (frame) {
        // Console fields hold CP932 like the records.
        frame->post(FillConsoleField{Control::ReceivedNumber, text::toCp932(code)});
        frame->post(FocusWindow{Window::Console, Control::ReceivedNumber});
    }
    return code;
}

void MultiplierWindow::numberChanged(std::string_view receivedNumber, EventSink* frame)
{
    status.clear();
    // The first pass needs the whole code column to equal the leading digits. For example "12H"
    // matches row "12\t…" but not "123\t…". Only this exact match remembers the code and posts
    // MultiplierSelected.
    const std::string digits(leadingDigits(receivedNumber));
    const std::string withTab = digits + "\t";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].starts_with(withTab)) {
            selectedRow = static_cast<int>(i);
            selectedCode = digits;
            if (frame)
                frame->post(MultiplierSelected{selectedCode});
            return;
        }
    }
    selectedCode.clear();
    // Without an exact match, the first row starting with the digits is only highlighted and
    // scrolled to, with selectedCode left empty; "1" may pick row "12\t…". With no leading digits
    // at all, this pass selects row 0.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].starts_with(digits)) {
            selectedRow = static_cast<int>(i);
            // The found row becomes the third visible one where possible.
            topRow = selectedRow > 2 ? selectedRow - 2 : 0;
            return;
        }
    }
}

std::string MultiplierWindow::notWorkedBandsText(const Tally& tally) const
{
    if (selectedCode.empty())
        return {};
    const MultiplierEntry* e = tally.multipliers.findEntry(selectedCode);
    std::string bands;
    for (int b = 0; b < kBandCount; ++b)
        if (tally.bandEnabled[b] && (!e || e->worked[b] == 0))
            bands += std::string(kBandTexts[b]) + " ";
    const std::string code = text::fromCp932(selectedCode);
    if (bands.empty())
        return code + " すべてのバンドで交信済み";
    return code + " 未交信のバンド " + bands;
}

} // namespace hanto
