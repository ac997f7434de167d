#pragma once
// The settings page "インタフェース": the radio's serial link, the network and the
// CW keyer.
#include "app/settings/SettingsPage.h"

#include <array>
#include <string>
#include <vector>

namespace hanto {

class InterfacePage : public SettingsPage {
public:
    enum Field {
        kRig = 1, kPort, kBaud, kAddress, kNetworkPort,
        kWpm, kWeightDot, kWeightDash, kPttDelayBefore, kPttDelayAfter, kPriority,
    };

    // The models of the rig model table, "NONE" first, by the name stored.
    static std::vector<std::string> rigChoices();
    static const std::array<const char*, 10> kPorts;
    // kPorts, then the serial devices present on this machine and rigctld's
    // usual address; the field also takes any typed device path or host:port.
    static std::vector<std::string> portChoices();
    static const std::array<const char*, 3> kBaudRates;
    static constexpr std::size_t kBaudLength = 4;

    static constexpr const char* kRigLabel = "無線機(&R)";
    static constexpr const char* kPortLabel = "接続(&C)";
    static constexpr const char* kBaudLabel = "速度(&B)";
    static constexpr const char* kRigPttLabel = "&PTTコントロールする";
    static constexpr const char* kRigPttNoCwLabel = "&CWではしない";
    static constexpr const char* kRigLogLabel = "動作ログを残す(&L)";
    static constexpr const char* kAddressLabel = "サーバアドレス(&I)";
    static constexpr const char* kNetworkPortLabel = "ポート(&P)";
    static constexpr const char* kServerLabel = "サーバとして動作(&S)";
    static constexpr const char* kAutoLabel = "自動接続(&A)";
    static constexpr const char* kTimeAdjustLabel = "接続時に時刻を合わせる(&T)";
    static constexpr const char* kWpmLabel = "CW速度(&WPM)";
    static constexpr const char* kWeightDotLabel = "短点長さ(&D)";
    static constexpr const char* kWeightDashLabel = "長点長さ(&H)";
    static constexpr const char* kCwPttLabel = "P&TTコントロールする";
    static constexpr const char* kPttDelayBeforeLabel = "ディレイ前(&B)";
    static constexpr const char* kPttDelayAfterLabel = "ディレイ後(&A)";
    static constexpr const char* kPaddleReverseLabel = "パドルリバース(&R)";
    static constexpr const char* kSideToneLabel = "サイドトーンを発生(&T)";
    static constexpr const char* kPriorityLabel = "CW優先度(&P)";
    // Where CW goes out: "USB" for the USB keyer, a serial port whose DTR
    // line keys and RTS line switches PTT, or "WinKeyer:" and the serial port
    // of a WinKeyer ("CwParam"/"KeyPort").
    static constexpr const char* kKeyPortLabel = "キーイング出力(&K)";
    static constexpr const char* kUsbKeyPort = "USB";
    static constexpr const char* kWinKeyerKeyPort = "WinKeyer:";
    // "USB", the serial devices present, and a WinKeyer on each of them.
    static std::vector<std::string> keyPortChoices();

    // Rig.
    std::string rig;
    std::string port;
    std::string baud;
    bool rigPtt = true;
    bool rigPttNoCw = false;
    bool rigLog = false;
    // Network.
    std::string address;
    std::string networkPort;   // edit texts from here on, checked on apply
    bool server = false;
    bool autoConnect = false;
    bool timeAdjust = false;
    // CW.
    std::string wpm;
    std::string weightDot;
    std::string weightDash;
    bool cwPtt = false;
    std::string pttDelayBefore;
    std::string pttDelayAfter;
    bool paddleReverse = false;
    bool sideTone = false;
    std::string priority;
    std::string keyPort;

    const char* title() const override { return "インタフェース"; }
    void load(const Settings& settings) override;
    std::optional<FieldError> validate() const override;
    void apply(Settings& settings, EventSink& sink) override;
};

} // namespace hanto
