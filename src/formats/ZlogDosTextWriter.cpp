/*
 * Writes a QSO list as fixed-column text. dosLayoutFor picks one layout for the whole list from
 * the longest sent or received number. writeDosTextLog prints a header whose blank gaps come from
 * that layout, then one dosTextLine per QSO joined by '\n', and turns the line ends into CR LF
 * only at the end.
 */
#include "formats/ZlogDosTextWriter.h"

#include "formats/TextOutput.h"

#include <algorithm>

namespace hanto {

const DosLayout& dosLayoutFor(QsoSpan qsos)
{
    std::size_t longest = 0;
    for (const auto& q : qsos)
        longest = std::max({longest, q->sentNumber.size(), q->receivedNumber.size()});
    // For example, a longest number of 9 bytes gives kDosNarrow, while a single 10-byte number
    // switches every line to kDosWide. An empty list stays narrow.
    return longest < 10 ? kDosNarrow : kDosWide;
}

std::string dosTextLine(const CQso& q, const DosLayout& layout)
{
    std::string line = formats::cformat(
        "%3d%4d %04d %-11s%3d%-*s%3d%-*s%6s%6s  %-3s %-3d", q.month(), q.day(),
        q.hour() * 100 + q.minute(), q.callsign.c_str(), q.sentRst, layout.numberWidth,
        q.sentNumber.c_str(), q.receivedRst, layout.numberWidth, q.receivedNumber.c_str(),
        q.newMulti1 ? q.multi1.c_str() : "", q.bandText().c_str(), q.modeText().c_str(),
        q.points);
    if (!q.operatorName.empty())
        line += " %%" + q.operatorName + "%%";
    // TX# is appended only for a positive txNumber, after padTo with the layout's txColumn, so it
    // shares one column across the file.
    if (q.txNumber > 0) {
        formats::padTo(line, layout.txColumn);
        formats::appendf(line, "TX#%-2d", q.txNumber);
    }
    if (!q.memo.empty())
        line += " " + q.memo;
    formats::blankControls(line);
    return line;
}

std::string writeDosTextLog(QsoSpan qsos)
{
    const DosLayout& layout = dosLayoutFor(qsos);
    std::string out = formats::cformat(
        "mon day time  callsign      sent%*srcvd%*smulti   MHz mode pts memo\n", layout.sentGap,
        "", layout.receivedGap, "");
    // The reservation only avoids regrowth while appending; it does not limit the line length.
    out.reserve(qsos.size() * 96 + out.size());
    for (const auto& q : qsos) {
        out += dosTextLine(*q, layout);
        out += '\n';
    }
    // Lines are built with a bare '\n' because the whole text is converted to CR LF once here.
    return formats::toCrLf(out);
}

} // namespace hanto
