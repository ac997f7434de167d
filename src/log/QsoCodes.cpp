/*
 * Converts between the numeric band, mode and power codes and their texts. The text lookups scan
 * the header's tables for an exact match and return the index or -1, and the reverse functions
 * range-check a code before indexing the same tables.
 */
#include "log/QsoCodes.h"

namespace hanto {
namespace {
template <typename Table>
int indexOf(const Table& table, std::string_view text)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == text)
            return static_cast<int>(i);
    return -1;
}
} // namespace

int bandFromText(std::string_view text) { return indexOf(kBandTexts, text); }
int modeFromText(std::string_view text) { return indexOf(kModeTexts, text); }

int powerFromText(std::string_view text)
{
    if (text.empty())
        return -1;
    // The position in kPowerLetters is the code, so a text starting with 'M' gives 2.
    auto pos = kPowerLetters.find(text.front());
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

std::string bandText(int band)
{
    return band >= 0 && band < kBandSlots ? std::string(kBandTexts[band]) : std::string();
}

std::string modeText(int mode)
{
    return mode >= 0 && mode < kModeCount ? std::string(kModeTexts[mode]) : std::string();
}

std::string powerText(int power)
{
    return power >= 0 && power < kPowerCount ? std::string(1, kPowerLetters[power]) : std::string();
}

} // namespace hanto
