/*
 * Writes one CSV row per QSO with every field double-quoted: callsign, zero-padded date and time,
 * both RSTs, mode, band and received number, then three empty fields. Rows go through appendLinef,
 * so control characters become blanks, and end in CR LF.
 */
#include "formats/LogTaroWriter.h"

#include "formats/TextOutput.h"

namespace hanto {

std::string writeLogTaroCsv(QsoSpan qsos)
{
    std::string out;
    out.reserve(qsos.size() * 80);
    for (const auto& p : qsos) {
        const CQso& q = *p;
        formats::appendLinef(out,
                             "\"%s\",\"%04d\",\"%02d\",\"%02d\",\"%02d\",\"%02d\",\"%d\",\"%d\",\"%s\","
                             "\"%s\",\"%s\",\"%s\",\"%s\",\"%s\"",
                             q.callsign.c_str(), q.year(), q.month(), q.day(), q.hour(), q.minute(),
                             q.sentRst, q.receivedRst, q.modeText().c_str(), q.bandText().c_str(),
                             q.receivedNumber.c_str(), "", "", "");
    }
    return formats::toCrLf(out);
}

} // namespace hanto
