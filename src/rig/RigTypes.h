#pragma once
// The rig's mode names, the translations between rig modes and the log's
// modes, and the band edges. The model table is in RigModels.h.
#include "rig/RigModels.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hanto {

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
