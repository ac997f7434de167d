#pragma once
// The rig model table, the rig's mode names, the translations between rig modes
// and the log's modes, and the band edges.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hanto {

enum class RigFamily { None, Yaesu, Kenwood, Icom, Rigctld };

// How a Yaesu model is driven; the groups differ in command bytes and replies.
enum class YaesuGroup { None, Status, Ft100, Compact, SetOnly };

struct RigModelInfo {
    int code;
    const char* text;
    RigFamily family;
    YaesuGroup yaesu;
    int readThreshold;   // the reader waits for at least this many bytes (0: any)
    int statusLength;    // Yaesu: the exact length of one reply
    bool ownKeyer;       // Kenwood radios with a built-in CW keyer
    std::uint8_t civAddress;
};

constexpr int kRigModelNone = 0;
constexpr int kRigModelKenwood = 10;
constexpr int kRigModelTs950 = 11;
constexpr int kRigModelTs790 = 15;
constexpr int kRigModelTs480 = 17;
constexpr int kRigModelIcom = 18;
constexpr int kRigModelIc780 = 19;
constexpr int kRigModelIc910 = 20;
constexpr int kRigModelRigctld = 21;
constexpr int kRigModelCount = 22;

// code 0..21 in table order; 21 is the Hamlib network model.
const std::array<RigModelInfo, kRigModelCount>& rigModels();
const RigModelInfo& rigModel(int code);   // unknown codes give "NONE"
int rigModelFromText(std::string_view text);   // no match gives 0
// Default baud rate of a model: 4800 below the ICOM models, 1200 for them.
int defaultBaud(int code);
// 1200, 4800 and 9600 are kept; anything else is read as 4800.
int normaliseBaud(int baud);

enum RigMode : int {
    kRigCw = 0, kRigCwN, kRigLsb, kRigUsb, kRigAm, kRigFm, kRigFmW, kRigFmN, kRigFsk,
    kRigCwR, kRigFskR, kRigPkt, kRigDig, kRigCwNR, kRigAmN, kRigTune, kRigOther,
    kRigModeCount,
    kRigModeUnknown = kRigModeCount,   // a band map line whose mode name is not ours
};

const char* rigModeName(int mode);   // "" outside the table
int rigModeFromName(std::string_view name);   // kRigModeUnknown when not found
int logModeOfRigMode(int mode);
int rigModeOfLogMode(int logMode, double currentHz);

// Band code 0..15 of a frequency in kHz, or nothing outside every band.
std::optional<int> bandOfKhz(double khz);
double bandLowerKhz(int band);

// The VFO display text: 7,012,340 Hz with "CW" gives "7.012.34 CW".
std::string rigDisplayText(double hz, std::string_view modeName);
std::string dottedFrequency(double hz);

} // namespace hanto
