/*
 * Builds ICOM CI-V command frames from "I"-prefixed hex text and reads the radio's frames into
 * readings. Protocol::civ wraps command text from frequencyText and modeText into a frame for the
 * model's CI-V address. Incoming bytes collect in a 256-byte buffer until an end byte closes a
 * frame. The frame is then logged as hex and read by interpret, which uses the VFO state that
 * startup and selectVfo set. The model's CI-V flags decide which operations send anything.
 */
#include "rig/IcomProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace hanto::icom {
namespace {

constexpr std::uint8_t kPreamble = 0xFE;
constexpr std::uint8_t kEnd = 0xFD;
constexpr std::uint8_t kCollision = 0xFC;

struct CivMode {
    int mode;
    const char* code;
};
// Modes without a row here get "FF" from modeText.
constexpr CivMode kCivModes[] = {{kRigCw, "03"}, {kRigLsb, "00"}, {kRigUsb, "01"}, {kRigFm, "05"}};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The five frequency bytes as ten decimal digits; -1 when a nibble is not one.
long long bcdFrequency(const std::uint8_t* f, std::size_t n)
{
    if (n < 10)
        return -1;
    long long value = 0;
    // Byte 9 holds the highest two digits. Data 00 00 25 44 01 in bytes 5 to 9 builds 1, 144,
    // 14425, 1442500, then 144250000 Hz.
    for (std::size_t i = 9; i >= 5; --i) {
        int hi = f[i] >> 4, lo = f[i] & 0x0F;
        if (hi > 9 || lo > 9)
            return -1;
        value = value * 100 + hi * 10 + lo;
    }
    return value;
}

} // namespace

std::optional<std::string> frame(std::uint8_t address, std::string_view hexPairs)
{
    if (hexPairs.size() % 2 != 0)
        return std::nullopt;
    // The preamble comes twice, then the radio's address, then the controller as sender; the
    // command bytes follow.
    std::string out{static_cast<char>(kPreamble), static_cast<char>(kPreamble), static_cast<char>(address),
                    static_cast<char>(kController)};
    for (std::size_t i = 0; i < hexPairs.size(); i += 2) {
        int hi = hexValue(hexPairs[i]), lo = hexValue(hexPairs[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    out.push_back(static_cast<char>(kEnd));
    return out;
}

std::string frequencyText(double hz)
{
    char digits[64];
    // Negative input is sent as 0, and the ten padded digits are taken in pairs from the end:
    // 7,012,340 Hz gives "0007012340" and then "I054023010700".
    std::snprintf(digits, sizeof digits, "%010lld", std::llround(std::max(0.0, hz)));
    std::string rest(digits);
    std::string out = "I05";
    for (int i = 0; i < 5 && rest.size() >= 2; ++i) {
        out += rest.substr(rest.size() - 2);
        rest.resize(rest.size() - 2);
    }
    return out;
}

std::string modeText(int rigMode)
{
    for (const auto& m : kCivModes)
        if (m.mode == rigMode)
            return std::string("I06") + m.code;
    return "I06FF";
}

void Protocol::received(std::string_view bytes, RigContext& context)
{
    std::size_t take = std::min(bytes.size(), buffer_.size() - fill_);
    std::memcpy(buffer_.data() + fill_, bytes.data(), take);
    fill_ += take;
    for (;;) {
        auto* begin = buffer_.data();
        auto* end = std::find(begin, begin + fill_, kEnd);
        if (end == begin + fill_) {
            // A full buffer without an end byte can never complete a frame.
            if (fill_ == buffer_.size())
                fill_ = 0;
            return;
        }
        // The frame is copied out and the rest moved down, so the next pass starts at what
        // followed the end byte.
        std::size_t length = static_cast<std::size_t>(end - begin) + 1;
        std::array<std::uint8_t, 256> f{};
        std::memcpy(f.data(), begin, length);
        std::memmove(begin, begin + length, fill_ - length);
        fill_ -= length;
        std::size_t skip = 0;
        // Leading 0xFC collision bytes are dropped so that the command byte sits at offset 4.
        while (skip < length && f[skip] == kCollision)
            ++skip;
        std::string_view text(reinterpret_cast<const char*>(f.data() + skip), length - skip);
        context.rigLog(hexLine(text));
        interpret(f.data() + skip, length - skip, context);
    }
}

void Protocol::interpret(const std::uint8_t* f, std::size_t n, RigContext& context)
{
    if (n < 5)
        return;
    const int index = context.vfoState() == 'B' ? 1 : 0;
    switch (f[4]) {
    case 0x00:
    case 0x03: {
        long long hz = bcdFrequency(f, n);
        // A bad BCD nibble or a short frame keeps the last frequency, but a reading is still
        // reported.
        if (hz > 0)
            context.setCurrentFrequency(static_cast<double>(hz));
        context.report(context.currentFrequency(), context.currentMode(), index);
        break;
    }
    case 0x01:
    case 0x04: {
        int mode = context.currentMode();
        // A 0x02 filter byte marks narrow, so FE FE E0 60 04 03 02 FD reads as CW-N.
        const bool narrow = n > 7 && f[6] == 0x02;
        if (n > 6) {
            switch (f[5]) {
            case 0x00: mode = kRigLsb; break;
            case 0x01: mode = kRigUsb; break;
            case 0x03: mode = narrow ? kRigCwN : kRigCw; break;
            case 0x05: mode = narrow ? kRigFmN : kRigFm; break;
            default: break;
            }
        }
        context.report(context.currentFrequency(), mode, index);
        break;
    }
    case kCollision: context.radioError("Error"); break;
    default: break;
    }
}

RigWrite Protocol::civ(std::string_view text, int pauseMs) const
{
    // The leading 'I' is dropped; an odd count or a non-hex character gives an empty write.
    auto bytes = frame(info().civAddress, text.substr(1));
    return {bytes.value_or(std::string()), pauseMs, false};
}

RigCommands Protocol::commands(std::initializer_list<const char*> texts) const
{
    RigCommands out;
    for (const char* t : texts)
        out.push_back(civ(t, kPauseMs));
    // Only the last write has no pause after it.
    if (!out.empty())
        out.back().pauseAfterMs = 0;
    return out;
}

RigCommands Protocol::startup(RigContext& context)
{
    if (info().civDirectOnly)
        return {};
    context.setVfoState('A');
    return commands({"I04", "I03"});
}

RigCommands Protocol::poll(bool toggle)
{
    if (!info().civPolled)
        return {};
    // Each call asks for one value, frequency or mode, as toggle alternates.
    return commands({toggle ? "I03" : "I04"});
}

RigCommands Protocol::tune(double hz, int rigMode, char)
{
    if (!info().civTunes)
        return {};
    return {civ(modeText(rigMode), 0), civ(frequencyText(hz), 0)};
}

RigCommands Protocol::setMode(int rigMode, char)
{
    if (!info().civTunes)
        return {};
    return {civ(modeText(rigMode), 0)};
}

RigCommands Protocol::selectVfo(bool b, RigContext& context)
{
    if (!info().selectsVfo)
        return {};
    // Here VFO B is reached by exchanging main and sub (07 B0), so the state stays 'A'. Otherwise
    // the VFO is chosen and its mode and frequency are read back.
    if (b && info().civExchangesForB) {
        context.setVfoState('A');
        return commands({"I07B0"});
    }
    context.setVfoState(b ? 'B' : 'A');
    return commands({b ? "I0701" : "I0700", "I04", "I03"});
}

} // namespace hanto::icom
