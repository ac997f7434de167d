#pragma once
// USB HID devices as the keyer sees them: a list of the present devices of one
// vendor and product, and an open device that writes output reports and reads
// input reports. Reports start with the report id byte (0 when the device has
// no numbered reports), so byte 1 is the first data byte.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hanto {

using HidReport = std::vector<std::uint8_t>;

struct HidDeviceInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string product;        // ASCII; other characters become '?'
    std::string manufacturer;
    std::size_t inputLength = 9;    // report lengths including the id byte
    std::size_t outputLength = 9;
};

class HidDevice {
public:
    virtual ~HidDevice() = default;
    virtual bool write(const HidReport& report) = 0;
    // 1 with a report, 0 when none came within the time, -1 when the device
    // cannot be read (unplugged).
    virtual int read(HidReport& report, int timeoutMs) = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) = 0;
    virtual std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) = 0;
};

// hidapi on the hidraw back end.
std::unique_ptr<HidBackend> makeHidapiBackend();

// The lengths of the largest input and output reports a report descriptor
// declares, each counting the id byte; 0 for a kind it does not declare.
struct ReportLengths {
    std::size_t input = 0;
    std::size_t output = 0;
};
ReportLengths reportLengths(const std::vector<std::uint8_t>& descriptor);

} // namespace hanto
