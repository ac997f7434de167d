/*
 * Speaks rigctld's extended text answers. received cuts the incoming bytes into lines, and line
 * folds the "Frequency:", "Mode:" and "VFO:" answers into the held frequency, mode and VFO state.
 * Each "RPRT" line closes the block whose header was seen last. A reading is reported only when
 * the closing block is the one headed "get_vfo:" and a frequency has already arrived, so poll must
 * ask for the VFO last. Commands go out as "+"-prefixed text lines.
 */
#include "rig/RigctldProtocol.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace hanto::rigctld {
namespace {

// A rig mode paired with a Hamlib mode name; several rig modes share one name, and kRigDig and
// kRigAm each appear under more than one name.
struct ModeName {
    int mode;
    const char* name;
};

// Sent: the first row of a rig mode wins. Read: every row.
constexpr ModeName kModes[] = {
    {kRigCw, "CW"},       {kRigCwN, "CW"},      {kRigLsb, "LSB"},    {kRigUsb, "USB"},
    {kRigAm, "AM"},       {kRigAmN, "AM"},      {kRigFm, "FM"},      {kRigFmN, "FM"},
    {kRigFmW, "WFM"},     {kRigFsk, "RTTY"},    {kRigCwR, "CWR"},    {kRigCwNR, "CWR"},
    {kRigFskR, "RTTYR"},  {kRigPkt, "PKTFM"},   {kRigDig, "PKTUSB"}, {kRigDig, "PKTLSB"},
    {kRigAm, "SAM"},      {kRigDig, "PKTAM"},
};

// A Hamlib VFO name and the program's VFO state letter; names are matched exactly, so both "MEM"
// and "Mem" need rows.
struct VfoName {
    const char* name;
    char state;
};

constexpr VfoName kVfos[] = {
    {"VFOA", 'A'}, {"Main", 'A'}, {"MainA", 'A'}, {"A", 'A'}, {"VFOB", 'B'},
    {"Sub", 'B'},  {"MainB", 'B'}, {"B", 'B'},    {"MEM", 'M'}, {"Mem", 'M'},
};

// Callers check startsWith first, because substr throws when the prefix is longer than the text.
std::string_view after(std::string_view text, std::string_view prefix)
{
    std::string_view rest = text.substr(prefix.size());
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    return rest;
}

// substr clamps to the text's length, so a text shorter than the prefix just compares unequal.
bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

// Linear scan, so the first row wins: kRigCwN goes out as "CW".
const char* hamlibMode(int rigMode)
{
    for (const auto& m : kModes)
        if (m.mode == rigMode)
            return m.name;
    return "";
}

// Exact, case-sensitive match; for example "PKTLSB" gives kRigDig, and an unknown name gives
// kRigOther.
int rigModeOfHamlib(std::string_view name)
{
    for (const auto& m : kModes)
        if (name == m.name)
            return m.mode;
    return kRigOther;
}

char vfoOfHamlib(std::string_view name)
{
    for (const auto& v : kVfos)
        if (name == v.name)
            return v.state;
    return 0;
}

// A line that has not yet ended stays in pending_ for the next call; each complete line, with a
// trailing CR removed, goes to line in arrival order.
void Protocol::received(std::string_view bytes, RigContext& context)
{
    pending_.append(bytes);
    for (;;) {
        auto end = pending_.find('\n');
        if (end == std::string::npos)
            break;
        // The line is copied out before erase, because erase shifts the buffer that a view would
        // point into.
        std::string text = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        line(text, context);
    }
    // A tail with no newline that grows past kMaxPending (4096 bytes) is thrown away whole, so the
    // buffer stays bounded.
    if (pending_.size() > kMaxPending)
        pending_.clear();
}

void Protocol::line(std::string_view text, RigContext& context)
{
    // Every line is logged with its newline restored, before it is parsed.
    context.rigLog(std::string(text) + "\n");
    if (startsWith(text, "Frequency:")) {
        auto digits = after(text, "Frequency:");
        double hz = 0;
        // from_chars ignores the locale and stops at the first character that is not part of a
        // number. A value that is not finite, is negative or fails to parse leaves hz_ unchanged,
        // and hz_ starts at -1 so nothing is reported before the first valid frequency.
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), hz);
        if (ec == std::errc() && std::isfinite(hz) && hz >= 0)
            hz_ = hz;
    } else if (startsWith(text, "Mode:")) {
        mode_ = rigModeOfHamlib(after(text, "Mode:"));
    } else if (startsWith(text, "VFO:")) {
        char state = vfoOfHamlib(after(text, "VFO:"));
        // An unknown VFO name leaves the context's state as it was.
        if (state)
            context.setVfoState(state);
    } else if (startsWith(text, "RPRT")) {
        // One reading per poll, when the last query of the poll is answered.
        if (block_ == "get_vfo:" && hz_ >= 0) {
            char state = context.vfoState();
            // 'B' gives index 1, 'M' gives 2, and anything else gives 0. Memory has no stored-mode
            // slot, so it is reported but its mode is not stored.
            int index = state == 'B' ? 1 : state == 'M' ? 2 : 0;
            if (index < 2)
                context.setStoredMode(index, mode_);
            context.report(hz_, mode_, index);
        }
        // Cleared on every RPRT, so a later RPRT with no header cannot report again.
        block_.clear();
    } else if (!text.empty() && text.back() == ':' && text.find(' ') == std::string_view::npos) {
        block_ = std::string(text);
    }
}

// The frequency command comes first and the mode command second. A negative hz is clamped to 0,
// and %.0f rounds to whole hertz: 7025000.4 becomes "+F 7025000". When the mode has no Hamlib
// name, only the frequency goes out.
RigCommands Protocol::tune(double hz, int rigMode, char vfo)
{
    char freq[64];
    std::snprintf(freq, sizeof freq, "+F %.0f\n", std::max(0.0, hz));
    RigCommands out{{freq, 0, false}};
    auto mode = setMode(rigMode, vfo);
    out.insert(out.end(), mode.begin(), mode.end());
    return out;
}

// The VFO argument is ignored.
RigCommands Protocol::setMode(int rigMode, char)
{
    std::string name = hamlibMode(rigMode);
    if (name.empty())
        return {};
    // Passband 0 keeps the radio's normal filter for the mode.
    return {{"+M " + name + " 0\n", 0, false}};
}

// Only A or B can be selected; there is no command for memory.
RigCommands Protocol::selectVfo(bool b, RigContext&)
{
    return {{b ? "+V VFOB\n" : "+V VFOA\n", 0, false}};
}

} // namespace hanto::rigctld
