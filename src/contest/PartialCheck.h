#pragma once
// "3) パーシャルチェック" and "4) スーパーパーシャルチェック": the stations that
// match what has been typed so far, from the log and from the super-check list.
// Rows are UTF-8 texts with TAB-separated columns; the CP932 values a double
// click copies into the console are kept beside them.
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

class CallsignIndex;
class CQso;
class EventSink;
enum class Control;
class Tally;

// The callsign pattern test: "." stands for one character not copied; the first
// literal piece may appear anywhere, later pieces must follow at once; no
// backtracking. Both texts are cut to their base calls first.
bool matchesPartial(std::string_view pattern, std::string_view candidate);

// The first literal piece of a pattern (after leading dots), cut to its base
// call: every candidate that matches contains it.
std::string_view firstLiteralPiece(std::string_view pattern);
// All literal pieces of a pattern (the runs between dots), of its base call.
std::vector<std::string_view> literalPieces(std::string_view pattern);

struct ConsoleValues {
    std::string callsign;   // CP932
    std::string number;
};

class PartialCheckWindow {
public:
    static constexpr const char* kTitle = "3) パーシャルチェック";
    static constexpr std::size_t kRowLimit = 50;

    std::vector<std::string> rows;
    std::vector<ConsoleValues> values;
    std::string status = "Total 0";

    void clear();
    void addQso(const CQso& qso);
    bool full() const { return rows.size() >= kRowLimit; }
    void finish();
    // Callsign and received number of the row to the console, focus to its callsign.
    void doubleClicked(int row, EventSink& frame) const;
};

class SuperCheckWindow {
public:
    static constexpr const char* kTitle = "4) スーパーパーシャルチェック";
    static constexpr std::size_t kRowLimit = 50;

    std::vector<std::string> rows;
    std::vector<ConsoleValues> values;
    std::string status = "0 hit";

    void clear();
    void add(std::string_view callsign, std::string_view info);
    bool full() const { return rows.size() >= kRowLimit; }
    void finish();
    void doubleClicked(int row, EventSink& frame) const;
};

// Patterns longer than this find nothing: no callsign in a log or in the
// super-check list is that long, and the work per key stays bounded.
inline constexpr std::size_t kLongestPattern = 16;

// Rebuilds both windows for the typed callsign.
void refreshPartial(const Tally& tally, CallsignIndex& index, std::string_view typed,
                    PartialCheckWindow& partial, SuperCheckWindow& superCheck);

// The QSO whose received number the console may take for the typed callsign:
// the last seen QSO with exactly that base call; nullptr when none.
const CQso* lookupPrevious(const Tally& tally, CallsignIndex& index, std::string_view typed);

// The partial window lists the QSOs of one multiplier instead.
void listMultiplierQsos(const Tally& tally, std::string_view code, PartialCheckWindow& partial);

// Puts the two values into the console (each when not empty) and moves the
// focus to the console field `focusControl`.
void copyToConsole(const ConsoleValues& values, Control focusControl, EventSink& frame);

} // namespace hanto
