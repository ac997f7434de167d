#include "app/settings/CHntPropertyPage1.h"

#include "platform/Messages.h"
#include "platform/Settings.h"
#include "document/CHantoDoc.h"

#include <limits>

namespace hanto {

const std::array<const char*, kBandCount> CHntPropertyPage1::kBandLabels = {
    "&1.9MHz", "&3.5MHz", "&7MHz",   "&10MHz",  "&14MHz",  "&18MHz",  "&21MHz",  "&24MHz",
    "&28MHz",  "&50MHz",  "&144MHz", "&430MHz", "&1.2GHz", "&2.4GHz", "&5.6GHz", "&10GHz&&up"};

namespace {

std::string bandKey(int band) { return std::string(kBandTexts[static_cast<std::size_t>(band)]); }

std::string storedRow(const Settings& settings, int band)
{
    return settings.getString("Category", bandKey(band), defaultCategoryRow(band));
}

} // namespace

void CHntPropertyPage1::load(const Settings& settings)
{
    for (int b = 0; b < kBandCount; ++b)
        bands[b] = storedRow(settings, b).starts_with('1');
    storedBands_ = bands;
    fixPopUp = settings.getInt("Window", "FixPopUp", 0) != 0;
    popUpX = std::to_string(settings.getInt("Window", "PopUpX", desktopWidth_ / 2));
    popUpY = std::to_string(settings.getInt("Window", "PopUpY", desktopHeight_ / 2));
    consoleMap = settings.getInt("Console", "Map", 1) != 0;
    stay = std::to_string(settings.getInt("BandMap", "Stay", 10));
    currentBandOnly = settings.getInt("BandMap", "CurrentBandOnly", 1) != 0;
}

std::optional<FieldError> CHntPropertyPage1::validate() const
{
    constexpr int kAny = std::numeric_limits<int>::min();
    constexpr int kAnyMax = std::numeric_limits<int>::max();
    if (auto e = checkInteger(kPopUpX, kPopUpXLabel, popUpX, kAny, kAnyMax))
        return e;
    if (auto e = checkInteger(kPopUpY, kPopUpYLabel, popUpY, kAny, kAnyMax))
        return e;
    return checkInteger(kStay, kStayLabel, stay, 1, 60);
}

void CHntPropertyPage1::apply(Settings& settings, MessageSink& sink)
{
    // A band row holds eleven more values that this page does not show: only the
    // enabled flag in front is replaced, and only for the bands the operator
    // switched, so rows written by other programs survive.
    for (int b = 0; b < kBandCount; ++b) {
        if (bands[b] == storedBands_[b])
            continue;
        std::string row = storedRow(settings, b);
        if (row.empty())
            row = defaultCategoryRow(b);
        row[0] = bands[b] ? '1' : '0';
        settings.setString("Category", bandKey(b), row);
    }
    storedBands_ = bands;
    settings.setInt("Window", "FixPopUp", fixPopUp ? 1 : 0);
    settings.setInt("Window", "PopUpX", *parseInteger(popUpX));
    settings.setInt("Window", "PopUpY", *parseInteger(popUpY));
    settings.setInt("Console", "Map", consoleMap ? 1 : 0);
    settings.setInt("BandMap", "Stay", *parseInteger(stay));
    settings.setInt("BandMap", "CurrentBandOnly", currentBandOnly ? 1 : 0);
    sink.postMessage(UM_SETTINGS_CHANGED, 1, 2);
}

} // namespace hanto
