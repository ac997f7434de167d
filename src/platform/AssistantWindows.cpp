/*
 * Holds the table of assistant windows and looks entries up by dialog id. Both lookups scan
 * kAssistantWindows. helpPageOfDialog goes through the window number, so each entry's number must
 * equal its index in the table.
 */
#include "platform/AssistantWindows.h"

#include "platform/Messages.h"

namespace hanto {

const std::array<AssistantWindowInfo, kAssistantWindowCount> kAssistantWindows = {{
    {0, "0) コンソール", 32793, "Console", kDialogConsole, "manual/console.html"},
    {1, "1) スコア", 32778, "Score", kDialogScore, "manual/score.html"},
    {2, "2) マルチプライヤ", 32798, "Multi", kDialogMulti, "manual/multiplier.html"},
    {3, "3) パーシャルチェック", 32806, "ChkPartial", kDialogPartial, "manual/chkpartial.html"},
    {4, "4) スーパーパーシャルチェック", 32790, "Spc", kDialogSuperCheck,
     "manual/chksuperpartial.html"},
    {5, "5) チェックコールサイン", 32802, "ChkCall", kDialogCheckCall, "manual/chkcallsign.html"},
    {6, "6) チェックマルチプライヤ", 32803, "ChkMulti", kDialogCheckMulti,
     "manual/chkmultiplier.html"},
    {7, "7) キーイングボード", 32820, "Keying", kDialogKeying, "manual/keyingboard.html"},
    {8, "8) バンドマップ", 32792, "BandMap", kDialogBandMap, "manual/bandmap.html"},
    {9, "9) ネットワーク", 32794, "Network", kDialogNetwork, "manual/network.html"},
    {10, "10) レート", 32830, "Rate", kDialogRate, "manual/rate.html"},
}};

std::optional<int> windowNumberOfDialog(int dialogId)
{
    for (const auto& w : kAssistantWindows)
        if (w.dialogId == dialogId)
            return w.number;
    return std::nullopt;
}

std::optional<std::string_view> helpPageOfDialog(int dialogId)
{
    // The pop-up notice is not an assistant window but still has a help page, so it is checked
    // before the table.
    if (dialogId == kDialogPopup)
        return "manual/operation.html";
    // Indexing by number is correct only while every entry's number equals its position.
    if (auto n = windowNumberOfDialog(dialogId))
        return kAssistantWindows[static_cast<std::size_t>(*n)].helpPage;
    return std::nullopt;
}

} // namespace hanto
