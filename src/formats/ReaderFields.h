#pragma once
// Pieces shared by the zLog text readers.
#include "formats/TextInput.h"

#include <string>
#include <string_view>

namespace hanto::formats {

// "%s" that belongs to a fixed column: a word that would only begin at or after
// `limit` (the next column) is the next field's, so this field is empty and
// nothing is consumed. Keeps empty fields empty instead of shifting values.
void fieldWord(FieldScanner& scanner, std::string& out, std::size_t limit);
// The first word from `column` when it begins before `limit`; empty otherwise.
std::string_view columnWord(std::string_view line, std::size_t column, std::size_t limit);

// The power letter a sent number ends with, "P" when it ends otherwise.
std::string_view powerLetterOfNumber(std::string_view sentNumber);

// "%%name%%" at `at`: the operator (up to the next '%', at most 32 bytes) and
// the position after the closing "%%" (and one blank, when `skipBlank`).
// False when `at` does not hold "%%".
bool readOperator(std::string_view line, std::size_t at, bool skipBlank, std::string& name,
                  std::size_t& next);

// "TX#%d" at `at`; on success the TX# and where its digits end.
bool readTxNumber(std::string_view line, std::size_t at, int& tx, std::size_t& end);

// Calendar parts of a text line, kept in a range where later arithmetic is safe.
struct CalendarParts {
    int year = 0, month = 0, day = 0, hhmm = 0;
    void clamp();
};

} // namespace hanto::formats
