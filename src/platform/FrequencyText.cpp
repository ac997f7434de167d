/*
 * Formats a rig frequency for the status line by dropping its last digit and adding dots.
 */
#include "platform/FrequencyText.h"

namespace hanto {

std::string frequencyText(std::int64_t hz)
{
    // "%.0d" prints nothing for 0.
    std::string s = hz == 0 ? std::string() : std::to_string(hz);
    if (!s.empty())
        s.pop_back();
    // Small values stay undotted: 95 Hz gives "9".
    if (s.size() > 2)
        s.insert(s.size() - 2, ".");
    if (s.size() > 6)
        s.insert(s.size() - 6, ".");
    return s;
}

} // namespace hanto
