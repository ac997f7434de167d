// The zLog for Windows text reader: the columns of the writer's layout, read
// back field by field.
#include "formats/LogReaders.h"

#include "formats/ReaderFields.h"

#include <algorithm>

namespace hanto {
namespace {

using namespace formats;

// Columns of the writer's fixed part.
constexpr std::size_t kCallsign = 17, kCallsignWidth = 13;
constexpr std::size_t kReports = 30;
constexpr std::size_t kReceivedRst = 42;   // where a sent number can no longer begin
constexpr std::size_t kMulti1 = 54, kMulti2 = 60, kMultiWidth = 6;
constexpr std::size_t kBandMode = 66;
constexpr std::size_t kMode = 71;          // where a band text can no longer begin
constexpr std::size_t kPoints = 76;        // where a mode text can no longer begin
constexpr std::size_t kPointsWidth = 3;
constexpr std::size_t kFixedEnd = 79;
constexpr std::size_t kTxColumn = 98;
constexpr std::size_t kTxFieldWidth = 6;   // "TX#%-3d"

std::string multiplierAt(std::string_view line, std::size_t column)
{
    std::string_view m = cutAtBlank(columns(line, column, kMultiWidth));
    return m == "-" ? std::string() : std::string(m);
}

struct Trailer {
    std::string operatorName;
    int tx = 0;
    std::string memo;
};

// Operator, TX# and memo behind the fixed part. A mode or points text wider
// than its column pushes them right, so they start where the points end.
Trailer readTrailer(std::string_view line, std::size_t fixedEnd)
{
    Trailer t;
    std::size_t pos = fixedEnd;
    std::size_t next = 0;
    if (readOperator(line, fixedEnd, true, t.operatorName, next))
        pos = next;
    std::size_t end = 0;
    if (readTxNumber(line, pos, t.tx, end))
        pos = std::max(pos + kTxFieldWidth, end);
    if (readTxNumber(line, kTxColumn, t.tx, end))
        pos = std::max(kTxColumn + kTxFieldWidth, end);
    t.memo.assign(fromColumn(line, pos));
    return t;
}

} // namespace

std::optional<CQso> parseWinTextLine(std::string_view line)
{
    if (line.empty() || line[0] == ';' || line[0] == 'z')
        return std::nullopt;
    CalendarParts when;
    int hour = 0, minute = 0;
    FieldScanner(line).integer(when.year).literal('/').integer(when.month).literal('/')
        .integer(when.day).integer(hour).literal(':').integer(minute);
    when.hhmm = clampField(hour) * 100 + clampField(minute);
    when.clamp();

    std::string callsign(cutAtBlank(columns(line, kCallsign, kCallsignWidth)));

    int sentRst = 0, receivedRst = 0;
    std::string sentNumber, receivedNumber;
    FieldScanner reports(line, kReports);
    reports.integer(sentRst);
    fieldWord(reports, sentNumber, kReceivedRst);
    reports.integer(receivedRst);
    fieldWord(reports, receivedNumber, kMulti1);

    std::string band, mode;
    int points = 0;
    FieldScanner tail(line, kBandMode);
    fieldWord(tail, band, kMode);
    fieldWord(tail, mode, kPoints);
    std::size_t fixedEnd = kFixedEnd;
    std::size_t pointsStart = tail.peekNonBlank();
    if (tail.integer(points).ok())
        fixedEnd = std::max({kFixedEnd, tail.position(), pointsStart + kPointsWidth});

    Trailer t = readTrailer(line, fixedEnd);
    std::string_view power = powerLetterOfNumber(sentNumber);
    return CQso(when.year, when.month, when.day, when.hhmm, std::move(callsign), sentRst,
                std::move(sentNumber), receivedRst, std::move(receivedNumber),
                multiplierAt(line, kMulti1), multiplierAt(line, kMulti2), band, mode, power,
                clampField(points), t.tx, std::move(t.operatorName), std::move(t.memo));
}

TextLogHeader readWinTextLog(std::string_view bytes, const QsoSink& add)
{
    TextLines lines(bytes);
    std::string_view line;
    while (lines.next(line))
        if (auto q = parseWinTextLine(line))
            add(std::move(*q));
    return {};
}

} // namespace hanto
