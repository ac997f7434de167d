#pragma once
// The settings page "プロファイル": the station's callsign and the prefecture and
// city codes that the "$V" and "$Q" macros of the sent number stand for.
#include "app/settings/SettingsPage.h"

namespace hanto {

class ProfilePage : public SettingsPage {
public:
    static constexpr const char* kCallsignLabel = "コールサイン(&C)";
    static constexpr const char* kProvLabel = "県($&V)";
    static constexpr const char* kCityLabel = "市郡区($&Q)";
    // Shown but disabled: nothing reads or writes them.
    static constexpr const char* kNameLabel = "氏名(&N)";
    static constexpr const char* kAddressLabel = "住所(&A)";
    static constexpr const char* kCqZoneLabel = "CQゾーン($&Z)";
    static constexpr const char* kItuZoneLabel = "ITUゾーン($&I)";
    static constexpr const char* kPowerLetters[] = {"H", "M", "L", "P"};
    static constexpr const char* kPageApplyLabel = "適用(&A)";

    std::string callsign;   // CP932
    std::string prov;
    std::string city;

    const char* title() const override { return "プロファイル"; }
    void load(const Settings& settings) override;
    void apply(Settings& settings, EventSink& sink) override;
};

} // namespace hanto
