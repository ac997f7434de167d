#include "platform/AssistantWindows.h"

namespace hanto {

const std::array<AssistantWindowInfo, kAssistantWindowCount> kAssistantWindows = {{
    {0, "0) コンソール", "Console", "manual/console.html"},
    {1, "1) スコア", "Score", "manual/score.html"},
    {2, "2) マルチプライヤ", "Multi", "manual/multiplier.html"},
    {3, "3) パーシャルチェック", "ChkPartial", "manual/chkpartial.html"},
    {4, "4) スーパーパーシャルチェック", "Spc", "manual/chksuperpartial.html"},
    {5, "5) チェックコールサイン", "ChkCall", "manual/chkcallsign.html"},
    {6, "6) チェックマルチプライヤ", "ChkMulti", "manual/chkmultiplier.html"},
    {7, "7) キーイングボード", "Keying", "manual/keyingboard.html"},
    {8, "8) バンドマップ", "BandMap", "manual/bandmap.html"},
    {9, "9) ネットワーク", "Network", "manual/network.html"},
    {10, "10) レート", "Rate", "manual/rate.html"},
}};

std::optional<Window> windowOfNumber(int number)
{
    if (number < 0 || number >= kAssistantWindowCount)
        return std::nullopt;
    return static_cast<Window>(number);
}

std::optional<int> numberOfWindow(Window window)
{
    if (window == Window::Popup)
        return std::nullopt;
    return static_cast<int>(window);
}

std::string_view helpPageOf(Window window)
{
    if (auto n = numberOfWindow(window))
        return kAssistantWindows[static_cast<std::size_t>(*n)].helpPage;
    return "manual/operation.html";
}

} // namespace hanto
