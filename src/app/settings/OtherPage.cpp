#include "app/settings/OtherPage.h"

#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

namespace hanto {

void OtherPage::load(const Settings& settings)
{
    tabKey = readInt(settings, keys::ConsoleKeyMode) != 0;
}

void OtherPage::apply(Settings& settings, MessageSink& sink)
{
    write(settings, keys::ConsoleKeyMode, tabKey ? 1 : 0);
    sink.postMessage(UM_SETTINGS_CHANGED, 4, 0);
}

} // namespace hanto
