/*
 * Builds an ADIF text from a header of program fields ended by <EOH>, then one record per QSO
 * ended by <EOR>, and turns its line ends into CR LF last. Each record moves the QSO's time to
 * UTC, turns its texts from CP932 into one-line UTF-8, and leaves out empty texts, unknown bands,
 * nameless modes and zero reports.
 */
#include "formats/AdifWriter.h"

#include "formats/AdifFields.h"
#include "formats/TextOutput.h"
#include "text/Cp932.h"

#include <charconv>

namespace hanto {
namespace {

using adif::Calendar;

// "<NAME:length>value", the length in bytes of the value as written; fields
// on one line are parted by a blank.
void field(std::string& out, std::string_view name, std::string_view value)
{
    // Room for any std::size_t in decimal.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value.size()).ptr;
    // A field that starts a line gets no leading blank; the header's fields each end with '\n' for
    // this.
    if (!out.empty() && out.back() != '\n')
        out += ' ';
    out += '<';
    out += name;
    out += ':';
    out.append(digits, end);
    out += '>';
    out += value;
}

// Records hold CP932; current loggers read ADIF texts as UTF-8. ADIF's string
// fields carry no line ends, so control characters go out as blanks.
void textField(std::string& out, std::string_view name, std::string_view cp932)
{
    // The conversion happens before field measures the value, so the written length is the UTF-8
    // byte count.
    if (!cp932.empty())
        field(out, name, text::fromCp932(formats::oneLine(cp932)));
}

void numberField(std::string& out, std::string_view name, int value)
{
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    field(out, name, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void twoDigits(char* at, int value)
{
    // Only the last two digits are written: 123 gives "23", and the modulo keeps larger values
    // from writing a non-digit.
    at[0] = static_cast<char>('0' + value / 10 % 10);
    at[1] = static_cast<char>('0' + value % 10);
}

// "YYYYMMDD" and "HHMMSS".
std::string dateText(const Calendar& c)
{
    std::string s = formats::cformat("%04d", c.year);
    char md[4];
    twoDigits(md, c.month);
    twoDigits(md + 2, c.day);
    s.append(md, 4);
    return s;
}

std::string timeText(const Calendar& c)
{
    char t[6];
    twoDigits(t, c.hour);
    twoDigits(t + 2, c.minute);
    twoDigits(t + 4, c.second);
    return std::string(t, 6);
}

void writeRecord(std::string& out, const CQso& q, const AdifExportHeader& header,
                 const std::string& station)
{
    // Japan-time logs are shifted back nine hours: 0900 JST goes out as TIME_ON 000000 of the same
    // day, 0500 JST as 200000 of the day before.
    Calendar utc = adif::calendarOf(header.utcLog ? q.time : q.time - adif::kJstOffsetSeconds);
    textField(out, "CALL", q.callsign);
    field(out, "QSO_DATE", dateText(utc));
    field(out, "TIME_ON", timeText(utc));
    if (auto band = adif::bandName(q.band); !band.empty())
        field(out, "BAND", band);
    if (auto mode = adif::modeName(q.mode); !mode.empty())
        field(out, "MODE", mode);
    // A zero report is left out rather than written as 0.
    if (q.sentRst > 0)
        numberField(out, "RST_SENT", q.sentRst);
    if (q.receivedRst > 0)
        numberField(out, "RST_RCVD", q.receivedRst);
    textField(out, "STX_STRING", q.sentNumber);
    textField(out, "SRX_STRING", q.receivedNumber);
    if (!station.empty())
        field(out, "STATION_CALLSIGN", station);
    textField(out, "OPERATOR", q.operatorName);
    textField(out, "COMMENT", q.memo);
    out += " <EOR>\n";
}

} // namespace

std::string writeAdif(QsoSpan qsos, const AdifExportHeader& header)
{
    Calendar created = adif::calendarOf(header.createdUtc);
    // Text before the first tag is a free comment; the reader skips text between tags.
    std::string out = "Hanto ADIF export\n";
    field(out, "ADIF_VER", "3.1.4");
    out += '\n';
    field(out, "PROGRAMID", "Hanto");
    out += '\n';
    field(out, "PROGRAMVERSION", header.programVersion);
    out += '\n';
    field(out, "CREATED_TIMESTAMP", dateText(created) + " " + timeText(created));
    out += "\n<EOH>\n";

    // Converted once here instead of once per record.
    const std::string station = text::fromCp932(formats::oneLine(header.stationCallsign));
    // An estimate of the bytes per record; too low a guess only costs reallocations.
    out.reserve(out.size() + qsos.size() * 240);
    for (const auto& q : qsos)
        writeRecord(out, *q, header, station);
    return formats::toCrLf(out);
}

} // namespace hanto
