/*
 * One line per QSO: the callsign left-aligned in 11 columns, then the received number, with CR LF
 * line ends.
 */
#include "formats/SuperCheckWriter.h"

#include "formats/TextOutput.h"

namespace hanto {

std::string writeSuperCheckFile(QsoSpan qsos)
{
    std::string out;
    out.reserve(qsos.size() * 24);
    for (const auto& q : qsos)
        formats::appendLinef(out, "%-11s%s", q->callsign.c_str(), q->receivedNumber.c_str());
    return formats::toCrLf(out);
}

} // namespace hanto
