/*
 * Gives bodies to the Host calls a non-interactive tool needs: messages are written to the stream
 * and counted, and both clocks come from std::chrono.
 */
#include "platform/ConsoleHost.h"

#include <chrono>

namespace hanto {

Answer ConsoleHost::messageBox(const std::string& text, Buttons buttons, Icon, int)
{
    messages_ << text << '\n';
    ++shown_;
    // Questions get Yes and everything else gets Ok. The icon and the last argument are ignored.
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

std::int64_t ConsoleHost::now() const
{
    using namespace std::chrono;
    // Whole seconds since the system clock's epoch; the value jumps if the clock is set.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t ConsoleHost::steadyMs() const
{
    using namespace std::chrono;
    // Monotonic milliseconds, meaningful only as differences between calls.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace hanto
