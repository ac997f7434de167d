// hidapi (hidraw) behind the HidBackend interface. hidapi has no call for the
// report lengths, so they come from the report descriptor that the kernel
// publishes beside the hidraw node.
#include "keyer/HidDevice.h"

#include "io/FileIo.h"

#include <hidapi/hidapi.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace hanto {
namespace {

// Keeps code points 1 to 127 and turns every other wide character into '?'; a null pointer gives
// an empty string.
std::string narrow(const wchar_t* s)
{
    std::string out;
    for (; s && *s; ++s)
        out += (*s > 0 && *s < 0x80) ? static_cast<char>(*s) : '?';
    return out;
}

ReportLengths lengthsOfNode(const std::string& path)
{
    // "/dev/hidraw3" -> "/sys/class/hidraw/hidraw3/device/report_descriptor"
    const std::string name = std::filesystem::path(path).filename().string();
    // When the descriptor cannot be read, both lengths stay 0, and enumerate then keeps the 9-byte
    // defaults.
    auto bytes = io::readWholeFile("/sys/class/hidraw/" + name + "/device/report_descriptor", 4096);
    if (!bytes)
        return {};
    return reportLengths(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
}

// Owns the hidapi handle from open and closes it on destruction.
class HidapiDevice : public HidDevice {
public:
    HidapiDevice(hid_device* handle, std::size_t inputLength)
        : handle_(handle), inputLength_(inputLength)
    {
    }
    ~HidapiDevice() override { hid_close(handle_); }

    bool write(const HidReport& report) override
    {
        return hid_write(handle_, report.data(), report.size()) == static_cast<int>(report.size());
    }

    int read(HidReport& report, int timeoutMs) override
    {
        // hidraw gives the data of an unnumbered report without the id byte.
        report.assign(inputLength_, 0);
        int n = hid_read_timeout(handle_, report.data() + 1, report.size() - 1, timeoutMs);
        if (n < 0)
            return -1;
        if (n == 0)
            return 0;
        report.resize(static_cast<std::size_t>(n) + 1);
        // Short reports are zero-padded back to the full length so callers can index every byte.
        // Example: inputLength_ 9 and 5 bytes read gives size 6, then 9.
        if (report.size() < inputLength_)
            report.resize(inputLength_, 0);
        return 1;
    }

private:
    hid_device* handle_;
    std::size_t inputLength_;
};

class HidapiBackend : public HidBackend {
public:
    // hid_init and hid_exit are paired with the backend's lifetime.
    HidapiBackend() { hid_init(); }
    ~HidapiBackend() override { hid_exit(); }

    std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override
    {
        std::vector<HidDeviceInfo> out;
        hid_device_info* list = hid_enumerate(vendorId, productId);
        for (hid_device_info* d = list; d; d = d->next) {
            HidDeviceInfo info;
            info.path = d->path ? d->path : "";
            info.vendorId = d->vendor_id;
            info.productId = d->product_id;
            info.product = narrow(d->product_string);
            info.manufacturer = narrow(d->manufacturer_string);
            ReportLengths lengths = lengthsOfNode(info.path);
            // A length of 0 (kind not declared) or 1 (only the id byte) keeps the 9-byte default.
            if (lengths.input > 1)
                info.inputLength = lengths.input;
            if (lengths.output > 1)
                info.outputLength = lengths.output;
            out.push_back(std::move(info));
        }
        // The strings were copied into `out`, so the list can be freed here.
        hid_free_enumeration(list);
        return out;
    }

    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) override
    {
        hid_device* handle = hid_open_path(info.path.c_str());
        if (!handle)
            return nullptr;
        return std::make_unique<HidapiDevice>(handle, info.inputLength);
    }
};

} // namespace

std::unique_ptr<HidBackend> makeHidapiBackend() { return std::make_unique<HidapiBackend>(); }

// Walks the HID short items: the low 2 bits of the prefix give the data size (3 means 4 bytes),
// bits 2–3 the type, and the top 4 bits the tag. Global Report Size (7), Report Count (9) and
// Report ID (8) set the state, and each main Input (8) or Output (9) adds size × count bits to its
// (kind, id).
ReportLengths reportLengths(const std::vector<std::uint8_t>& d)
{
    // Bits per report id and kind; the size and count are global items that
    // stay until changed.
    std::map<std::pair<int, int>, std::size_t> bits;
    std::uint32_t size = 0;
    std::uint32_t count = 0;
    int id = 0;
    std::size_t i = 0;
    while (i < d.size()) {
        const std::uint8_t prefix = d[i];
        // A long item is skipped whole: prefix, size byte, tag byte and then the data bytes.
        if (prefix == 0xFE) {   // long item: size byte, tag byte, data
            if (i + 1 >= d.size())
                break;
            i += 3 + d[i + 1];
            continue;
        }
        std::size_t n = prefix & 3;
        if (n == 3)
            n = 4;
        // A truncated item ends the walk, and only the items already summed count.
        if (i + 1 + n > d.size())
            break;
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < n; ++k)
            value |= static_cast<std::uint32_t>(d[i + 1 + k]) << (8 * k);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        if (type == 1) {   // global
            if (tag == 7)
                size = value;
            else if (tag == 9)
                count = value;
            else if (tag == 8)
                id = static_cast<int>(value);
        } else if (type == 0 && (tag == 8 || tag == 9)) {   // main: input, output
            bits[{tag, id}] += static_cast<std::size_t>(size) * count;
        }
        i += 1 + n;
    }
    ReportLengths out;
    for (const auto& [key, b] : bits) {
        // Bits are rounded up to bytes and the id byte is added. Example: size 8 and count 8 give
        // 64 bits, so 1 + 8 = 9.
        const std::size_t length = 1 + (b + 7) / 8;
        std::size_t& slot = key.first == 8 ? out.input : out.output;
        if (length > slot)
            slot = length;
    }
    return out;
}

} // namespace hanto
