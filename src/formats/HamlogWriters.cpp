/*
 * Formats each QSO as one quoted CSV line in the layout chosen by HamlogLayout and joins the lines
 * into a CR LF file. The three line builders differ in field order, in the shape of date and time,
 * and in whether the callsign is split at its first '/'. hamlogLine picks one and applies
 * blankControls to the finished line, so every field, memo included, is covered.
 */
#include "formats/HamlogWriters.h"

#include "formats/TextOutput.h"

namespace hanto {
namespace {

std::string oldLine(const CQso& q, char zone)
{
    // E.g. "JA1ABC/1" fills the first two fields with "JA1ABC" and "1". The date is YYMMDD from
    // the two-digit year, and the time is hhmm followed by the zone letter, e.g. "0930J".
    auto [base, portable] = splitPortable(q.callsign);
    return formats::cformat(
        "\"%s\",\"%s\",\"%s\",\"\",\"%s\",\"%s\",\"%s\",\"%c\",\"\",\"\",\"%02d%02d%02d\","
        "\"%04d%c\",\"%d\",\"%d\",\"%s\",\"%s\",\"%s\"",
        base.c_str(), portable.c_str(), q.multi1.c_str(), q.bandText().c_str(),
        q.modeText().c_str(), "", 'J', q.year() % 100, q.month(), q.day(),
        q.hour() * 100 + q.minute(), zone, q.sentRst, q.receivedRst, "", "", q.memo.c_str());
}

std::string v445Line(const CQso& q, char zone)
{
    auto [base, portable] = splitPortable(q.callsign);
    return formats::cformat(
        "\"%s\",\"%s\",\"%02d/%02d/%02d\",\"%02d:%02d%c\",\"%d\",\"%d\",\"%s\",\"%s\",\"%s\","
        "\"%s\",\"%s\",\"%s\",\"%s\",\"%s\",\"%s\"",
        base.c_str(), portable.c_str(), q.year() % 100, q.month(), q.day(), q.hour(), q.minute(),
        zone, q.sentRst, q.receivedRst, q.bandText().c_str(), q.modeText().c_str(),
        q.multi1.c_str(), "", "J  ", "", "", q.operatorName.c_str(), q.memo.c_str());
}

std::string v500Line(const CQso& q, char zone)
{
    // Unlike the older layouts, the whole callsign, slash included, stays in one field; the line
    // ends with a fixed "0" field.
    return formats::cformat(
        "\"%s\",\"%02d/%02d/%02d\",\"%02d:%02d%c\",\"%d\",\"%d\",\"%s\",\"%s\",\"%s\",\"%s\","
        "\"%s\",\"%s\",\"%s\",\"%s\",\"%s\",\"0\"",
        q.callsign.c_str(), q.year() % 100, q.month(), q.day(), q.hour(), q.minute(), zone,
        q.sentRst, q.receivedRst, q.bandText().c_str(), q.modeText().c_str(), q.multi1.c_str(),
        "", "J  ", "", "", q.operatorName.c_str(), q.memo.c_str());
}

} // namespace

std::pair<std::string, std::string> splitPortable(std::string_view callsign)
{
    std::size_t slash = callsign.find('/');
    if (slash == std::string_view::npos)
        return {std::string(callsign), std::string()};
    // Only the first '/' splits: "W1/JA1ABC/P" gives "W1" and "JA1ABC/P".
    return {std::string(callsign.substr(0, slash)), std::string(callsign.substr(slash + 1))};
}

std::string hamlogLine(const CQso& q, HamlogLayout layout, bool utc)
{
    char zone = zoneLetter(utc);
    std::string line;
    switch (layout) {
    case HamlogLayout::Old: line = oldLine(q, zone); break;
    case HamlogLayout::V445: line = v445Line(q, zone); break;
    case HamlogLayout::V500: line = v500Line(q, zone); break;
    }
    formats::blankControls(line);
    return line;
}

std::string writeHamlogCsv(QsoSpan qsos, HamlogLayout layout, bool utc)
{
    std::string out;
    // Reserves an estimate of 120 bytes per line; longer lines only cause reallocation.
    out.reserve(qsos.size() * 120);
    for (const auto& q : qsos) {
        out += hamlogLine(*q, layout, utc);
        out += '\n';
    }
    return formats::toCrLf(out);
}

} // namespace hanto
