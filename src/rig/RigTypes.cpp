/*
 * Conversions between rig modes, log modes, band codes and VFO display text, all driven by fixed
 * tables. Every lookup checks its range and falls back to a set value: an empty name, log mode 0,
 * no band or a lower edge of 0.
 */
#include "rig/RigTypes.h"

#include <cmath>
#include <cstring>

namespace hanto {
namespace {

// The index order must match the RigMode enum. The log mode table below follows the same order;
// for example, FSK(R) at index 10 maps to log mode 4.
constexpr std::array<const char*, kRigModeCount> kModeNames{
    "CW", "CW-N", "LSB", "USB", "AM", "FM", "FM-W", "FM-N", "FSK",
    "CW(R)", "FSK(R)", "PKT", "DIG", "CW-N(R)", "AM-N", "TUNE", "OTHER",
};

// Log mode codes: 0 CW, 1 SSB, 2 FM, 3 AM, 4 RTTY, 5 Other.
constexpr std::array<int, kRigModeCount> kLogModeOfRig{
    0, 0, 1, 1, 3, 2, 2, 2, 4, 0, 4, 5, 5, 0, 0, 0, 5,
};

struct BandEdge {
    double lower;
    double upper;
};

// The index is the band code. The lower edge is inclusive and the upper edge exclusive, so 2000
// kHz is in no band.
constexpr std::array<BandEdge, 16> kBandEdges{{
    {1900, 2000}, {3500, 4000}, {7000, 8000}, {10000, 11000},
    {14000, 15000}, {18000, 19000}, {21000, 22000}, {24000, 25000},
    {28000, 30000}, {50000, 55000}, {144000, 150000}, {430000, 500000},
    {1200000, 2000000}, {2400000, 5000000}, {5600000, 8000000}, {10000000, 20000000},
}};

} // namespace

const char* rigModeName(int mode)
{
    if (mode < 0 || mode >= kRigModeCount)
        return "";
    return kModeNames[static_cast<std::size_t>(mode)];
}

// An exact, case-sensitive match, so "cw" gives kRigModeUnknown.
int rigModeFromName(std::string_view name)
{
    for (int i = 0; i < kRigModeCount; ++i)
        if (name == kModeNames[static_cast<std::size_t>(i)])
            return i;
    return kRigModeUnknown;
}

int logModeOfRigMode(int mode)
{
    // Out-of-range modes count as CW.
    if (mode < 0 || mode >= kRigModeCount)
        return 0;
    return kLogModeOfRig[static_cast<std::size_t>(mode)];
}

int rigModeOfLogMode(int logMode, double currentHz)
{
    switch (logMode) {
    case 0: return kRigCw;
    // SSB goes to LSB below 10 MHz and to USB from there up: 7,050,000 Hz gives LSB, and a
    // frequency of 0 also gives LSB.
    case 1: return currentHz < 10'000'000.0 ? kRigLsb : kRigUsb;
    case 2: return kRigFm;
    case 3: return kRigAm;
    case 4: return kRigFsk;
    default: return kRigOther;
    }
}

// A linear scan; 7012.34 kHz gives band 2, and frequencies in the gaps give nothing.
std::optional<int> bandOfKhz(double khz)
{
    for (std::size_t i = 0; i < kBandEdges.size(); ++i)
        if (kBandEdges[i].lower <= khz && khz < kBandEdges[i].upper)
            return static_cast<int>(i);
    return std::nullopt;
}

double bandLowerKhz(int band)
{
    if (band < 0 || band >= static_cast<int>(kBandEdges.size()))
        return 0;
    return kBandEdges[static_cast<std::size_t>(band)].lower;
}

std::string dottedFrequency(double hz)
{
    // Non-finite, negative or huge values show as 0.
    if (!std::isfinite(hz) || hz < 0 || hz > 1e15)
        hz = 0;
    // Rounded to tens of hertz. For 7,012,340 Hz this gives "701234", then "7012.34" after the
    // first dot and "7.012.34" after the second. When the number is too short, the dot goes at the
    // front.
    std::string text = std::to_string(std::llround(hz / 10.0));
    auto insertDot = [&text](std::ptrdiff_t fromEnd) {
        std::ptrdiff_t at = static_cast<std::ptrdiff_t>(text.size()) - fromEnd;
        text.insert(static_cast<std::size_t>(at < 0 ? 0 : at), 1, '.');
    };
    insertDot(2);
    insertDot(6);
    return text;
}

std::string rigDisplayText(double hz, std::string_view modeName)
{
    return dottedFrequency(hz) + " " + std::string(modeName);
}

} // namespace hanto
