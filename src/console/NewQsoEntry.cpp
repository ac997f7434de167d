/*
 * Sets and steps the fields of the insert dialog it holds by reference. open() sets the starting
 * values and time, keyDown maps the dialog's keys to field actions, and rangeProblem checks the
 * numeric fields. Band, mode and power cycle through their text tables. A mode change resets both
 * reports to that mode's default, and stepping onto 1.9 or 10 forces CW. Times come from
 * japanCalendar of the given clock value.
 */
#include "console/NewQsoEntry.h"

#include "log/QsoCodes.h"
#include "platform/JapanTime.h"

#include <ctime>

namespace hanto {
namespace {

// Returns the entry after `current`, wrapping from the last to the first; a text not in the table
// gives the first entry, so with the power table "H" and "X" both give "P".
template <class Texts>
std::string nextOf(const Texts& texts, std::size_t count, const std::string& current)
{
    for (std::size_t i = 0; i < count; ++i)
        if (texts[i] == current)
            return std::string(texts[(i + 1) % count]);
    return std::string(texts[0]);
}

int defaultReportOf(const std::string& mode) { return mode == "CW" ? 599 : 59; }

} // namespace

void NewQsoEntry::open(std::int64_t now)
{
    d_.band = "1.9";
    d_.mode = "CW";
    d_.power = "P";
    // Both reports start at 599, the CW default, matching the mode set just above.
    d_.sentRst = d_.receivedRst = 599;
    d_.points = 1;
    d_.txNumber = 0;
    if (useCurrentTime)
        setTimeFrom(now);
}

void NewQsoEntry::setTimeFrom(std::int64_t now)
{
    const std::tm tm = japanCalendar(now);
    d_.year = tm.tm_year + 1900;
    d_.month = tm.tm_mon + 1;
    d_.day = tm.tm_mday;
    d_.hour = tm.tm_hour;
    d_.minute = tm.tm_min;
    d_.second = tm.tm_sec;
}

void NewQsoEntry::stepMinute(int delta)
{
    // Adding 1440 before the second modulo keeps the result non-negative: 00:00 minus one gives
    // (-1 % 1440 + 1440) % 1440 = 1439, i.e. 23:59; the date is left unchanged.
    int minutes = ((d_.hour * 60 + d_.minute + delta) % 1440 + 1440) % 1440;
    d_.hour = minutes / 60;
    d_.minute = minutes % 60;
}

void NewQsoEntry::nextBand()
{
    d_.band = nextOf(kBandTexts, kBandCount, d_.band);
    // 1.9 and 10 MHz are CW bands.
    if ((d_.band == "1.9" || d_.band == "10") && d_.mode != "CW") {
        d_.mode = "CW";
        modeChanged();
    }
}

void NewQsoEntry::nextMode()
{
    d_.mode = nextOf(kModeTexts, kModeCount, d_.mode);
    modeChanged();
}

void NewQsoEntry::nextPower()
{
    static constexpr std::string_view kPowers[] = {"P", "L", "M", "H"};
    d_.power = nextOf(kPowers, 4, d_.power);
}

void NewQsoEntry::modeChanged() { d_.sentRst = d_.receivedRst = defaultReportOf(d_.mode); }

void NewQsoEntry::stepReport(char which, bool sent)
{
    int& r = sent ? d_.sentRst : d_.receivedRst;
    const bool cw = d_.mode == "CW";
    // Each digit wraps within its own range: in CW, R takes 599 to 199, S takes 599 to 519, and T
    // takes 599 to 591; otherwise R takes 59 to 19 and S takes 59 to 51, while T does nothing.
    switch (which) {
    case 'R':
        if (cw)
            r += r < 500 ? 100 : -400;
        else
            r += r < 50 ? 10 : -40;
        break;
    case 'S':
        if (cw)
            r += r % 100 < 90 ? 10 : -80;
        else
            r += r % 10 != 9 ? 1 : -8;
        break;
    case 'T':
        if (cw)
            r += r % 10 != 9 ? 1 : -8;
        break;
    default: break;
    }
}

bool NewQsoEntry::keyDown(const KeyEvent& e, Field& focus, std::int64_t now)
{
    const bool entry = focus == Field::Callsign || focus == Field::ReceivedNumber;
    if (e.key == Key::Escape && focus != Field::Callsign) {
        focus = Field::Callsign;
        return true;
    }
    // Space toggles between callsign and number only without modifiers; leaving the callsign
    // restamps the time when the current time is used.
    if (e.key == Key::Space && entry && e.noModifier()) {
        if (focus == Field::Callsign && useCurrentTime)
            setTimeFrom(now);
        focus = focus == Field::Callsign ? Field::ReceivedNumber : Field::Callsign;
        return true;
    }
    if (e.key != Key::Letter)
        return false;
    // Ctrl without Shift in the entry fields: W clears the focused field, K clears both and
    // returns to the callsign, and O and P step the minute.
    if (e.ctrl && !e.shift && entry) {
        switch (e.letter) {
        case 'W': (focus == Field::Callsign ? d_.callsign : d_.receivedNumber).clear(); return true;
        case 'K':
            d_.callsign.clear();
            d_.receivedNumber.clear();
            focus = Field::Callsign;
            return true;
        case 'O': stepMinute(-1); return true;
        case 'P': stepMinute(1); return true;
        default: return false;
        }
    }
    // The remaining shortcuts need Shift and are off in the operator and memo fields; Ctrl+Shift
    // R, S and T step the sent report, while Shift alone steps the received one.
    if (!e.shift || focus == Field::Operator || focus == Field::Memo)
        return false;
    if (e.ctrl) {
        if (e.letter == 'R' || e.letter == 'S' || e.letter == 'T') {
            stepReport(e.letter, true);
            return true;
        }
        return false;
    }
    switch (e.letter) {
    case 'B': nextBand(); return true;
    case 'M': nextMode(); return true;
    case 'P': nextPower(); return true;
    case 'R': case 'S': case 'T': stepReport(e.letter, false); return true;
    default: return false;
    }
}

std::optional<std::string> NewQsoEntry::rangeProblem() const
{
    struct Range {
        const char* name;
        int value;
        int low;
        int high;
    };
    const Range ranges[] = {
        {"月", d_.month, 1, 12},      {"日", d_.day, 1, 31},
        {"時", d_.hour, 0, 23},       {"分", d_.minute, 0, 59},
        {"秒", d_.second, 0, 59},     {"送信RST", d_.sentRst, 0, 599},
        {"受信RST", d_.receivedRst, 0, 599}, {"得点", d_.points, 0, 255},
        {"TX#", d_.txNumber, 0, 256},
    };
    // Fields are checked in listed order and only the first one out of range is reported; the day
    // is allowed 1 to 31 whatever the month.
    for (const Range& r : ranges)
        if (r.value < r.low || r.value > r.high)
            return std::string(r.name) + " は " + std::to_string(r.low) + " から " +
                   std::to_string(r.high) + " の範囲で入力してください。";
    return std::nullopt;
}

} // namespace hanto
