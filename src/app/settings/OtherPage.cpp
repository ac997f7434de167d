#include "app/settings/CHntPropertyPage6.h"

#include "platform/Messages.h"
#include "platform/Settings.h"

namespace hanto {

void CHntPropertyPage6::load(const Settings& settings)
{
    tabKey = settings.getInt("Console", "KeyMode", 0) != 0;
}

void CHntPropertyPage6::apply(Settings& settings, MessageSink& sink)
{
    settings.setInt("Console", "KeyMode", tabKey ? 1 : 0);
    sink.postMessage(UM_SETTINGS_CHANGED, 4, 0);
}

} // namespace hanto
