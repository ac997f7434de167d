/*
 * Splits a file's bytes into lines and reads fields from them the way sscanf does, with every
 * index checked against the view's size. TextLines hands out views into the caller's bytes, so
 * those bytes must outlive the lines. FieldScanner keeps a position, an ok flag and a count of
 * fields read. Once a field fails, every later call returns at once, so readers can chain calls
 * and the fields not reached keep their defaults.
 */
#include "formats/TextInput.h"

#include "text/Cp932.h"

#include <charconv>
#include <climits>

namespace hanto::formats {

bool TextLines::next(std::string_view& line)
{
    // done_ marks that the final line without an LF has been handed out. A file ending in LF stops
    // when rest_ is empty, so it gives no empty last line: "A\n" gives only "A".
    if (done_ || rest_.empty())
        return false;
    std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
        line = rest_;
        rest_ = {};
        done_ = true;
    } else {
        line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
    }
    // Only one CR is dropped, so "AB\r\r\n" gives "AB\r".
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::size_t nul = line.find('\0');
    // Cut at NUL before the length check, so the 255-byte limit applies to the text part only.
    if (nul != std::string_view::npos)
        line = line.substr(0, nul);
    if (line.size() > kMaxLineBytes)
        line = line.substr(0, text::fitLength(line, kMaxLineBytes));
    return true;
}

bool isBlankChar(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view columns(std::string_view line, std::size_t column, std::size_t length)
{
    // A column past the end gives an empty view instead of letting substr throw; substr itself
    // clips the length.
    if (column >= line.size())
        return {};
    return line.substr(column, length);
}

std::string_view fromColumn(std::string_view line, std::size_t column)
{
    // Same guard as columns, with no length limit.
    return column >= line.size() ? std::string_view() : line.substr(column);
}

std::string_view cutAtBlank(std::string_view text)
{
    std::size_t n = 0;
    while (n < text.size() && !isBlankChar(text[n]))
        ++n;
    return text.substr(0, n);
}

std::string_view firstWordFrom(std::string_view line, std::size_t column)
{
    std::size_t p = column;
    while (p < line.size() && isBlankChar(line[p]))
        ++p;
    return cutAtBlank(fromColumn(line, p));
}

int integerOf(std::string_view text)
{
    int value = 0;
    // A failed scan leaves value at 0, so "" and "abc" both read as 0.
    FieldScanner(text).integer(value);
    return value;
}

int clampField(int value)
{
    constexpr int kLimit = 1'000'000;
    // For example, 2,500,000 becomes 1,000,000 and -3,000,000 becomes -1,000,000.
    return value < -kLimit ? -kLimit : (value > kLimit ? kLimit : value);
}

FieldScanner& FieldScanner::skipBlanks()
{
    while (pos_ < text_.size() && isBlankChar(text_[pos_]))
        ++pos_;
    return *this;
}

std::size_t FieldScanner::peekNonBlank() const
{
    std::size_t p = pos_;
    while (p < text_.size() && isBlankChar(text_[p]))
        ++p;
    return p;
}

FieldScanner& FieldScanner::integer(int& out, std::size_t width)
{
    if (!ok_)
        return *this;
    skipBlanks();
    // The width counts from after the blanks, sign included: width 2 on "-123" reads -1 and leaves
    // pos_ at the "2".
    std::size_t limit = width == 0 ? text_.size() : std::min(text_.size(), pos_ + width);
    std::size_t p = pos_;
    bool negative = false;
    if (p < limit && (text_[p] == '+' || text_[p] == '-')) {
        negative = text_[p] == '-';
        ++p;
    }
    std::size_t digitsStart = p;
    long long value = 0;
    while (p < limit && text_[p] >= '0' && text_[p] <= '9') {
        // The value stops growing once past INT_MAX, so the long long cannot overflow. Later
        // digits are still consumed, so "99999999999" gives INT_MAX.
        if (value <= INT_MAX)
            value = value * 10 + (text_[p] - '0');
        ++p;
    }
    // A lone sign fails; pos_ stays after the skipped blanks and the sign is not consumed.
    if (p == digitsStart) {
        ok_ = false;
        return *this;
    }
    if (negative)
        value = -value;
    // Saturates both ways, so "-99999999999" gives INT_MIN.
    out = value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
    pos_ = p;
    ++read_;
    return *this;
}

FieldScanner& FieldScanner::decimal(double& out)
{
    if (!ok_)
        return *this;
    skipBlanks();
    std::size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) {
        negative = text_[p] == '-';
        ++p;
    }
    std::size_t start = p;
    bool digits = false;
    // Digits on either side of the point count, so ".5" and "5." are read, but "." alone fails.
    auto digitRun = [&] {
        while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
            digits = true;
            ++p;
        }
    };
    digitRun();
    if (p < text_.size() && text_[p] == '.') {
        ++p;
        digitRun();
    }
    if (!digits) {
        ok_ = false;
        return *this;
    }
    // Rounded like the C library reads it, so 2.3 and 5.7 meet the band edges exactly.
    double value = 0.0;
    // Only the digits and the point are passed, without the sign; fixed format means an exponent
    // is never read.
    std::from_chars(text_.data() + start, text_.data() + p, value, std::chars_format::fixed);
    out = negative ? -value : value;
    pos_ = p;
    ++read_;
    return *this;
}

FieldScanner& FieldScanner::word(std::string& out)
{
    if (!ok_)
        return *this;
    skipBlanks();
    std::size_t p = pos_;
    while (p < text_.size() && !isBlankChar(text_[p]))
        ++p;
    // A word needs at least one non-blank byte; at the end of the text it fails.
    if (p == pos_) {
        ok_ = false;
        return *this;
    }
    out.assign(text_.substr(pos_, p - pos_));
    pos_ = p;
    ++read_;
    return *this;
}

FieldScanner& FieldScanner::literal(char c)
{
    if (!ok_)
        return *this;
    // Unlike numbers and words, a literal skips no blanks before it.
    if (pos_ < text_.size() && text_[pos_] == c)
        ++pos_;
    else
        ok_ = false;
    return *this;
}

} // namespace hanto::formats
