#pragma once
// The settings page "その他".
#include "app/settings/SettingsPage.h"

namespace hanto {

class OtherPage : public SettingsPage {
public:
    static constexpr const char* kKeyModeLabel = "コンソールの特殊キーに「TAB」を加える(&T)";
    // Shown but disabled.
    static constexpr const char* kAllowDupeLabel = "デュープを許可(&D)";
    static constexpr const char* kPostContestLabel = "ポストコンテストモード(&P)";

    bool tabKey = false;   // "Console"/"KeyMode"

    const char* title() const override { return "その他"; }
    void load(const Settings& settings) override;
    void apply(Settings& settings, EventSink& sink) override;
};

} // namespace hanto
