#include "app/settings/ProfilePage.h"

#include "platform/Events.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

namespace hanto {

void ProfilePage::load(const Settings& settings)
{
    callsign = readText(settings, keys::Callsign);
    prov = readText(settings, keys::PrefectureCode);
    city = readText(settings, keys::CityCode);
}

void ProfilePage::apply(Settings& settings, EventSink& sink)
{
    write(settings, keys::Callsign, callsign);
    write(settings, keys::PrefectureCode, prov);
    write(settings, keys::CityCode, city);
    // The document re-reads its profile, so the next log carries the new callsign.
    sink.post(SettingsApplied{SettingsSheetPage::Profile});
}

} // namespace hanto
