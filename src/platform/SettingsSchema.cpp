/*
 * Turns schema handles into Settings calls, taking section, key and default from the handle's
 * table row. Table texts are UTF-8, so defaults go through fileText to become CP932 before
 * reaching Settings. Text rows marked upper are ASCII-upper-cased on both reading and writing.
 * Family handles build a NamedTextKey from a caller's name.
 */
#include "platform/SettingsSchema.h"

#include "platform/Settings.h"
#include "text/AsciiCase.h"
#include "text/Cp932.h"

namespace hanto {
namespace {

// The table's texts are written as the operator reads them; the file holds CP932.
std::string fileText(std::string_view utf8)
{
    // Pure ASCII is the same in CP932, so "NONE" passes unchanged. "ALLJAコンテスト" is converted.
    for (unsigned char c : utf8)
        if (c >= 0x80)
            return text::toCp932(utf8);
    return std::string(utf8);
}

} // namespace

NamedTextKey TextFamily::key(std::string_view name) const
{
    // The section comes from the row, and the name becomes the key. For example,
    // WindowPlacement.key("Foo") gives key Foo in section "Window".
    return {&row(), std::string(row().section), std::string(name)};
}

NamedTextKey TextFamily::in(std::string_view section, std::string_view name) const
{
    NamedTextKey member{&row(), std::string(section), std::string(name)};
    // Lookup is exact and case-sensitive, unlike the Settings lookups.
    // MessageMemory.in("CwMsgMemoryA", "Fn02") gets "$C 5NN $X". With no match, defaultText stays
    // empty and readText falls back to the row's text.
    for (const MemberDefault& d : kMemberDefaults)
        if (d.section == section && d.key == name)
            member.defaultText = d.text;
    return member;
}

int readInt(const Settings& settings, IntKey key)
{
    return settings.getInt(key.section(), key.key(), key.defaultNumber());
}

int readInt(const Settings& settings, IntKey key, int fallback)
{
    // Used for rows whose default the running program decides.
    return settings.getInt(key.section(), key.key(), fallback);
}

bool readFlag(const Settings& settings, FlagKey key)
{
    // Any nonzero number is on. A stored "abc" parses as 0, which is off.
    return settings.getInt(key.section(), key.key(), key.defaultNumber()) != 0;
}

int readInt(const Settings& settings, FlagKey key)
{
    return settings.getInt(key.section(), key.key(), key.defaultNumber());
}

std::string defaultText(TextKey key) { return fileText(key.row().text); }
std::string defaultText(DecimalKey key) { return fileText(key.row().text); }

std::string readText(const Settings& settings, TextKey key)
{
    return readText(settings, key, defaultText(key));
}

std::string readText(const Settings& settings, TextKey key, std::string_view fallback)
{
    std::string value = settings.getString(key.section(), key.key(), fallback);
    // Stored lowercase text is upper-cased too, as are defaults and fallbacks.
    return key.row().upper ? text::upperAscii(value) : value;
}

std::string readText(const Settings& settings, DecimalKey key)
{
    // The decimal comes back as text and is never parsed here.
    return settings.getString(key.section(), key.key(), defaultText(key));
}

std::string readText(const Settings& settings, const NamedTextKey& key)
{
    return settings.getString(key.section, key.key,
                              fileText(key.defaultText.empty() ? key.row->text : key.defaultText));
}

std::string readText(const Settings& settings, const NamedTextKey& key, std::string_view fallback)
{
    // This fallback is passed through as given, with no CP932 conversion.
    return settings.getString(key.section, key.key, fallback);
}

std::string readAsText(const Settings& settings, IntKey key)
{
    // A missing key gives the default as digits, for example "4800" for RigBaud.
    return settings.getString(key.section(), key.key(), std::to_string(key.defaultNumber()));
}

std::optional<std::string> readStoredText(const Settings& settings, TextKey key)
{
    // hasKey separates a missing key from one stored as an empty string.
    if (!settings.hasKey(key.section(), key.key()))
        return std::nullopt;
    return settings.getString(key.section(), key.key());
}

void write(Settings& settings, IntKey key, int value)
{
    settings.setInt(key.section(), key.key(), value);
}

void write(Settings& settings, IntKey key, std::string_view text)
{
    // The typed text is stored unchecked, and getInt parses it later.
    settings.setString(key.section(), key.key(), text);
}

void write(Settings& settings, FlagKey key, bool on)
{
    settings.setInt(key.section(), key.key(), on ? 1 : 0);
}

void write(Settings& settings, TextKey key, std::string_view value)
{
    // Stored case always matches what readText returns.
    settings.setString(key.section(), key.key(), key.row().upper ? text::upperAscii(value) : std::string(value));
}

void write(Settings& settings, DecimalKey key, std::string_view value)
{
    settings.setString(key.section(), key.key(), value);
}

void write(Settings& settings, const NamedTextKey& key, std::string_view value)
{
    // No upper-casing is applied here, even if the family row is marked upper.
    settings.setString(key.section, key.key, value);
}

} // namespace hanto
