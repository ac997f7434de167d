#pragma once
// The settings sheet "Hanto設定": six pages in a window of their own that the
// operator may leave open beside the log. A page reads its keys when it is first
// shown; Apply, OK and Cancel decide which pages write them. The sheet itself
// never interprets a value: the pages post UM_SETTINGS_CHANGED and the main
// frame re-reads what changed.
#include "platform/AppPaths.h"
#include "app/settings/CHntPropertyPage1.h"
#include "app/settings/CHntPropertyPage2.h"
#include "app/settings/CHntPropertyPage3.h"
#include "app/settings/CHntPropertyPage4.h"
#include "app/settings/CHntPropertyPage5.h"
#include "app/settings/CHntPropertyPage6.h"

#include <array>

namespace hanto {

class Host;
class MessageSink;
class Settings;

class CHntPropertySheet {
public:
    static constexpr const char* kTitle = "Hanto設定";
    static constexpr const char* kOkLabel = "OK";
    static constexpr const char* kCancelLabel = "キャンセル";
    static constexpr const char* kApplyLabel = "適用(&A)";

    enum PageIndex {
        kDisplayPage, kProfilePage, kCategoryPage, kMemoryPage, kInterfacePage, kOtherPage,
        kPageCount
    };

    CHntPropertySheet(Host& host, Settings& settings, MessageSink& frame, AppPaths paths);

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
    CHntPropertyPage1& displayPage() { return display_; }
    CHntPropertyPage2& profilePage() { return profile_; }
    CHntPropertyPage3& categoryPage() { return category_; }
    CHntPropertyPage4& memoryPage() { return memory_; }
    CHntPropertyPage5& interfacePage() { return interface_; }
    CHntPropertyPage6& otherPage() { return other_; }

private:
    void close();

    Host& host_;
    Settings& settings_;
    MessageSink& frame_;
    AppPaths paths_;

    CHntPropertyPage1 display_;
    CHntPropertyPage2 profile_;
    CHntPropertyPage3 category_;
    CHntPropertyPage4 memory_;
    CHntPropertyPage5 interface_;
    CHntPropertyPage6 other_;
    std::array<SettingsPage*, kPageCount> pages_{};
    std::array<bool, kPageCount> loaded_{};
    std::array<bool, kPageCount> pending_{};
    int active_ = kDisplayPage;
    bool open_ = false;
    FocusRequest focus_;
};

} // namespace hanto
