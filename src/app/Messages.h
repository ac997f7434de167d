#pragma once
// Private messages posted or sent to the main frame (WM_APP + n), and the sink
// that windows and the document use to reach it.
#include <cstdint>

namespace hanto {

enum : unsigned {
    UM_FOCUS_CONSOLE = 0x8005,
    UM_FOCUS_WINDOW = 0x80CA,
    UM_CONTEST_READY = 0x80CB,
    UM_MULTI_REFRESH = 0x812C,
    UM_SCORE_REFRESH = 0x812F,
    UM_LOG_EDITED = 0x815C,
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Synchronous call on the GUI thread.
    virtual std::intptr_t sendMessage(unsigned message, std::intptr_t wParam,
                                      std::intptr_t lParam) = 0;
    // Queued; safe from any thread.
    virtual void postMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) = 0;
};

} // namespace hanto
