#pragma once
// Band, mode and power codes of a QSO and their texts.
#include <array>
#include <string>
#include <string_view>

namespace hanto {

constexpr int kBandCount = 16;   // real bands 0..15
constexpr int kSumSlot = 16;     // totals slot of every per-band array
constexpr int kBandSlots = 17;
constexpr int kModeCount = 6;
constexpr int kPowerCount = 4;
constexpr int kModeCw = 0;

inline constexpr std::array<std::string_view, kBandSlots> kBandTexts = {
    "1.9", "3.5", "7", "10", "14", "18", "21", "24", "28", "50",
    "144", "430", "1200", "2400", "5600", "10G", "sum"};
inline constexpr std::array<std::string_view, kModeCount> kModeTexts = {
    "CW", "SSB", "FM", "AM", "RTTY", "Other"};
inline constexpr std::string_view kPowerLetters = "PLMH";

// Exact, case-sensitive; "sum" gives 16; unknown text gives -1.
int bandFromText(std::string_view text);
int modeFromText(std::string_view text);
// Only the first character counts: "High" gives 3, "h" gives -1.
int powerFromText(std::string_view text);

// Callers pass valid codes; anything else gives an empty text.
std::string bandText(int band);
std::string modeText(int mode);
std::string powerText(int power);

inline bool isRealBand(int band) { return band >= 0 && band < kBandCount; }

} // namespace hanto
