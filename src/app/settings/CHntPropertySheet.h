#pragma once
// The settings sheet "Hanto設定": six pages in a window of their own that the
// operator may leave open beside the log. A page reads its keys when it is first
// shown; Apply, OK and Cancel decide which pages write them. The sheet itself
// never interprets a value: the pages post SettingsApplied and the main frame
// re-reads what changed.
#include "platform/AppPaths.h"
#include "app/settings/DisplayPage.h"
#include "app/settings/ProfilePage.h"
#include "app/settings/CategoryPage.h"
#include "app/settings/MessagesPage.h"
#include "app/settings/InterfacePage.h"
#include "app/settings/OtherPage.h"

#include <array>

namespace hanto {

class Host;
class EventSink;
class Settings;

class CHntPropertySheet {
public:
    static constexpr const char* kTitle = "Hanto設定";
    static constexpr const char* kOkLabel = "OK";
    static constexpr const char* kCancelLabel = "キャンセル";
    static constexpr const char* kApplyLabel = "適用(&A)";

    enum PageIndex {
        kDisplayPage, kProfilePage, kCategoryPage, kMessagesPage, kInterfacePage, kOtherPage,
        kPageCount
    };

    CHntPropertySheet(Host& host, Settings& settings, EventSink& frame, AppPaths paths);

    // The desktop whose middle is the default pop-up position (page "表示").
    void setDesktopSize(int width, int height);

    // Opening from the menu. A closed sheet starts anew, its pages reading their
    // keys again, on the page "表示"; an open one stays as it is.
    void open();
    bool isOpen() const { return open_; }

    // The operator turned to a page; it reads its keys the first time.
    void showPage(int index);
    int activePage() const { return active_; }
    bool isLoaded(int index) const { return loaded_.at(static_cast<std::size_t>(index)); }
    // Shown since the last apply: such a page is written by the next one.
    bool isPending(int index) const { return pending_.at(static_cast<std::size_t>(index)); }

    // Apply writes the pending pages in page order. A refused value shows its
    // message, turns to its page and asks for its field (focusField()), and
    // nothing at all is written. False when refused.
    bool apply();
    // Apply, then close. False (and the sheet stays open) when Apply refused.
    bool ok();
    // Closes without writing anything.
    void cancel();

    // The field that the view puts the focus into after a refusal.
    struct FocusRequest {
        int page = -1;
        int field = 0;
    };
    const FocusRequest& focusField() const { return focus_; }

    SettingsPage& page(int index) { return *pages_.at(static_cast<std::size_t>(index)); }
    // The pages live as long as the sheet, so a window may keep them.
    DisplayPage& displayPage() { return display_; }
    ProfilePage& profilePage() { return profile_; }
    CategoryPage& categoryPage() { return category_; }
    MessagesPage& messagesPage() { return messages_; }
    InterfacePage& interfacePage() { return interface_; }
    OtherPage& otherPage() { return other_; }

private:
    void close();

    Host& host_;
    Settings& settings_;
    EventSink& frame_;
    AppPaths paths_;

    DisplayPage display_;
    ProfilePage profile_;
    CategoryPage category_;
    MessagesPage messages_;
    InterfacePage interface_;
    OtherPage other_;
    std::array<SettingsPage*, kPageCount> pages_{};
    std::array<bool, kPageCount> loaded_{};
    std::array<bool, kPageCount> pending_{};
    int active_ = kDisplayPage;
    bool open_ = false;
    FocusRequest focus_;
};

} // namespace hanto
