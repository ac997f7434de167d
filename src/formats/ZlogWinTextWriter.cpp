/*
 * Writes a QSO list as fixed-column text: a header line, then one winTextLine per QSO, each ended
 * by CR LF. A line holds a dated timestamp with year and the fixed fields, then an optional
 * operator, TX# and memo appended behind them.
 */
#include "formats/ZlogWinTextWriter.h"

#include "formats/TextOutput.h"

namespace hanto {
namespace {

constexpr std::size_t kTxColumnWithOperator = 98;

// A multiplier is written only where it was new; elsewhere the column shows "-".
const char* multiplierText(const std::string& multi, int isNew)
{
    return isNew ? multi.c_str() : "-";
}

} // namespace

std::string winTextLine(const CQso& q)
{
    std::string line = formats::cformat(
        "%4d/%2.2d/%2.2d %2.2d:%2.2d %-13s%-3d %-8s%-3d %-8s%-6s%-6s%-5s%-4s %-3d", q.year(),
        q.month(), q.day(), q.hour(), q.minute(), q.callsign.c_str(), q.sentRst,
        q.sentNumber.c_str(), q.receivedRst, q.receivedNumber.c_str(),
        multiplierText(q.multi1, q.newMulti1), multiplierText(q.multi2, q.newMulti2),
        q.bandText().c_str(), q.modeText().c_str(), q.points);
    if (!q.operatorName.empty())
        line += "%%" + q.operatorName + "%% ";
    if (q.txNumber > 0) {
        // TX# is padded out to kTxColumnWithOperator only when an operator text precedes it.
        // Without an operator, it follows the points directly.
        if (!q.operatorName.empty())
            formats::padTo(line, kTxColumnWithOperator);
        formats::appendf(line, "TX#%-3d", q.txNumber);
    }
    // The memo gets no separator of its own; after an operator, the blank ending "%% " separates
    // them.
    line += q.memo;
    formats::blankControls(line);
    return line;
}

std::string writeWinTextLog(QsoSpan qsos)
{
    std::string out = "zLog for Windows \r\n";
    out.reserve(qsos.size() * 96 + out.size());
    for (const auto& q : qsos) {
        out += winTextLine(*q);
        out += "\r\n";
    }
    return out;
}

} // namespace hanto
