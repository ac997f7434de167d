// Bytes from a WinKeyer's line, any at all, through the reader and into the
// keyer engine's device flow as the program wires them: echoes, status
// bytes, knob bytes, markers, answers awaited or not. The first byte chooses
// what is awaited and when text is handed over, the second the size of the
// reads. Every event must be sane, the engine must never have more in the
// device than it may hand ahead, and nothing may grow without bound.
#include "keyer/CwEngine.h"
#include "keyer/WinKeyerReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace hanto;

struct NullLine : KeyLine {
    void setKey(bool) override {}
    void setPtt(bool) override {}
};

struct CountingEvents : CwEngine::Events {
    long ticks = 0;
    long ends = 0;
    void progress(int, bool) override { ++ticks; }
    void finished() override { ++ends; }
};

// A device that takes characters ahead, like the WinKeyer. It counts what it
// was given since the engine last learnt that it had sent everything (an
// idle status, a stop, the paddle) against the echoes since then.
struct AheadDevice : CwDevice {
    long handed = 0;
    long handedSince = 0;
    long echoesSince = 0;
    void settled()
    {
        handedSince = 0;
        echoesSince = 0;
    }
    void sendCode(std::uint8_t) override { __builtin_trap(); }
    void clearBuffer() override {}
    void setDevicePtt(bool) override {}
    int aheadLimit() const override { return 2; }
    int sendCharacter(char c) override
    {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || c == '~')
            return 0;
        ++handed;
        if (++handedSince > aheadLimit() + echoesSince)
            __builtin_trap();
        return 1;
    }
};

struct Wiring : WinKeyerReader::Sink {
    CwEngine& engine;
    AheadDevice& device;
    CwTime now{};
    long echoes = 0;
    long statuses = 0;
    bool breakIn = false;
    Wiring(CwEngine& e, AheadDevice& d) : engine(e), device(d) {}

    void status(const WinKeyerStatus& s) override
    {
        ++statuses;
        if (s.breakIn && !breakIn) {
            device.settled();
            engine.deviceBreakIn(now);
        }
        breakIn = s.breakIn;
        if (!s.busy)
            device.settled();
        engine.deviceStatus(s.xoff, s.busy, now);
    }
    void knob(int value) override
    {
        if (value < 0 || value > 63)
            __builtin_trap();
    }
    void echoed(char c) override
    {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x80)
            __builtin_trap();
        ++echoes;
        ++device.echoesSince;
        engine.deviceEcho(now);
    }
    void marker(std::uint8_t value) override
    {
        if (value >= 0x20)
            __builtin_trap();
    }
    void echoTest() override {}
    void version(int v) override
    {
        if (v < WinKeyerReader::kMinVersion || v > WinKeyerReader::kMaxVersion)
            __builtin_trap();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t mode = data[0];
    const std::size_t cut = 1 + data[1] % 64;
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);

    static const MorseTable table;
    NullLine line;
    CountingEvents events;
    AheadDevice device;
    CwEngine engine(table, line, events);
    engine.setDevice(&device);
    Wiring wiring(engine, device);
    WinKeyerReader reader;
    if (mode & 0x01)
        reader.awaitEcho(0x55);
    else if (mode & 0x02)
        reader.awaitVersion();

    std::size_t textHanded = 0;
    int chunk = 0;
    while (!rest.empty()) {
        const std::size_t n = std::min(cut, rest.size());
        // Text now and then, as the operator sends it; a stop now and then.
        if ((mode >> 2) & (1 << (chunk % 4))) {
            engine.sendText("CQ TEST ~SK", (mode & 0x40) != 0, wiring.now);
            textHanded += 11;
        }
        if ((mode & 0x80) && chunk % 7 == 6) {
            device.settled();
            engine.stop(wiring.now);
        }
        reader.feed(rest.substr(0, n), wiring);
        rest.remove_prefix(n);
        wiring.now += std::chrono::milliseconds(5);
        engine.advance(wiring.now);
        ++chunk;
    }
    // The device never got more than the text handed over, progress comes
    // only with echoes, and what waits is no more than what was given.
    if (device.handed > static_cast<long>(textHanded) + 11L * 21)   // beacon repeats included
        __builtin_trap();
    if (events.ticks > CwEngine::kTicksPerEcho * wiring.echoes + CwEngine::kTailTicks * (events.ends + 1))
        __builtin_trap();
    if (engine.pendingText().size() > textHanded + 11)
        __builtin_trap();
    if (reader.bytes() != size - 2)
        __builtin_trap();
    return 0;
}
