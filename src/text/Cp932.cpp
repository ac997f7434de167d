/*
 * Converts between UTF-8 and CP932 through two process-wide iconv converters, one per direction,
 * each created on first use and guarded by its own mutex. Pure-ASCII text skips iconv and is
 * copied as it is. Bad input is replaced one character at a time, so one bad character never fails
 * the whole text. fitLength and cutToBytes step over CP932 lead bytes, so a cut never splits a
 * double-byte character.
 */
#include "text/Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace hanto::text {
namespace {

// iconv descriptors are not thread-safe; each direction keeps one under a lock.
class Converter {
public:
    // When iconv_open fails, cd_ holds (iconv_t)-1 and convert returns its input unchanged.
    Converter(const char* to, const char* from, std::string replacement)
        : cd_(iconv_open(to, from)), replacement_(std::move(replacement)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string convert(std::string_view in, bool fromCp932)
    {
        std::string out;
        if (in.empty())
            return out;
        // The lock is held for the whole conversion because the descriptor carries conversion
        // state between iconv calls.
        std::lock_guard lock(mutex_);
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return std::string(in);
        // Resets the shift state so each call starts from the initial state.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.reserve(in.size() * 2);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[1024];
        // Output is produced in 1 KB pieces. Whatever a piece produced is appended before the
        // error is checked, so E2BIG only means the piece is full and the loop goes on.
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<size_t>(dst - buf));
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG)
                    continue;
                // Invalid or incomplete input: emit a replacement, skip one character.
                out += replacement_;
                // From CP932, a lead byte that has a following byte skips both bytes, and anything
                // else skips one. From UTF-8, the bad byte and the continuation bytes behind it
                // are skipped: E3 81 'A' skips E3 81 and resumes at 'A'.
                size_t skip = 1;
                if (fromCp932) {
                    if (isLeadByte(static_cast<unsigned char>(*src)) && srcLeft >= 2)
                        skip = 2;
                } else {
                    // Skip the bad byte and the continuation bytes behind it.
                    while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80)
                        ++skip;
                }
                src += skip;
                srcLeft -= skip;
                // Resets the state again so partial state from the skipped bytes does not carry
                // into the rest of the text.
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t cd_;
    std::string replacement_;
    std::mutex mutex_;
};

Converter& toCp932Converter()
{
    // A function-local static is initialised once, even with several threads, and lives until the
    // program exits.
    static Converter c("CP932", "UTF-8", "?");
    return c;
}

Converter& fromCp932Converter()
{
    static Converter c("UTF-8", "CP932", "\xEF\xBF\xBD");
    return c;
}

// Any byte of 0x80 or above sends the text through iconv; ASCII bytes are identical in both
// encodings.
bool isAscii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

std::string toCp932(std::string_view utf8)
{
    if (isAscii(utf8))
        return std::string(utf8);
    return toCp932Converter().convert(utf8, false);
}

std::string firstCharacterOutsideCp932(std::string_view utf8)
{
    // Each step takes a lead byte plus the continuation bytes after it, without checking that the
    // sequence is valid UTF-8. ASCII characters are never tested, so a literal '?' in the text is
    // not reported.
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 1;
        while (i + length < utf8.size() && (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80)
            ++length;
        const std::string_view one = utf8.substr(i, length);
        // Each character alone: the converter writes "?" for one it cannot map.
        if (static_cast<unsigned char>(one[0]) >= 0x80 && toCp932(one) == "?")
            return std::string(one);
        i += length;
    }
    return {};
}

std::string fromCp932(std::string_view cp932)
{
    if (isAscii(cp932))
        return std::string(cp932);
    return fromCp932Converter().convert(cp932, true);
}

// Example: 'A', 'B' and then a double-byte character with capacity 3. i goes 0, 1, 2, and the lead
// byte at 2 needs 4 bytes, more than 3, so the result is 2. A text that already fits is returned
// whole, even if it ends on a lone lead byte.
std::size_t fitLength(std::string_view s, std::size_t capacity)
{
    if (s.size() <= capacity)
        return s.size();
    std::size_t i = 0;
    while (i < capacity) {
        std::size_t step = isLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
        if (i + step > capacity)
            break;
        i += step;
    }
    return i;
}

std::string cutToBytes(std::string_view s, std::size_t capacity)
{
    return std::string(s.substr(0, fitLength(s, capacity)));
}

} // namespace hanto::text
