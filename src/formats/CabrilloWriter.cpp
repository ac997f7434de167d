/*
 * Writes a Cabrillo 2.0 log: header lines, one QSO line per record, then QTC lines for the records
 * whose memo holds a QTC. Band and mode codes index column-text tables; a QSO with no band, or a
 * mode Cabrillo has no text for, leaves that column blank, and the reader takes a date where the
 * mode should be as that blank mode.
 */
#include "formats/CabrilloWriter.h"

#include "formats/TextInput.h"
#include "formats/TextOutput.h"
#include "log/QsoCodes.h"

#include <array>
#include <vector>

namespace hanto {
namespace {

// HF in kHz, 50 to 432 in MHz, microwave in GHz; cabrilloBandOfFrequency reads each back as its
// band, e.g. "1.2" falls below 2.3 and reads as 1200, "28000" passes every edge and reads as 28.
constexpr std::array<std::string_view, kBandCount> kCabrilloBands = {
    "1800", "3500", "7000", "10000", "14000", "18000", "21000", "24000",
    "28000", "50", "144", "432", "1.2", "2.3", "5.7", "10"};
// AM goes out as phone; Cabrillo has no column text for other modes.
constexpr std::array<std::string_view, kModeCount> kCabrilloModes = {"CW", "PH", "FM", "PH",
                                                                     "RY", ""};

void headerLine(std::string& out, const char* key, const std::string& value)
{
    // An empty value leaves out the whole line.
    if (!value.empty())
        formats::appendLinef(out, "%s: %s", key, value.c_str());
}

} // namespace

std::string_view cabrilloBandText(int band)
{
    return isRealBand(band) ? kCabrilloBands[static_cast<std::size_t>(band)] : std::string_view();
}

std::string_view cabrilloModeText(int mode)
{
    return mode >= 0 && mode < kModeCount ? kCabrilloModes[static_cast<std::size_t>(mode)]
                                          : std::string_view();
}

std::optional<QtcRecord> parseQtcMemo(std::string_view memo)
{
    QtcRecord r;
    std::string last;
    formats::FieldScanner s(memo);
    // The memo must begin "[QTC", then serial/count, a callsign, a date, a four-digit time and one
    // more word, in this order.
    s.literal('[').literal('Q').literal('T').literal('C');
    s.integer(r.serial).literal('/').integer(r.count).word(r.callsign);
    s.integer(r.year, 4).literal('-').integer(r.month, 2).literal('-').integer(r.day, 2);
    s.integer(r.hhmm, 4).word(last);
    // The trailing word must be present too, though it is read and not kept; a memo missing any of
    // the eight fields is not a QTC.
    if (s.fieldsRead() != 8)
        return std::nullopt;
    return r;
}

std::string writeCabrillo(QsoSpan qsos, const CabrilloHeader& header)
{
    std::vector<QtcRecord> qtcs;
    for (const auto& q : qsos) {
        if (auto qtc = parseQtcMemo(q->memo)) {
            // The carrier points into the QSOs of qsos, so qtcs must not outlive them.
            qtc->carrier = q.get();
            qtcs.push_back(std::move(*qtc));
        }
    }

    std::string out = "START-OF-LOG: 2.0\n";
    headerLine(out, "CONTEST", header.contest);
    headerLine(out, "CALLSIGN", header.callsign);
    headerLine(out, "CATEGORY", header.category);
    headerLine(out, "CLAIMED-SCORE", header.claimedScore);
    // CREATED-BY falls back to the program name alone.
    headerLine(out, "CREATED-BY", header.createdBy.empty() ? std::string(kProgramName) : header.createdBy);
    headerLine(out, "NAME", header.name);
    headerLine(out, "ADDRESS", header.address);

    const char* own = header.callsign.c_str();
    for (const auto& q : qsos) {
        // The time column is hour*100+minute, so 14:05 is written as 1405.
        formats::appendLinef(
            out, "QSO: %5s %2s %4.4d-%2.2d-%2.2d %4.4d %-13s %-3d %-6s %-13s %-3d %-6s %d",
            std::string(cabrilloBandText(q->band)).c_str(),
            std::string(cabrilloModeText(q->mode)).c_str(), q->year(), q->month(), q->day(),
            q->hour() * 100 + q->minute(), own, q->sentRst, q->sentNumber.c_str(),
            q->callsign.c_str(), q->receivedRst, q->receivedNumber.c_str(), q->txNumber);
    }
    // QTC lines follow every QSO line; each takes band and mode from the QSO carrying it, date,
    // time, callsign, serial and count from the memo, and then the carrier's time, callsign and
    // received exchange.
    for (const auto& t : qtcs) {
        const CQso& c = *t.carrier;
        formats::appendLinef(
            out, "QTC: %5s %2s %4.4d-%2.2d-%2.2d %4.4d %-13s %3.3d/%2.2d     %-13s %4.4d %-13s %-4s",
            std::string(cabrilloBandText(c.band)).c_str(),
            std::string(cabrilloModeText(c.mode)).c_str(), t.year, t.month, t.day, t.hhmm,
            t.callsign.c_str(), t.serial, t.count, own, c.hour() * 100 + c.minute(),
            c.callsign.c_str(), c.receivedNumber.c_str());
    }
    out += "END-OF-LOG:\n";
    return formats::toCrLf(out);
}

} // namespace hanto
