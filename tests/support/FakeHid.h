#pragma once
// USB HID devices for tests: a backend whose present devices the test plugs in
// and pulls out, each recording the reports written to it and handing out the
// input reports the test queues.
#include "keyer/HidDevice.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace hanto::test {

class FakeHidUnit {
public:
    HidDeviceInfo info;

    void push(HidReport report);
    void unplug();
    void failWrites(bool fail);
    std::vector<HidReport> written() const;
    // The reports written with this command byte, in order.
    std::vector<HidReport> writtenOf(std::uint8_t command) const;
    void clearWritten();
    bool unplugged() const;

    // Used by the fake device.
    bool write(const HidReport& report);
    int read(HidReport& report, int timeoutMs);

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<HidReport> inputs_;
    std::vector<HidReport> written_;
    bool unplugged_ = false;
    bool failWrites_ = false;
};

class FakeHidBackend : public HidBackend {
public:
    // Plugs in a keyer with these strings; the vendor and product ids are the keyer's.
    std::shared_ptr<FakeHidUnit> plug(const std::string& product, const std::string& manufacturer,
                                      std::size_t outputLength = 9);
    void unplugAll();
    int enumerations() const;

    std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) override;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<FakeHidUnit>> units_;
    int enumerations_ = 0;
};

// Polls `done` until it holds or two seconds pass; the reader thread of the
// device answers on its own time.
bool eventually(const std::function<bool()>& done);

} // namespace hanto::test
