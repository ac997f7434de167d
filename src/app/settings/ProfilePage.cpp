#include "app/settings/ProfilePage.h"

#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

namespace hanto {

void ProfilePage::load(const Settings& settings)
{
    callsign = readText(settings, keys::Callsign);
    prov = readText(settings, keys::PrefectureCode);
    city = readText(settings, keys::CityCode);
}

void ProfilePage::apply(Settings& settings, MessageSink& sink)
{
    write(settings, keys::Callsign, callsign);
    write(settings, keys::PrefectureCode, prov);
    write(settings, keys::CityCode, city);
    // The document re-reads its profile, so the next log carries the new callsign.
    sink.postMessage(UM_SETTINGS_CHANGED, 1, 2);
}

} // namespace hanto
