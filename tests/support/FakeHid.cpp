/*
 * Provides in-memory HID devices whose state is shared between the backend and the device handles.
 * Each FakeHidUnit guards its input queue, written reports and flags with one mutex, and push and
 * unplug wake a read blocked on the condition variable. The backend creates units in plug, lists
 * the plugged units matching the ids in enumerate, and open wraps a unit in a FakeHidDevice. That
 * device holds a shared pointer, so the unit stays alive after unplugAll while a device still uses
 * it. eventually polls for results that come from the device's reader thread.
 */
#include "FakeHid.h"

#include <thread>

namespace hanto::test {

void FakeHidUnit::push(HidReport report)
{
    std::lock_guard lock(mutex_);
    inputs_.push_back(std::move(report));
    // Wakes any read waiting in wait_for, so it takes the new report at once.
    ready_.notify_all();
}

void FakeHidUnit::unplug()
{
    std::lock_guard lock(mutex_);
    unplugged_ = true;
    ready_.notify_all();
}

void FakeHidUnit::failWrites(bool fail)
{
    std::lock_guard lock(mutex_);
    failWrites_ = fail;
}

bool FakeHidUnit::unplugged() const
{
    std::lock_guard lock(mutex_);
    return unplugged_;
}

std::vector<HidReport> FakeHidUnit::written() const
{
    std::lock_guard lock(mutex_);
    return written_;
}

std::vector<HidReport> FakeHidUnit::writtenOf(std::uint8_t command) const
{
    std::vector<HidReport> out;
    // written() returns a copy taken under the lock, so the filtering runs unlocked; byte 1 is the
    // command, and reports of one byte or less are skipped.
    for (const auto& r : written())
        if (r.size() > 1 && r[1] == command)
            out.push_back(r);
    return out;
}

void FakeHidUnit::clearWritten()
{
    std::lock_guard lock(mutex_);
    written_.clear();
}

bool FakeHidUnit::write(const HidReport& report)
{
    std::lock_guard lock(mutex_);
    // While the unit is unplugged or failing, a write records nothing and reports failure.
    if (unplugged_ || failWrites_)
        return false;
    written_.push_back(report);
    return true;
}

int FakeHidUnit::read(HidReport& report, int timeoutMs)
{
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups and ends the wait early on new input or an
    // unplug.
    ready_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                    [this] { return unplugged_ || !inputs_.empty(); });
    // Unplug is checked first, so a read returns -1 even when input is still queued; 0 means the
    // wait timed out, and 1 means one report was taken.
    if (unplugged_)
        return -1;
    if (inputs_.empty())
        return 0;
    report = std::move(inputs_.front());
    inputs_.pop_front();
    return 1;
}

namespace {

class FakeHidDevice : public HidDevice {
public:
    explicit FakeHidDevice(std::shared_ptr<FakeHidUnit> unit) : unit_(std::move(unit)) {}
    bool write(const HidReport& report) override { return unit_->write(report); }
    int read(HidReport& report, int timeoutMs) override { return unit_->read(report, timeoutMs); }

private:
    std::shared_ptr<FakeHidUnit> unit_;
};

} // namespace

std::shared_ptr<FakeHidUnit> FakeHidBackend::plug(const std::string& product,
                                                  const std::string& manufacturer,
                                                  std::size_t outputLength)
{
    std::lock_guard lock(mutex_);
    auto unit = std::make_shared<FakeHidUnit>();
    // Paths number the units in the order they were plugged in.
    unit->info.path = "/dev/hidraw" + std::to_string(units_.size());
    unit->info.vendorId = 0x0BFE;
    unit->info.productId = 0x0E00;
    unit->info.product = product;
    unit->info.manufacturer = manufacturer;
    unit->info.outputLength = outputLength;
    units_.push_back(unit);
    return unit;
}

void FakeHidBackend::unplugAll()
{
    std::lock_guard lock(mutex_);
    // Unplugging each unit makes the reads of open devices return -1; clearing the list drops only
    // the backend's references.
    for (auto& u : units_)
        u->unplug();
    units_.clear();
}

int FakeHidBackend::enumerations() const
{
    std::lock_guard lock(mutex_);
    return enumerations_;
}

std::vector<HidDeviceInfo> FakeHidBackend::enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    std::lock_guard lock(mutex_);
    ++enumerations_;
    std::vector<HidDeviceInfo> out;
    for (const auto& u : units_)
        if (!u->unplugged() && u->info.vendorId == vendorId && u->info.productId == productId)
            out.push_back(u->info);
    return out;
}

std::unique_ptr<HidDevice> FakeHidBackend::open(const HidDeviceInfo& info)
{
    std::lock_guard lock(mutex_);
    for (const auto& u : units_)
        if (u->info.path == info.path && !u->unplugged())
            return std::make_unique<FakeHidDevice>(u);
    return nullptr;
}

// Checks every 2 ms and returns false once two seconds pass without done holding.
bool eventually(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace hanto::test
