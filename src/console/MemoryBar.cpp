#include "console/MemoryBar.h"

#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "console/MessageMemories.h"
#include "text/Cp932.h"

#include <algorithm>

namespace hanto {
namespace {

constexpr int kModeRtty = 4;

const char* captionSection(int mode, bool runModeCq)
{
    if (mode == kModeRtty)
        return "CwMsgMemoryX";
    if (mode == 0)
        return runModeCq ? "CwMsgMemoryA" : "CwMsgMemoryB";
    return runModeCq ? "VoiceMemoryA" : "VoiceMemoryB";
}

} // namespace

void MemoryBar::readCaptions(const Settings& settings, int mode, bool runModeCq)
{
    const char* section = captionSection(mode, runModeCq);
    for (int i = 0; i < kButtons; ++i) {
        const char* key = kMemoryKeys[static_cast<std::size_t>(i)];
        // The settings page writes every key, empty ones included; an empty
        // caption would leave a blank button, so it shows the key name too.
        const std::string stored = readText(settings, keys::MessageMemory.in(section, key));
        captions[static_cast<std::size_t>(i)] = stored.empty() ? key : text::fromCp932(stored);
    }
}

void MemoryBar::layout(int clientWidth)
{
    width = std::clamp(clientWidth, 300, 600);
    const int step = (width - 10) / kButtons;
    for (int i = 0; i < kButtons; ++i) {
        ButtonRect& r = buttons[static_cast<std::size_t>(i)];
        r.x = i * step + 5 + (i >= 4 ? 4 : 0);
        r.y = 2;
        r.width = step - 2;
        r.height = 18;
    }
}

} // namespace hanto
