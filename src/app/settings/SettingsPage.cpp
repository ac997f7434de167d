/*
 * Supplies the parsing and checking helpers that the settings pages apply to edit-field text.
 * parseWhole trims blanks and one leading '+', and accepts the text only when std::from_chars
 * consumes all of it. checkInteger and checkNumber build on it, and on failure they produce the
 * operator's message naming the field by its label without the mnemonic. formatOneDecimal writes
 * numbers for the settings file with std::to_chars, which does not depend on the C locale.
 */
#include "app/settings/SettingsPage.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace hanto {
namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

template <class T>
std::optional<T> parseWhole(std::string_view text)
{
    text = trimmed(text);
    // from_chars takes no '+' sign, so one is dropped here; "++5" still fails on the second '+'.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Empty text is refused explicitly, a value outside T's range sets ec, and ptr != end rejects
    // trailing characters: " 12 " parses as 12, while "12a" gives nothing.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::string numberText(double value)
{
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

FieldError rangeError(int field, std::string_view label, const std::string& min,
                      const std::string& max, const char* kind)
{
    return {field, "「" + labelWithoutMnemonic(label) + "」には " + min + " から " + max +
                       " までの" + kind + "を入力してください。"};
}

} // namespace

std::optional<int> parseInteger(std::string_view text) { return parseWhole<int>(text); }

std::optional<double> parseNumber(std::string_view text)
{
    auto value = parseWhole<double>(text);
    // For double, from_chars also reads "inf" and "nan", which no field may hold.
    if (value && !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<FieldError> checkInteger(int field, std::string_view label, std::string_view text,
                                       int min, int max)
{
    auto value = parseInteger(text);
    if (value && *value >= min && *value <= max)
        return std::nullopt;
    // Only a check over the whole int range leaves the bounds out of the message.
    if (min == std::numeric_limits<int>::min() && max == std::numeric_limits<int>::max())
        return FieldError{field, "「" + labelWithoutMnemonic(label) + "」には整数を入力してください。"};
    return rangeError(field, label, std::to_string(min), std::to_string(max), "整数");
}

std::optional<FieldError> checkInteger(int field, std::string_view label, std::string_view text,
                                       IntKey key)
{
    return checkInteger(field, label, text, key.min(), key.max());
}

std::optional<FieldError> checkNumber(int field, std::string_view label, std::string_view text,
                                      double min, double max)
{
    auto value = parseNumber(text);
    if (value && *value >= min && *value <= max)
        return std::nullopt;
    return rangeError(field, label, numberText(min), numberText(max), "数値");
}

std::string labelWithoutMnemonic(std::string_view label)
{
    // A trailing "(&X)" names the key only; the field is what stands before it.
    if (label.ends_with(')')) {
        const auto open = label.rfind("(&");
        if (open != std::string_view::npos)
            label = label.substr(0, open);
    }
    std::string out;
    // A lone '&' is skipped and "&&" gives one '&', so "A&&B" becomes "A&B" and "&Save" becomes
    // "Save".
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&') {
            if (i + 1 < label.size() && label[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += label[i];
    }
    return out;
}

std::string formatOneDecimal(double value)
{
    char buffer[64];
    // A value too wide for 64 characters in fixed form, such as 1e100 with its 101 digits, falls
    // back to "0.0".
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0.0");
}

} // namespace hanto
