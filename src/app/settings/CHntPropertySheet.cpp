#include "app/settings/CHntPropertySheet.h"

#include "platform/Host.h"
#include "platform/Events.h"
#include "platform/Settings.h"

namespace hanto {

CHntPropertySheet::CHntPropertySheet(Host& host, Settings& settings, EventSink& frame,
                                     AppPaths paths)
    : host_(host), settings_(settings), frame_(frame), paths_(std::move(paths)),
      category_(paths_),
      pages_{&display_, &profile_, &category_, &messages_, &interface_, &other_}
{
}

void CHntPropertySheet::setDesktopSize(int width, int height)
{
    display_.setDesktopSize(width, height);
}

void CHntPropertySheet::open()
{
    if (open_)
        return;
    // Every page reads its keys again when it is shown, whatever it held when
    // the sheet was last closed.
    loaded_.fill(false);
    pending_.fill(false);
    focus_ = {};
    open_ = true;
    showPage(kDisplayPage);
}

void CHntPropertySheet::showPage(int index)
{
    if (index < 0 || index >= kPageCount)
        return;
    const auto i = static_cast<std::size_t>(index);
    active_ = index;
    if (!loaded_[i]) {
        pages_[i]->load(settings_);
        loaded_[i] = true;
    }
    pending_[i] = true;
}

bool CHntPropertySheet::apply()
{
    if (!open_)
        return true;
    // Every pending page is checked before any is written, so a refused value
    // never leaves half of the operator's changes in the file.
    for (int index = 0; index < kPageCount; ++index) {
        if (!pending_[static_cast<std::size_t>(index)])
            continue;
        if (auto error = page(index).validate()) {
            host_.messageBox(error->message, Buttons::Ok, Icon::Warning);
            focus_ = {index, error->field};
            showPage(index);
            return false;
        }
    }
    focus_ = {};
    {
        Settings::Batch batch(settings_);
        for (int index = 0; index < kPageCount; ++index)
            if (pending_[static_cast<std::size_t>(index)])
                page(index).apply(settings_, frame_);
    }
    // The page on screen may still be edited: it stays pending, so a change made
    // after Apply is not lost on OK.
    pending_.fill(false);
    pending_[static_cast<std::size_t>(active_)] = true;
    return true;
}

void CHntPropertySheet::close()
{
    open_ = false;
    frame_.post(SettingsSheetClosed{});
}

bool CHntPropertySheet::ok()
{
    if (!open_)
        return true;
    if (!apply())
        return false;
    close();
    return true;
}

void CHntPropertySheet::cancel()
{
    if (open_)
        close();
}

} // namespace hanto
