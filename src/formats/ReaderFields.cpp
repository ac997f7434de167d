/*
 * Helpers the zLog text readers share: bounded fixed-column words, the power letter of a sent
 * number, the "%%operator%%" and "TX#" markers, and clamping of calendar values.
 */
#include "formats/ReaderFields.h"

#include "text/Cp932.h"

namespace hanto::formats {

// The longest operator name kept, in bytes.
constexpr std::size_t kOperatorMax = 32;

void fieldWord(FieldScanner& scanner, std::string& out, std::size_t limit)
{
    // A scanner that has already failed makes word() do nothing, so only a live scanner whose next
    // word starts at or past limit is stopped here, and it consumes nothing.
    if (scanner.ok() && scanner.peekNonBlank() >= limit)
        return;
    scanner.word(out);
}

std::string_view columnWord(std::string_view line, std::size_t column, std::size_t limit)
{
    std::size_t p = column;
    while (p < line.size() && isBlankChar(line[p]))
        ++p;
    if (p >= limit)
        return {};
    return cutAtBlank(fromColumn(line, p));
}

std::string_view powerLetterOfNumber(std::string_view sentNumber)
{
    static constexpr std::string_view kLetters = "PLMH";
    if (!sentNumber.empty()) {
        // Only the last byte counts: "123H" gives "H", while "123" gives "P".
        std::size_t at = kLetters.find(sentNumber.back());
        if (at != std::string_view::npos)
            return kLetters.substr(at, 1);
    }
    return "P";
}

bool readOperator(std::string_view line, std::size_t at, bool skipBlank, std::string& name,
                  std::size_t& next)
{
    if (columns(line, at, 2) != "%%")
        return false;
    std::string_view rest = fromColumn(line, at + 2);
    // The name ends at the first '%', so "%%AB%%" gives AB.
    std::string_view raw = rest.substr(0, rest.find('%'));
    name.assign(raw.substr(0, text::fitLength(raw, kOperatorMax)));
    // With no closing "%%", the name runs to the line end and next becomes the line size.
    std::size_t close = line.find("%%", at + 2);
    if (close == std::string_view::npos) {
        next = line.size();
        return true;
    }
    next = close + 2;
    if (skipBlank && next < line.size() && line[next] == ' ')
        ++next;
    return true;
}

bool readTxNumber(std::string_view line, std::size_t at, int& tx, std::size_t& end)
{
    if (columns(line, at, 3) != "TX#")
        return false;
    FieldScanner s(line, at + 3);
    int value = 0;
    // A TX# without digits leaves tx unchanged but still returns true, and end is just past the
    // blanks that integer skipped.
    if (s.integer(value).ok())
        tx = value;
    end = s.position();
    return true;
}

void CalendarParts::clamp()
{
    // Each part is held within plus or minus 1,000,000.
    year = clampField(year);
    month = clampField(month);
    day = clampField(day);
    hhmm = clampField(hhmm);
}

} // namespace hanto::formats
