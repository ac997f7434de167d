/*
 * Loads and saves the four memory banks and the cut table key by key, and fills a CW memory's
 * macros by plain substitutions in a fixed order. applyCutNumbers turns digits of the RST and the
 * sent number into the table's letters before they are inserted.
 */
#include "console/MessageMemories.h"

#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "log/QsoCodes.h"

namespace hanto {

const std::array<const char*, kMemoriesPerBank> kMemoryKeys = {
    "Fn01", "Fn02", "Fn03", "Fn04", "Fn05", "Fn06", "Fn07", "Fn08", "CQ1", "CQ2"};
const std::array<const char*, 4> kMemorySections = {"CwMsgMemoryA", "CwMsgMemoryB",
                                                    "VoiceMemoryA", "VoiceMemoryB"};

void MessageMemories::load(const Settings& settings)
{
    for (std::size_t b = 0; b < banks.size(); ++b)
        for (std::size_t k = 0; k < kMemoryKeys.size(); ++k)
            banks[b][k] = readText(settings, keys::MessageMemory.in(kMemorySections[b], kMemoryKeys[k]));
    cutTable = readText(settings, keys::CutNumberTable);
}

void MessageMemories::save(Settings& settings) const
{
    Settings::Batch batch(settings);
    for (std::size_t b = 0; b < banks.size(); ++b)
        for (std::size_t k = 0; k < kMemoryKeys.size(); ++k)
            write(settings, keys::MessageMemory.in(kMemorySections[b], kMemoryKeys[k]), banks[b][k]);
    write(settings, keys::CutNumberTable, cutTable);
}

// Searching resumes after the inserted text, so a `to` containing `from` is not replaced again; an
// empty `from` returns at once, since find would match it at every position forever.
void replaceInPlace(std::string& text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

std::string applyCutNumbers(std::string text, std::string_view cutTable)
{
    if (cutTable.size() != 3)
        return text;
    static constexpr char kDigits[] = {'1', '9', '0'};
    // One pass per digit, in table order: with "ANO", "599" becomes "5NN" and "001" becomes "OOA".
    for (std::size_t i = 0; i < 3; ++i)
        for (char& c : text)
            if (c == kDigits[i])
                c = cutTable[i];
    return text;
}

ExpandedMemory expandCwMemory(std::string_view memory, const MemoryFields& f,
                              bool answerFromCommit)
{
    ExpandedMemory out;
    std::string& t = out.text;
    t = memory;
    replaceInPlace(t, "$M", f.myCallsign);
    if (answerFromCommit) {
        // Every "$C" is removed here, not only the leading one, and the type-ahead is armed; an
        // answer memory without a leading "$C" instead moves the focus to the number.
        if (t.starts_with("$C")) {
            replaceInPlace(t, "$C", "");
            out.typeAhead = true;
        } else {
            out.focusToNumber = true;
        }
    }
    replaceInPlace(t, "$C", f.callsign);
    replaceInPlace(t, "$R", applyCutNumbers(f.sentRst, f.cutTable));
    replaceInPlace(t, "$X", f.sendTemplate);
    const std::string number = applyCutNumbers(f.sentNumber, f.cutTable);
    replaceInPlace(t, "$V", number);
    replaceInPlace(t, "$Q", number);
    // An out-of-range power falls back to index 2.
    const int power = f.power >= 0 && f.power < kPowerCount ? f.power : 2;
    replaceInPlace(t, "$P", kPowerLetters.substr(static_cast<std::size_t>(power), 1));
    return out;
}

} // namespace hanto
