#include "app/settings/CHntPropertyPage2.h"

#include "platform/Messages.h"
#include "platform/Settings.h"

namespace hanto {

void CHntPropertyPage2::load(const Settings& settings)
{
    callsign = settings.getString("Profile", "Callsign", "N0CALL");
    prov = settings.getString("Profile", "Prov", "36");
    city = settings.getString("Profile", "City", "36006");
}

void CHntPropertyPage2::apply(Settings& settings, MessageSink& sink)
{
    settings.setString("Profile", "Callsign", callsign);
    settings.setString("Profile", "Prov", prov);
    settings.setString("Profile", "City", city);
    // The document re-reads its profile, so the next log carries the new callsign.
    sink.postMessage(UM_SETTINGS_CHANGED, 1, 2);
}

} // namespace hanto
