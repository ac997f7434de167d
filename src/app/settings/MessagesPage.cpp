/*
 * Backs the message memory page with a MessageMemories copy loaded from the settings. The ten edit
 * fields hold one bank at a time, and selectTab swaps them in and out of that copy. apply folds
 * the visible fields back into the copy, saves all of it and posts SettingsApplied for the
 * Messages page.
 */
#include "app/settings/MessagesPage.h"

#include "platform/Events.h"
#include "platform/Settings.h"
#include "text/Cp932.h"

namespace hanto {

const std::array<const char*, 4> MessagesPage::kTabLabels = {"CW-A", "CW-B", "WAV-A", "WAV-B"};
const std::array<const char*, kMemoriesPerBank> MessagesPage::kFieldLabels = {
    "Fn&1", "Fn&2", "Fn&3", "Fn&4", "Fn&5", "Fn&6", "Fn&7", "Fn&8", "&CQ1", "C&Q2"};

void MessagesPage::load(const Settings& settings)
{
    memories_.load(settings);
    cutTable = memories_.cutTable;
    tab_ = 0;
    fields = memories_.banks[0];
}

void MessagesPage::storeFields()
{
    // tab_ only ever holds a value that selectTab accepted, 0..3 by the four tab labels, or the 0
    // set by load.
    memories_.banks[static_cast<std::size_t>(tab_)] = fields;
}

void MessagesPage::selectTab(int tab)
{
    // An out-of-range or unchanged tab changes nothing, so the edits in the fields are kept as
    // they are.
    if (tab < 0 || tab >= static_cast<int>(kTabLabels.size()) || tab == tab_)
        return;
    storeFields();
    tab_ = tab;
    fields = memories_.banks[static_cast<std::size_t>(tab_)];
}

void MessagesPage::apply(Settings& settings, EventSink& sink)
{
    // The visible bank exists only in fields until this call; without it, those edits would not be
    // saved.
    storeFields();
    // The field takes three characters; a longer text would switch the cut
    // numbers off without the operator seeing why.
    memories_.cutTable = text::cutToBytes(cutTable, kCutTableLength);
    memories_.save(settings);
    sink.post(SettingsApplied{SettingsSheetPage::Messages});
}

} // namespace hanto
