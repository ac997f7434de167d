#pragma once
// The USB HID keying interface "KORIN" (vendor 0x0BFE, product 0x0E00): finding
// it, telling its version, the output reports, and the input reports read on a
// thread of its own. Below version 2.0 the host times the elements and this
// class is the key and PTT line; from 2.0 on the device forms the elements and
// this class hands it the code bytes and parameters.
//
// Report writes are serialised. A write finds the device first when it is not
// open; a failed write closes it so that the next write looks again.
#include "keyer/CwEngine.h"
#include "keyer/CwParams.h"
#include "keyer/HidDevice.h"
#include "keyer/KeyLine.h"
#include "keyer/PiMutex.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>

namespace hanto {

// 10 x the digits at positions 11 and 13 of the product string ("...2.0" gives
// 20); otherwise 10 when the manufacturer begins with 'J', else 99.
int keyerVersion(const std::string& product, const std::string& manufacturer);

class UsbKeyer : public KeyLine, public CwDevice {
public:
    static constexpr std::uint16_t kVendorId = 0x0BFE;
    static constexpr std::uint16_t kProductId = 0x0E00;
    static constexpr int kDeviceTimingVersion = 20;
    static constexpr std::uint8_t kLinesReleased = 0x0F;
    static constexpr int kReadTimeoutMs = 100;
    static constexpr const char* kReadErrorText = "ReadFile Error";
    static constexpr const char* kLostText = "Can't read from device";
    static constexpr const char* kMessageTitle = "USB-Keyer";

    // What the reader thread reports; called on that thread.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void opened(int /*version*/) {}
        virtual void paddles(bool /*contact0*/, bool /*contact2*/) {}
        virtual void deviceState(int /*upperHalf*/) {}
        virtual void speedKnob(int /*wpm*/) {}
        virtual void speedStep(int /*delta*/) {}
        virtual void speedTwenty() {}
        virtual void stopRequest() {}
        virtual void button(int /*stateByte*/) {}
        virtual void message(const std::string& /*text*/) {}
    };

    UsbKeyer(HidBackend& backend, Listener& listener);
    ~UsbKeyer() override;
    UsbKeyer(const UsbKeyer&) = delete;
    UsbKeyer& operator=(const UsbKeyer&) = delete;

    // Sends command 1 with every line released, which also looks for the device.
    void start();
    // Stops the reader (waits for it), releases the lines, closes the device.
    void close();

    bool isOpen() const { return open_; }
    int version() const { return version_; }
    bool deviceTiming() const { return open_ && version_ >= kDeviceTimingVersion; }
    int enumerations() const { return enumerations_; }

    bool writeReport(std::uint8_t command, std::initializer_list<std::uint8_t> params);
    // The speed, weights, PTT delays and configuration a 2.0 or later keyer
    // takes; also remembers the dot time the speed knob is compared with.
    void sendParameters(const CwParams& params);

    // KeyLine (host timing).
    void setKey(bool down) override;
    void setPtt(bool on) override;
    // CwDevice (device timing).
    void sendCode(std::uint8_t code) override;
    void clearBuffer() override;
    void setDevicePtt(bool on) override;

    int statusValue() const { return status_; }

private:
    void discoverLocked();
    bool writeLocked(std::uint8_t command, std::initializer_list<std::uint8_t> params);
    void closeLocked();
    void stopAndJoinReader();
    void readerLoop(std::unique_ptr<HidDevice> reader, int version);
    void dispatch(const HidReport& report, int version);
    void setLine(std::uint8_t bit, bool active);

    HidBackend& backend_;
    Listener& listener_;
    std::mutex joinMutex_;    // taken before writeMutex_, never by the reader
    // With priority inheritance: the keyer's thread writes the line reports
    // of host timing through it while the reader may hold it.
    PiMutex writeMutex_;
    std::unique_ptr<HidDevice> writer_;
    std::size_t outputLength_ = 9;
    std::thread reader_;
    std::atomic<bool> open_{false};
    std::atomic<bool> stopReader_{false};
    std::atomic<int> version_{0};
    std::atomic<int> enumerations_{0};
    std::atomic<std::uint8_t> lineState_{kLinesReleased};
    std::uint8_t lineSent_ = kLinesReleased;
    std::atomic<int> halfDot_{24};
    std::uint8_t config_[3] = {0x04, 0xA0, 0x00};
    std::atomic<int> status_{0};
};

} // namespace hanto
