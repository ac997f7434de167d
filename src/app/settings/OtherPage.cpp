#include "app/settings/OtherPage.h"

#include "platform/Events.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

namespace hanto {

void OtherPage::load(const Settings& settings)
{
    tabKey = readInt(settings, keys::ConsoleKeyMode) != 0;
}

void OtherPage::apply(Settings& settings, EventSink& sink)
{
    write(settings, keys::ConsoleKeyMode, tabKey ? 1 : 0);
    sink.post(SettingsApplied{SettingsSheetPage::Other});
}

} // namespace hanto
