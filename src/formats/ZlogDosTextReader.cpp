// The zLog for DOS text reader: fixed columns of the narrow or wide layout; the
// year comes from the file's modification time.
#include "formats/LogReaders.h"

#include "formats/ReaderFields.h"

#include <algorithm>

namespace hanto {
namespace {

using namespace formats;

struct DosColumns {
    std::size_t numberWidth;
    std::size_t receivedRst;
    std::size_t receivedNumber;
    std::size_t p;   // last column of the multiplier
};

constexpr DosColumns kNarrow{10, 37, 40, 55};
constexpr DosColumns kWide{31, 58, 61, 97};

constexpr std::size_t kCallsign = 13, kSentRst = 24, kSentNumber = 27;
constexpr std::size_t kWideHeaderMin = 80;

struct Trailer {
    std::string operatorName;
    int tx = 0;
    std::string memo;
};

// Operator, TX# and memo behind the points. `fixedEnd` is where the points
// field ends (p + 16 unless a wide mode or points text pushed it right).
Trailer readTrailer(std::string_view line, std::size_t p, std::size_t fixedEnd)
{
    Trailer t;
    if (line.size() <= fixedEnd)
        return t;
    std::size_t pos = fixedEnd + 1;
    std::size_t next = 0;
    std::size_t end = 0;
    if (readOperator(line, fixedEnd + 1, true, t.operatorName, next)) {
        pos = next;
        // The writer puts the TX# right behind a long operator, with no blank.
        if (readTxNumber(line, pos, t.tx, end))
            pos = std::max(pos + 6, end + 1);
    }
    std::size_t txColumn = p + 36;
    if (readTxNumber(line, txColumn, t.tx, end))
        pos = std::max(txColumn + 6, end + 1);
    t.memo.assign(fromColumn(line, pos));
    return t;
}

} // namespace

std::optional<CQso> parseDosTextLine(std::string_view line, DosWidth width, int fileYear)
{
    if (line.empty() || line[0] == ';' || line[0] == 'm')
        return std::nullopt;
    const DosColumns& c = width == DosWidth::Wide ? kWide : kNarrow;
    CalendarParts when;
    when.year = fileYear;
    FieldScanner(line).integer(when.month).integer(when.day).integer(when.hhmm);
    when.clamp();

    std::string callsign(columnWord(line, kCallsign, kSentRst));
    int sentRst = integerOf(columns(line, kSentRst, 3));
    std::string sentNumber(columnWord(line, kSentNumber, kSentNumber + c.numberWidth));
    int receivedRst = integerOf(columns(line, c.receivedRst, 3));
    std::string receivedNumber(
        columnWord(line, c.receivedNumber, c.receivedNumber + c.numberWidth));

    const std::size_t p = c.p;
    std::string multi;
    if (p < line.size() && !isBlankChar(line[p]))
        multi.assign(columnWord(line, p - 5, p + 1));
    std::string_view band = columnWord(line, p + 3, p + 7);
    std::string_view mode = columnWord(line, p + 9, p + 12);
    // A mode wider than its three columns ("RTTY", "Other") pushes the points right.
    std::size_t modeEnd =
        mode.empty() ? p + 9 : static_cast<std::size_t>(mode.data() - line.data()) + mode.size();
    std::size_t pointsStart = std::max(p + 13, modeEnd + 1);
    FieldScanner pointsScan(line, pointsStart);
    int points = 0;
    std::size_t fixedEnd = p + 16;
    std::size_t digitsAt = pointsScan.peekNonBlank();
    if (pointsScan.integer(points).ok())
        fixedEnd = std::max({fixedEnd, pointsScan.position(), digitsAt + 3});

    Trailer t = readTrailer(line, p, fixedEnd);
    std::string_view power = powerLetterOfNumber(sentNumber);
    return CQso(when.year, when.month, when.day, when.hhmm, std::move(callsign), sentRst,
                std::move(sentNumber), receivedRst, std::move(receivedNumber), std::move(multi),
                std::string(), band, mode, power, clampField(points), t.tx,
                std::move(t.operatorName), std::move(t.memo));
}

TextLogHeader readDosTextLog(std::string_view bytes, int fileYear, const QsoSink& add)
{
    TextLines lines(bytes);
    std::string_view line;
    if (!lines.next(line))
        return {};
    DosWidth width = DosWidth::Narrow;
    if (!line.empty() && line[0] == 'm' && line.size() >= kWideHeaderMin)
        width = DosWidth::Wide;
    do {
        if (auto q = parseDosTextLine(line, width, fileYear))
            add(std::move(*q));
    } while (lines.next(line));
    return {};
}

} // namespace hanto
