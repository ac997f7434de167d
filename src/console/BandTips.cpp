/*
 * Maps a band code to its tooltip text. A fixed table holds the plan rows for the bands that have
 * one, and any other real band is only named.
 */
#include "console/BandTips.h"

#include "log/QsoCodes.h"

#include <array>

namespace hanto {
namespace {

// Indexed directly by band code with kBandCount entries; nullptr marks a band with no plan kept.
constexpr std::array<const char*, kBandCount> kPlans = {
    nullptr,                                                            // 1.9
    "CW\t3.510 - 3.525\nSSB\t3.530 - 3.565",                            // 3.5
    "CW\t7.010 - 7.030\nSSB\t7.040 - 7.080",                            // 7
    nullptr,                                                            // 10
    "CW\t14.050 - 14.080\nSSB\t14.250 - 14.300",                        // 14
    nullptr,                                                            // 18
    "CW\t21.050 - 21.080\nSSB\t21.350 - 21.450",                        // 21
    nullptr,                                                            // 24
    "CW\t28.050 - 28.080\nSSB\t28.600 - 28.850\nFM\t29.200 - 29.300",   // 28
    "CW\t50.050 - 50.090\nSSB\t50.250 - 51.000\nFM\t51.000 - 52.000",   // 50
    "CW\t144.050 - 144.090\nSSB\t144.250 - 144.500\nFM\t144.750 - 145.600",
    "CW\t430.050 - 430.090\nSSB\t430.250 - 430.800\nFM\t432.100 - 434.000",
    "CW\t1294.00\nFM\t1295.00",                                         // 1200
    nullptr, nullptr, nullptr,                                          // 2400, 5600, 10G
};

} // namespace

std::string bandTipText(int band)
{
    // isRealBand guards the table index, and anything it rejects gives an empty tip.
    if (!isRealBand(band))
        return {};
    // A band with a plan returns that text as it stands; for example, code 2 gives the 7 MHz CW
    // and SSB rows.
    if (const char* plan = kPlans[static_cast<std::size_t>(band)])
        return plan;
    // No band plan kept for this band: just name it.
    return band == 15 ? "10G" : bandText(band) + "MHz";
}

} // namespace hanto
