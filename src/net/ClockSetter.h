#pragma once
// Setting the computer's clock from the server's time. Most processes may not
// (CAP_SYS_TIME); the caller then tells the operator so.
#include <cstdint>
#include <string>

namespace hanto::net {

class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    // UTC seconds since 1970 and milliseconds; false with the reason (UTF-8).
    virtual bool setUtc(std::int64_t seconds, int milliseconds, std::string& why) = 0;
};

class SystemClockSetter : public ClockSetter {
public:
    bool setUtc(std::int64_t seconds, int milliseconds, std::string& why) override;
};

} // namespace hanto::net
