#include "rig/RigTypes.h"

#include <cmath>
#include <cstring>

namespace hanto {
namespace {

using F = RigFamily;
using Y = YaesuGroup;

constexpr std::array<RigModelInfo, kRigModelCount> kModels{{
    {0, "NONE", F::None, Y::None, 0, 0, false, 0},
    {1, "FT-1000", F::Yaesu, Y::Status, 37, 37, false, 0},
    {2, "FT-1000MP", F::Yaesu, Y::Status, 38, 38, false, 0},
    {3, "FT-920", F::Yaesu, Y::Status, 36, 36, false, 0},
    {4, "FT-847", F::Yaesu, Y::Compact, 7, 7, false, 0},
    {5, "FT-655", F::Yaesu, Y::SetOnly, 0, 0, false, 0},
    {6, "FT-100", F::Yaesu, Y::Ft100, 40, 40, false, 0},
    // The FT-817 and FT-857 wait for their whole 7-byte reply like the other
    // compact radios; taking whatever had arrived lost replies split in two.
    {7, "FT-817", F::Yaesu, Y::Compact, 7, 7, false, 0},
    {8, "FT-857", F::Yaesu, Y::Compact, 7, 7, false, 0},
    {9, "FT-897", F::Yaesu, Y::Compact, 7, 7, false, 0},
    {10, "KENWOOD", F::Kenwood, Y::None, 0, 0, false, 0},
    {11, "TS-950", F::Kenwood, Y::None, 0, 0, false, 0},
    {12, "TS-850", F::Kenwood, Y::None, 0, 0, false, 0},
    {13, "TS-450", F::Kenwood, Y::None, 0, 0, false, 0},
    {14, "TS-690", F::Kenwood, Y::None, 0, 0, false, 0},
    {15, "TS-790", F::Kenwood, Y::None, 0, 0, false, 0},
    {16, "TS-2000", F::Kenwood, Y::None, 0, 0, true, 0},
    {17, "TS-480", F::Kenwood, Y::None, 0, 0, true, 0},
    {18, "ICOM", F::Icom, Y::None, 0, 0, false, 0x00},
    {19, "IC-780", F::Icom, Y::None, 0, 0, false, 0x26},
    {20, "IC-910", F::Icom, Y::None, 0, 0, false, 0x60},
    {21, "rigctld", F::Rigctld, Y::None, 0, 0, false, 0},
}};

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

constexpr std::array<BandEdge, 16> kBandEdges{{
    {1900, 2000}, {3500, 4000}, {7000, 8000}, {10000, 11000},
    {14000, 15000}, {18000, 19000}, {21000, 22000}, {24000, 25000},
    {28000, 30000}, {50000, 55000}, {144000, 150000}, {430000, 500000},
    {1200000, 2000000}, {2400000, 5000000}, {5600000, 8000000}, {10000000, 20000000},
}};

} // namespace

const std::array<RigModelInfo, kRigModelCount>& rigModels() { return kModels; }

const RigModelInfo& rigModel(int code)
{
    if (code < 0 || code >= kRigModelCount)
        return kModels[0];
    return kModels[static_cast<std::size_t>(code)];
}

int rigModelFromText(std::string_view text)
{
    for (const auto& m : kModels)
        if (text == m.text)
            return m.code;
    return kRigModelNone;
}

int defaultBaud(int code)
{
    return rigModel(code).family == RigFamily::Icom ? 1200 : 4800;
}

int normaliseBaud(int baud)
{
    return baud == 1200 || baud == 4800 || baud == 9600 ? baud : 4800;
}

const char* rigModeName(int mode)
{
    if (mode < 0 || mode >= kRigModeCount)
        return "";
    return kModeNames[static_cast<std::size_t>(mode)];
}

int rigModeFromName(std::string_view name)
{
    for (int i = 0; i < kRigModeCount; ++i)
        if (name == kModeNames[static_cast<std::size_t>(i)])
            return i;
    return kRigModeUnknown;
}

int logModeOfRigMode(int mode)
{
    if (mode < 0 || mode >= kRigModeCount)
        return 0;
    return kLogModeOfRig[static_cast<std::size_t>(mode)];
}

int rigModeOfLogMode(int logMode, double currentHz)
{
    switch (logMode) {
    case 0: return kRigCw;
    case 1: return currentHz < 10'000'000.0 ? kRigLsb : kRigUsb;
    case 2: return kRigFm;
    case 3: return kRigAm;
    case 4: return kRigFsk;
    default: return kRigOther;
    }
}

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
    if (!std::isfinite(hz) || hz < 0 || hz > 1e15)
        hz = 0;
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
