/*
 * Loads multiplier entries from data-file lines and answers which entry a received number names.
 * loadText splits each line piece into three words and hands them to add. add cuts the words to
 * their byte limits, derives the entry's number from the code, and records only the first entry of
 * each code in firstByCode_. So findEntry and isValidReceivedNumber see the file-order first
 * match, while entries_ keeps every duplicate in order.
 */
#include "contest/MultiplierTable.h"

#include "contest/ContestDefinition.h"
#include "contest/DataFileLines.h"
#include "io/FileIo.h"
#include "text/Cp932.h"

#include <climits>
#include <utility>

namespace hanto {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The C library's decimal conversion: optional sign, leading digits, 0 when
// there are none; clamped instead of overflowing.
int leadingNumber(std::string_view s)
{
    std::size_t at = 0;
    bool negative = false;
    if (at < s.size() && (s[at] == '+' || s[at] == '-'))
        negative = s[at++] == '-';
    long long value = 0;
    for (; at < s.size() && isDigit(s[at]); ++at) {
        value = value * 10 + (s[at] - '0');
        // Once the value passes INT_MAX it is pinned one above it, so further digits cannot
        // overflow. After negation "-99999999999" becomes exactly INT_MIN, and the positive case
        // is clamped to INT_MAX by the test below.
        if (value > INT_MAX)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value < INT_MIN ? INT_MIN : value);
}

} // namespace

std::string_view leadingDigits(std::string_view text)
{
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    return text.substr(0, n);
}

std::string multiplierOf(std::string_view received)
{
    // When none of the letters occurs, find_first_of gives npos and substr keeps the whole text.
    // For example "1012H" gives "1012", "1012" stays "1012", and "H" gives an empty text.
    return std::string(received.substr(0, received.find_first_of("HMLP")));
}

std::size_t MultiplierTable::load(const std::filesystem::path& file)
{
    auto bytes = io::readWholeFile(file);
    return bytes ? loadText(*bytes) : 0;
}

std::size_t MultiplierTable::loadText(std::string_view text)
{
    std::size_t added = 0;
    forEachDataLine(text, [&](std::string_view line) {
        auto words = firstWords(line);
        // A line of blanks only has no code; an entry with an empty code would
        // make an empty received number acceptable.
        if (words[0].empty())
            return;
        add(std::string(words[0]), std::string(words[1]), std::string(words[2]));
        ++added;
    });
    return added;
}

MultiplierEntry& MultiplierTable::add(std::string code, std::string name, std::string extra)
{
    auto entry = std::make_unique<MultiplierEntry>();
    // Over-long words are cut at a character boundary rather than refused, so the
    // rest of the line still counts.
    entry->code = text::cutToBytes(code, kMultiplierCodeLimit);
    entry->name = text::cutToBytes(name, kMultiplierNameLimit);
    entry->extra = text::cutToBytes(extra, kMultiplierExtraLimit);
    // The number comes from the already cut code: "13A" gives 13, and a code without leading
    // digits gives 0.
    entry->number = leadingNumber(entry->code);
    MultiplierEntry& added = *entry;
    // Each entry is heap-allocated through unique_ptr, so the pointer put into firstByCode_ stays
    // valid as entries_ grows. try_emplace leaves an earlier pointer in place for a repeated code.
    entries_.push_back(std::move(entry));
    firstByCode_.try_emplace(added.code, &added);
    return added;
}

void MultiplierTable::clear()
{
    // The map is emptied before the entries its pointers refer to are destroyed.
    firstByCode_.clear();
    entries_.clear();
}

const MultiplierEntry* MultiplierTable::findEntry(std::string_view code) const
{
    auto it = firstByCode_.find(std::string(code));
    return it == firstByCode_.end() ? nullptr : it->second;
}

MultiplierEntry* MultiplierTable::findEntry(std::string_view code)
{
    // The non-const lookup reuses the const one; the entries behind the pointers are owned
    // non-const by entries_.
    return const_cast<MultiplierEntry*>(std::as_const(*this).findEntry(code));
}

bool MultiplierTable::isValidReceivedNumber(std::string_view received,
                                            std::string_view sendTemplate,
                                            const MultiplierEntry** matched) const
{
    const bool power = isPowerContest(sendTemplate);
    // In a power contest only the leading digits are looked up, so "1012H" looks up "1012".
    // `matched` is set before the power letter is checked.
    const MultiplierEntry* entry = findEntry(power ? leadingDigits(received) : received);
    if (matched)
        *matched = entry;
    if (!entry)
        return false;
    if (!power)
        return true;
    // The letter must be the very last byte, so "1012HX" is refused even though "1012" matched an
    // entry.
    return !received.empty() && std::string_view("HLMP").find(received.back()) != std::string_view::npos;
}

} // namespace hanto
