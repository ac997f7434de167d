#pragma once
// The message memories: two CW banks (calling CQ, answering), two banks of voice
// captions, the cut-number table, and the macro expansion of a CW memory.
#include <array>
#include <string>
#include <string_view>

namespace hanto {

class Settings;

enum class MemoryBank { CwA = 0, CwB = 1, VoiceA = 2, VoiceB = 3 };

inline constexpr int kMemoriesPerBank = 10;
// Keys of every bank, in order: Fn01..Fn08, CQ1, CQ2.
extern const std::array<const char*, kMemoriesPerBank> kMemoryKeys;
// Sections of the four banks, in MemoryBank order.
extern const std::array<const char*, 4> kMemorySections;

struct MessageMemories {
    std::array<std::array<std::string, kMemoriesPerBank>, 4> banks;   // CP932
    std::string cutTable = "ANO";

    void load(const Settings& settings);
    void save(Settings& settings) const;
    const std::string& text(MemoryBank bank, int index) const
    {
        return banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(index)];
    }
};

// Replaces 1, 9 and 0 (in that order) by the three letters of the table; a table
// of any other length leaves the text alone.
std::string applyCutNumbers(std::string text, std::string_view cutTable);

// Every occurrence of `from` in `text` replaced by `to`, in place.
void replaceInPlace(std::string& text, std::string_view from, std::string_view to);

// What a CW memory's macros are filled with (CP932 texts).
struct MemoryFields {
    std::string myCallsign;
    std::string callsign;        // the console's callsign field
    std::string sentRst;
    std::string sendTemplate;    // the sent-number template, "$V$P" and the like
    std::string sentNumber;      // the template filled in, power letter left out
    int power = 2;
    std::string cutTable;
};

struct ExpandedMemory {
    std::string text;
    bool typeAhead = false;        // the callsign is to be sent while it is typed
    bool focusToNumber = false;    // the answer moves the console to the number now
};

// Expands "$M", then (for the answer to a caller: memory 2 from the commit key)
// a leading "$C" that arms the type-ahead, then "$C", "$R", "$X", "$V", "$Q"
// and "$P", each everywhere, in that order.
ExpandedMemory expandCwMemory(std::string_view memory, const MemoryFields& fields,
                              bool answerFromCommit);

} // namespace hanto
