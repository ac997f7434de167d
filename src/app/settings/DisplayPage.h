#pragma once
// The settings page "表示": which bands count, where the assistant pop-ups go, the
// console map and the band map's spot handling.
#include "app/settings/SettingsPage.h"
#include "log/QsoCodes.h"

#include <array>

namespace hanto {

class DisplayPage : public SettingsPage {
public:
    enum Field { kPopUpX = 1, kPopUpY, kStay };

    // Checkbox labels of the "有効なバンド" group, in band order.
    static const std::array<const char*, kBandCount> kBandLabels;
    static constexpr const char* kFixPopUpLabel = "アシスタントの位置を固定(&F)";
    static constexpr const char* kPopUpXLabel = "&X";
    static constexpr const char* kPopUpYLabel = "&Y";
    static constexpr const char* kMapLabel = "コンソールに地図を描画(&M)";
    static constexpr const char* kStayLabel = "バンドマップ表示(&I)";
    static constexpr const char* kCurrentBandOnlyLabel = "運用中のバンドのみ受け取る(&C)";

    std::array<bool, kBandCount> bands{};
    bool fixPopUp = false;
    std::string popUpX;      // edit texts
    std::string popUpY;
    bool consoleMap = true;
    std::string stay;        // minutes, 1..60
    bool currentBandOnly = true;

    // The pop-up position defaults to the middle of this desktop.
    void setDesktopSize(int width, int height)
    {
        desktopWidth_ = width;
        desktopHeight_ = height;
    }

    const char* title() const override { return "表示"; }
    void load(const Settings& settings) override;
    std::optional<FieldError> validate() const override;
    void apply(Settings& settings, EventSink& sink) override;

private:
    std::array<bool, kBandCount> storedBands_{};   // as read or last written
    int desktopWidth_ = 1024;
    int desktopHeight_ = 768;
};

} // namespace hanto
