#pragma once
// The settings page "その他": the console's TAB key and the DX cluster.
#include "app/settings/SettingsPage.h"

#include <string>
#include <vector>

namespace hanto {

class OtherPage : public SettingsPage {
public:
    enum Field { kClusterHosts = 1 };

    static constexpr const char* kKeyModeLabel = "コンソールの特殊キーに「TAB」を加える(&T)";
    // Shown but disabled.
    static constexpr const char* kAllowDupeLabel = "デュープを許可(&D)";
    static constexpr const char* kPostContestLabel = "ポストコンテストモード(&P)";

    static constexpr const char* kClusterGroup = "DXクラスタ";
    static constexpr const char* kClusterHostsLabel = "ホスト:ポート(&H)";
    static constexpr const char* kClusterChosenLabel = "接続先(&C)";
    static constexpr const char* kClusterLoginLabel = "ログインコール(&L)";
    static constexpr const char* kClusterCommandLabel = "ログイン後のコマンド(&M)";
    static constexpr const char* kClusterAutoLabel = "起動時に接続(&A)";
    static constexpr const char* kClusterSpotOutLabel = "Ctrl+Nのスポットをクラスタへも送る(&S)";
    static constexpr const char* kClusterHostsError =
        "クラスタは「ホスト:ポート」の形で1行に1つ入力してください。";

    bool tabKey = false;   // "Console"/"KeyMode"
    // "Cluster" keys; the hosts one per line as the field shows them.
    std::string clusterHosts;
    int clusterHost = 0;
    std::string clusterLogin;
    std::string clusterCommand;
    bool clusterAuto = false;
    bool clusterSpotOut = false;

    // The hosts as the chosen-host list offers them.
    std::vector<std::string> hostChoices() const;

    const char* title() const override { return "その他"; }
    void load(const Settings& settings) override;
    std::optional<FieldError> validate() const override;
    void apply(Settings& settings, MessageSink& sink) override;
};

} // namespace hanto
