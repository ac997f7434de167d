#pragma once
// The settings page "メッセージメモリ": the four banks of ten memories behind one
// set of ten fields, switched by tabs, and the cut-number table.
#include "app/settings/SettingsPage.h"
#include "console/MessageMemories.h"

#include <array>

namespace hanto {

class MessagesPage : public SettingsPage {
public:
    static const std::array<const char*, 4> kTabLabels;                  // "CW-A" ..
    static const std::array<const char*, kMemoriesPerBank> kFieldLabels;  // "Fn&1" .. "C&Q2"
    static constexpr const char* kCutTableLabel = "19&0[ANO]";
    static constexpr std::size_t kCutTableLength = 3;

    // The ten fields show the bank of the selected tab (CP932 texts).
    std::array<std::string, kMemoriesPerBank> fields;
    std::string cutTable;

    int tab() const { return tab_; }
    // Keeps the fields in the bank of the old tab and shows the bank of the new one.
    void selectTab(int tab);
    const MessageMemories& memories() const { return memories_; }

    const char* title() const override { return "メッセージメモリ"; }
    void load(const Settings& settings) override;
    void apply(Settings& settings, EventSink& sink) override;

private:
    void storeFields();

    MessageMemories memories_;
    int tab_ = 0;
};

} // namespace hanto
