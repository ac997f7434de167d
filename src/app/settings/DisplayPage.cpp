/*
 * Reads and writes the display page: one enabled flag per band, the assistant pop-up position, the
 * console map switch and the band map settings. Each band flag lives at the front of a longer
 * per-band row, so load remembers the flags it read and apply touches only the rows whose flag
 * changed.
 */
#include "app/settings/DisplayPage.h"

#include "platform/Events.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "document/CHantoDoc.h"


namespace hanto {

// The '&' marks each label's access key; the doubled "&&" in the last label shows a plain
// ampersand.
const std::array<const char*, kBandCount> DisplayPage::kBandLabels = {
    "&1.9MHz", "&3.5MHz", "&7MHz",   "&10MHz",  "&14MHz",  "&18MHz",  "&21MHz",  "&24MHz",
    "&28MHz",  "&50MHz",  "&144MHz", "&430MHz", "&1.2GHz", "&2.4GHz", "&5.6GHz", "&10GHz&&up"};

namespace {

NamedTextKey bandRow(int band)
{
    return keys::BandRow.key(kBandTexts[static_cast<std::size_t>(band)]);
}

std::string storedRow(const Settings& settings, int band)
{
    return readText(settings, bandRow(band), defaultCategoryRow(band));
}

} // namespace

void DisplayPage::load(const Settings& settings)
{
    for (int b = 0; b < kBandCount; ++b)
        bands[b] = storedRow(settings, b).starts_with('1');
    storedBands_ = bands;
    fixPopUp = readFlag(settings, keys::FixPopUp);
    // With the default 1024 by 768 desktop and no stored value, the pop-up sits at 512, 384.
    popUpX = std::to_string(readInt(settings, keys::PopUpX, desktopWidth_ / 2));
    popUpY = std::to_string(readInt(settings, keys::PopUpY, desktopHeight_ / 2));
    consoleMap = readFlag(settings, keys::ConsoleMap);
    stay = std::to_string(readInt(settings, keys::BandMapStay));
    currentBandOnly = readFlag(settings, keys::BandMapCurrentBandOnly);
}

std::optional<FieldError> DisplayPage::validate() const
{
    // The three edits are checked in page order, and the first refusal is returned.
    if (auto e = checkInteger(kPopUpX, kPopUpXLabel, popUpX, keys::PopUpX))
        return e;
    if (auto e = checkInteger(kPopUpY, kPopUpYLabel, popUpY, keys::PopUpY))
        return e;
    return checkInteger(kStay, kStayLabel, stay, keys::BandMapStay);
}

void DisplayPage::apply(Settings& settings, EventSink& sink)
{
    // A band row holds eleven more values that this page does not show: only the
    // enabled flag in front is replaced, and only for the bands the operator
    // switched, so rows written by other programs survive.
    for (int b = 0; b < kBandCount; ++b) {
        if (bands[b] == storedBands_[b])
            continue;
        std::string row = storedRow(settings, b);
        // A stored but empty row is replaced by the band's default row, so row[0] below always has
        // a character to overwrite.
        if (row.empty())
            row = defaultCategoryRow(b);
        row[0] = bands[b] ? '1' : '0';
        write(settings, bandRow(b), row);
    }
    // Marks the written flags as stored, so a second Apply with no new switches rewrites no rows.
    storedBands_ = bands;
    write(settings, keys::FixPopUp, fixPopUp);
    write(settings, keys::PopUpX, *parseInteger(popUpX));
    write(settings, keys::PopUpY, *parseInteger(popUpY));
    write(settings, keys::ConsoleMap, consoleMap);
    write(settings, keys::BandMapStay, *parseInteger(stay));
    write(settings, keys::BandMapCurrentBandOnly, currentBandOnly);
    sink.post(SettingsApplied{SettingsSheetPage::Display});
}

} // namespace hanto
