/*
 * Maps the log's band and mode codes to ADIF names and back, finds a band by frequency, and
 * converts seconds since 1970 to a UTC calendar and back. The name lookups index constant tables
 * by code, so the order of kBands and kModes must match the code order. The calendar pair counts
 * days in 400-year eras of years that begin in March.
 */
#include "formats/AdifFields.h"

#include "log/QsoCodes.h"

#include <array>
#include <strings.h>

namespace hanto::adif {
namespace {

// One band per code: its index in kBands is the band code.
struct BandRow {
    std::string_view name;
    double lowMhz, highMhz;   // ADIF's band edges, both inclusive
};

// In band-code order: 1.9, 3.5, 7 ... 5600, 10G.
constexpr std::array<BandRow, kBandCount> kBands = {{
    {"160m", 1.8, 2.0},     {"80m", 3.5, 4.0},      {"40m", 7.0, 7.3},
    {"30m", 10.1, 10.15},   {"20m", 14.0, 14.35},   {"17m", 18.068, 18.168},
    {"15m", 21.0, 21.45},   {"12m", 24.89, 24.99},  {"10m", 28.0, 29.7},
    {"6m", 50.0, 54.0},     {"2m", 144.0, 148.0},   {"70cm", 420.0, 450.0},
    {"23cm", 1240.0, 1300.0}, {"13cm", 2300.0, 2450.0}, {"6cm", 5650.0, 5925.0},
    {"3cm", 10000.0, 10500.0},
}};

// In mode-code order; "Other" has no ADIF name.
constexpr std::array<std::string_view, kModeCount> kModes = {"CW", "SSB", "FM", "AM", "RTTY", ""};

struct ModeAlias {
    std::string_view name;
    int mode;
};
// Modes of older ADIF versions that name what the log calls SSB.
constexpr std::array<ModeAlias, 2> kModeAliases = {{{"USB", 1}, {"LSB", 1}}};

constexpr int kOtherMode = 5;

// Lengths are compared first, so strncasecmp only ever compares two whole names and a shorter name
// never matches as a prefix.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Counting the year from March puts February 29th at its end, so leap days need no special
    // case; January and February belong to the year before. Tracing 1970-01-01: y=1969, era 4, yoe
    // 369, doy 306, doe 135080, and 4*146097+135080-719468 gives 0.
    y -= m <= 2;
    // Floors the division for negative years too: y=-1 gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, Calendar& c)
{
    z += 719468;
    // The same flooring, for days before the start of era 0.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted in the previous March-based year, hence the +1.
    c.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    c.month = static_cast<int>(m);
    c.day = static_cast<int>(d);
}

} // namespace

std::string_view bandName(int band)
{
    return isRealBand(band) ? kBands[static_cast<std::size_t>(band)].name : std::string_view();
}

int bandOfName(std::string_view name)
{
    for (std::size_t i = 0; i < kBands.size(); ++i)
        if (sameName(kBands[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// Edges are inclusive and the first matching row wins; a frequency in a gap between bands, such as
// 5.0, gives -1.
int bandOfFrequency(double megahertz)
{
    for (std::size_t i = 0; i < kBands.size(); ++i)
        if (megahertz >= kBands[i].lowMhz && megahertz <= kBands[i].highMhz)
            return static_cast<int>(i);
    return -1;
}

std::string_view modeName(int mode)
{
    return mode >= 0 && mode < kModeCount ? kModes[static_cast<std::size_t>(mode)]
                                          : std::string_view();
}

int modeOfName(std::string_view name)
{
    // An empty mode and an unknown one both come back as Other.
    if (name.empty())
        return kOtherMode;
    for (std::size_t i = 0; i < kModes.size(); ++i)
        if (!kModes[i].empty() && sameName(kModes[i], name))
            return static_cast<int>(i);
    for (const auto& alias : kModeAliases)
        if (sameName(alias.name, name))
            return alias.mode;
    return kOtherMode;
}

Calendar calendarOf(std::int64_t seconds)
{
    constexpr std::int64_t kDay = 86400;
    std::int64_t days = seconds / kDay;
    std::int64_t rest = seconds % kDay;
    // Integer division truncates toward zero, so a negative time is moved back one day: -1 becomes
    // days -1 and rest 86399, that is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kDay;
        --days;
    }
    Calendar c;
    civilFromDays(days, c);
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>(rest % 3600 / 60);
    c.second = static_cast<int>(rest % 60);
    return c;
}

std::int64_t secondsOf(const Calendar& c)
{
    // Nothing is range-checked here; the reader's utcSeconds validates the fields and converts
    // back to catch days a month does not have.
    return daysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) *
               86400 +
           c.hour * 3600 + c.minute * 60 + c.second;
}

} // namespace hanto::adif
