#pragma once
// Reading the text logs: lines of at most 255 bytes, fixed columns and
// scanf-like fields. Every access is bounded by the line, so any bytes are safe.
#include <cstddef>
#include <string>
#include <string_view>

namespace hanto::formats {

constexpr std::size_t kMaxLineBytes = 255;

// Splits file bytes into lines. A line loses its LF and then one CR; it ends at
// a NUL byte (the rest is not text); a line longer than 255 bytes keeps its
// first 255 bytes (at a character boundary) and the rest of it is dropped, so
// the tail of a damaged line never turns into a QSO of its own.
class TextLines {
public:
    explicit TextLines(std::string_view bytes) : rest_(bytes) {}
    bool next(std::string_view& line);

private:
    std::string_view rest_;
    bool done_ = false;
};

bool isBlankChar(char c);

// The `length` bytes from `column`, clipped to the line.
std::string_view columns(std::string_view line, std::size_t column, std::size_t length);
std::string_view fromColumn(std::string_view line, std::size_t column);
// The text up to its first blank.
std::string_view cutAtBlank(std::string_view text);
// The first run of non-blank bytes at or after `column`.
std::string_view firstWordFrom(std::string_view line, std::size_t column);
// The C library's decimal conversion: leading blanks, sign, digits; anything
// else reads as 0; values beyond int saturate.
int integerOf(std::string_view text);
// Keeps a parsed calendar value or point count within +-1,000,000, where the
// time conversion and the per-band point sums cannot overflow.
int clampField(int value);

// Reads fields the way sscanf does: numbers and words skip leading blanks, a
// literal character must match exactly, and reading stops at the first field
// that does not match (later fields keep their defaults).
class FieldScanner {
public:
    explicit FieldScanner(std::string_view text, std::size_t position = 0)
        : text_(text), pos_(position < text.size() ? position : text.size()) {}

    // "%d" (with an optional maximum width, sign included).
    FieldScanner& integer(int& out, std::size_t width = 0);
    // A decimal number with an optional fraction: sign, digits, '.', digits.
    FieldScanner& decimal(double& out);
    // "%s": a run of non-blank bytes.
    FieldScanner& word(std::string& out);
    // A literal character of the format.
    FieldScanner& literal(char c);
    FieldScanner& skipBlanks();

    bool ok() const { return ok_; }
    int fieldsRead() const { return read_; }
    std::size_t position() const { return pos_; }
    // Where the next field would begin after blanks.
    std::size_t peekNonBlank() const;

private:
    std::string_view text_;
    std::size_t pos_;
    bool ok_ = true;
    int read_ = 0;
};

} // namespace hanto::formats
