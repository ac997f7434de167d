/*
 * Builds the 5-byte Yaesu CAT blocks (four parameter bytes and then an opcode) for each command
 * group and decodes the fixed-length status replies. The group, reply layout, reply length and
 * switches all come from rigModel(modelCode); Protocol caches the group and the length at
 * construction. received routes a reply to the decoder for its reply kind. The FT-100 path gathers
 * bytes in buffer_ and decodes each full block, while the other paths need a reply of exactly
 * length_ bytes. Each decoder updates the context's VFO state and stored modes before reporting
 * frequencies, so each report carries the freshly decoded mode.
 */
#include "rig/YaesuProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hanto::yaesu {
namespace {

constexpr std::uint8_t kFf = 0xFF;

// One row per rig mode, giving the mode command's parameter for the status, FT-100 and compact
// groups. modeValue chooses the column by group, and any other group falls through to the compact
// column.
struct ModeValues {
    int mode;
    int status;    // -1: the group has no such mode; the base is added
    int ft100;
    int compact;
};

constexpr ModeValues kModeValues[] = {
    {kRigLsb, 0x00, 0x00, 0x00},  {kRigUsb, 0x01, 0x01, 0x01},  {kRigCw, 0x02, 0x02, 0x02},
    {kRigCwR, -1, 0x03, 0x03},    {kRigAm, 0x04, 0x04, 0x04},   {kRigFm, 0x06, 0x06, 0x08},
    {kRigFsk, 0x08, -1, -1},      {kRigCwN, -1, -1, 0x82},      {kRigCwNR, -1, -1, 0x83},
    {kRigAmN, -1, -1, 0x84},      {kRigFmN, -1, -1, 0x88},      {kRigDig, -1, -1, 0x0A},
    {kRigPkt, -1, -1, 0x0C},
};

// Maps a reply's mode byte to a rig mode, with one table per reply layout. kFt920Modes maps both
// 0x04 and 0x05 to FSK.
struct ByteMode {
    std::uint8_t value;
    int mode;
};

constexpr ByteMode kFt1000Modes[] = {
    {0, kRigLsb}, {1, kRigUsb}, {2, kRigCw}, {3, kRigAm}, {4, kRigFm}, {5, kRigFsk}, {6, kRigPkt},
};
constexpr ByteMode kFt920Modes[] = {
    {0x00, kRigLsb}, {0x40, kRigUsb}, {0x41, kRigCw},  {0x01, kRigCwR}, {0xC1, kRigCwN},
    {0x81, kRigCwNR}, {0x02, kRigAm}, {0x82, kRigAmN}, {0x03, kRigFm},  {0x83, kRigFmN},
    {0x04, kRigFsk}, {0x05, kRigFsk}, {0x06, kRigPkt},
};
constexpr ByteMode kFt100Modes[] = {
    {0, kRigLsb}, {1, kRigUsb}, {2, kRigCw}, {3, kRigCwR}, {4, kRigAm}, {5, kRigDig}, {6, kRigFm}, {7, kRigFmW},
};
constexpr ByteMode kCompactModes[] = {
    {0x00, kRigLsb}, {0x01, kRigUsb}, {0x02, kRigCw},  {0x03, kRigCwR}, {0x04, kRigAm},  {0x08, kRigFm},
    {0x0A, kRigDig}, {0x0C, kRigPkt}, {0x82, kRigCwN}, {0x83, kRigCwNR}, {0x84, kRigAmN}, {0x88, kRigFmN},
};

// Returns the mode of the first matching row. A byte with no row returns keep, so the caller's
// previously stored mode survives instead of being reset.
template <std::size_t N>
int modeOfByte(const ByteMode (&table)[N], std::uint8_t value, int keep)
{
    for (const auto& e : table)
        if (e.value == value)
            return e.mode;
    return keep;
}

// Reads count bytes, most significant first; for example 00 6B 5E 38 gives 7,036,472. A count of
// up to four fits in 32 bits.
std::uint32_t bigEndian(const std::uint8_t* p, int count)
{
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Eight BCD digits, most significant first; a nibble above 9 makes it invalid.
bool bcd(const std::uint8_t* p, double& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        int hi = p[i] >> 4, lo = p[i] & 0x0F;
        if (hi > 9 || lo > 9)
            return false;
        // Each byte adds two decimal digits: 01 40 74 00 gives 1, then 140, then 14074, then
        // 1407400.
        value = value * 100 + hi * 10 + lo;
    }
    return true;
}

// Wraps a single block as a one-entry command list.
RigCommands one(const Block& block) { return {{bytesOf(block), 0, false}}; }

// The state is B only when bit 0 of a and bit 5 of b are both set. Bit 6 of b overrides everything
// and gives memory; any other combination gives A.
void vfoFromFlags(std::uint8_t a, std::uint8_t b, RigContext& context)
{
    char state = (a & 0x01) && (b & 0x20) ? 'B' : 'A';
    if (b & 0x40)
        state = 'M';
    context.setVfoState(state);
}

} // namespace

// The copy has an explicit length, so zero bytes inside the block are kept.
std::string bytesOf(const Block& block)
{
    return std::string(reinterpret_cast<const char*>(block.data()), block.size());
}

// Example: 14,074,000 Hz gives tens = 1,407,400. Peeling two digits at a time from the low end
// gives 00, 74, 40, 01, so the parameters are 01 40 74 00 normally and 00 74 40 01 with lsbFirst.
// llround rounds to the nearest 10 Hz, so 14,074,004 Hz gives the same bytes.
std::array<std::uint8_t, 4> frequencyParameters(double hz, bool lsbFirst)
{
    std::array<std::uint8_t, 4> p{kFf, kFf, kFf, kFf};
    double khz = hz / 1000.0;
    // The test is written as a negation so that a NaN hz also fails and returns the all-FF
    // parameters.
    if (!(khz >= 100.0 && khz <= 2'400'000.0))
        return p;
    long long tens = std::llround(hz / 10.0);
    // Eight BCD digits of 10 Hz stop short of 1 GHz; cutting the top digit off
    // would tune somewhere else entirely.
    if (tens > 99'999'999)
        return p;
    for (int i = 3; i >= 0; --i) {   // i = 3 holds d6d7
        int pair = static_cast<int>(tens % 100);
        tens /= 100;
        // Packs the two decimal digits into one BCD byte; 74 becomes 0x74.
        auto value = static_cast<std::uint8_t>(((pair / 10) << 4) | (pair % 10));
        p[static_cast<std::size_t>(lsbFirst ? 3 - i : i)] = value;
    }
    return p;
}

// An unknown rig mode, or a -1 cell, gives 0xFF. In the status group, VFO B sets the high bit: USB
// on B gives 0x81.
std::uint8_t modeValue(YaesuGroup group, int rigMode, char vfo)
{
    for (const auto& e : kModeValues) {
        if (e.mode != rigMode)
            continue;
        int v = group == YaesuGroup::Status ? e.status
              : group == YaesuGroup::Ft100  ? e.ft100
                                            : e.compact;
        if (v < 0)
            return kFf;
        if (group == YaesuGroup::Status && vfo == 'B')
            v += 0x80;
        return static_cast<std::uint8_t>(v);
    }
    return kFf;
}

// The status group uses the LSB-first parameters, with opcode 0x0A for VFO A and 0x8A for any
// other VFO letter. Other groups use MSB-first parameters and opcode 0x01. An out-of-range hz
// still produces a block, with FF parameters.
Block frequencyBlock(YaesuGroup group, double hz, char vfo)
{
    const bool status = group == YaesuGroup::Status;
    auto p = frequencyParameters(hz, status);
    std::uint8_t opcode = status ? (vfo == 'A' ? 0x0A : 0x8A) : 0x01;
    return {p[0], p[1], p[2], p[3], opcode};
}

// The compact group puts the mode in the first byte with opcode 0x07; the others put it in the
// fourth byte with opcode 0x0C. An 0xFF mode value passes through unchanged.
Block modeBlock(YaesuGroup group, int rigMode, char vfo)
{
    std::uint8_t v = modeValue(group, rigMode, vfo);
    if (group == YaesuGroup::Compact)
        return {v, kFf, kFf, kFf, 0x07};
    return {kFf, kFf, kFf, v, 0x0C};
}

// The status group carries on/off in the fourth byte and the FT-100 in the first. Every other
// group encodes it in the opcode: 0x08 for on, 0x88 for off.
Block pttBlock(YaesuGroup group, bool on)
{
    switch (group) {
    case YaesuGroup::Status: return {kFf, kFf, kFf, static_cast<std::uint8_t>(on ? 1 : 0), 0x0F};
    case YaesuGroup::Ft100: return {static_cast<std::uint8_t>(on ? 1 : 0), kFf, kFf, kFf, 0x0F};
    default: return {kFf, kFf, kFf, kFf, static_cast<std::uint8_t>(on ? 0x08 : 0x88)};
    }
}

// Status and FT-100 models get two blocks: opcode 0x10 with parameter 0x03, then 0xFA with the
// model's flags parameter. Compact models get three blocks, with opcodes 0x03, 0xF7 and 0xE7.
// Other groups get an empty string, so poll sends nothing.
std::string pollBytes(int modelCode)
{
    const auto group = rigModel(modelCode).yaesu;
    if (group == YaesuGroup::Status || group == YaesuGroup::Ft100) {
        const Block flags{kFf, kFf, kFf, rigModel(modelCode).flagsParameter, 0xFA};
        return bytesOf({kFf, kFf, kFf, 0x03, 0x10}) + bytesOf(flags);
    }
    if (group == YaesuGroup::Compact)
        return bytesOf({kFf, kFf, kFf, kFf, 0x03}) + bytesOf({kFf, kFf, kFf, kFf, 0xF7}) +
               bytesOf({kFf, kFf, kFf, kFf, 0xE7});
    return {};
}

// model_ is kept so that the reply kind and the switches can be looked up later; the group and the
// reply length are cached here.
Protocol::Protocol(int modelCode)
    : model_(modelCode), group_(rigModel(modelCode).yaesu),
      length_(static_cast<std::size_t>(rigModel(modelCode).statusLength))
{
}

void Protocol::received(std::string_view bytes, RigContext& context)
{
    context.rigLog(hexLine(bytes));
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (group_ == YaesuGroup::Ft100) {
        if (bytes.size() < length_)
            return;
        // take is limited to the buffer's free space, so bytes beyond it are lost.
        std::size_t take = std::min(bytes.size(), buffer_.size() - fill_);
        std::memcpy(buffer_.data() + fill_, data, take);
        fill_ += take;
        // Each complete block is decoded and the remainder moved to the front, so fill_ ends below
        // length_. reset() empties the buffer.
        while (fill_ >= length_) {
            decodeFt100(buffer_.data(), context);
            std::memmove(buffer_.data(), buffer_.data() + length_, fill_ - length_);
            fill_ -= length_;
        }
        return;
    }
    // A reply of the wrong length is dropped whole: the next poll realigns.
    if (length_ == 0 || bytes.size() != length_)
        return;
    // The Ft100 and None reply kinds decode nothing on this path.
    switch (rigModel(model_).reply) {
    case YaesuReply::Ft1000:
    case YaesuReply::Ft1000Mp: decodeFt1000(data, context); break;
    case YaesuReply::Ft920: decodeFt920(data, context); break;
    case YaesuReply::Compact: decodeCompact(data, context); break;
    case YaesuReply::Ft100:
    case YaesuReply::None: break;
    }
}

// Flags are at bytes 32 and 33, VFO A is at bytes 1 and 7, and VFO B at bytes 17 and 23. The MP
// layout reads four bytes scaled by 0.625, the other layout three bytes scaled by 10. A is always
// reported as index 0 and B as index 1, whichever is active.
void Protocol::decodeFt1000(const std::uint8_t* r, RigContext& context) const
{
    vfoFromFlags(r[32], r[33], context);
    const bool mp = rigModel(model_).reply == YaesuReply::Ft1000Mp;
    auto freq = [&](int at) {
        return mp ? bigEndian(r + at, 4) * 0.625 : bigEndian(r + at, 3) * 10.0;
    };
    double a = freq(1), b = freq(17);
    context.setStoredMode(0, modeOfByte(kFt1000Modes, r[7], context.storedMode(0)));
    context.setStoredMode(1, modeOfByte(kFt1000Modes, r[23], context.storedMode(1)));
    context.report(a, context.storedMode(0), 0);
    context.report(b, context.storedMode(1), 1);
}

// The same layout idea with other offsets: flags at 28/29, VFO A at bytes 1 and 7, VFO B at bytes
// 15 and 21. The four-byte values are reported unscaled.
void Protocol::decodeFt920(const std::uint8_t* r, RigContext& context) const
{
    vfoFromFlags(r[28], r[29], context);
    context.setStoredMode(0, modeOfByte(kFt920Modes, r[7], context.storedMode(0)));
    context.setStoredMode(1, modeOfByte(kFt920Modes, r[21], context.storedMode(1)));
    context.report(bigEndian(r + 1, 4), context.storedMode(0), 0);
    context.report(bigEndian(r + 15, 4), context.storedMode(1), 1);
}

// Bit 2 of byte 17 selects B, and bit 6 overrides it to memory. When the state is B, the frequency
// at byte 1 is reported as index 1 and the one at byte 17 as index 0. Both frequencies are scaled
// by 1.25.
void Protocol::decodeFt100(const std::uint8_t* r, RigContext& context) const
{
    char state = (r[17] & 0x04) ? 'B' : 'A';
    if (r[17] & 0x40)
        state = 'M';
    context.setVfoState(state);
    context.setStoredMode(0, modeOfByte(kFt100Modes, r[5] & 7, context.storedMode(0)));
    context.setStoredMode(1, modeOfByte(kFt100Modes, r[21] & 7, context.storedMode(1)));
    int active = state == 'B' ? 1 : 0;
    context.report(bigEndian(r + 1, 4) * 1.25, context.storedMode(0), active);
    context.report(bigEndian(r + 17, 4) * 1.25, context.storedMode(1), 1 - active);
}

// The reply holds eight BCD digits of 10 Hz, so 01 40 74 00 gives 14,074,000 Hz. A nibble above 9
// drops the whole reply. Index 1 is reported as 0 with kRigOther, because the reply carries only
// one frequency.
void Protocol::decodeCompact(const std::uint8_t* r, RigContext& context) const
{
    double tens = 0;
    if (!bcd(r, tens))
        return;
    context.setStoredMode(0, modeOfByte(kCompactModes, r[4], context.storedMode(0)));
    context.report(tens * 10.0, context.storedMode(0), 0);
    context.report(0, kRigOther, 1);
}

// Only models with catSwitch get an opening block (all-FF parameters, opcode 0x00).
RigCommands Protocol::startup(RigContext&)
{
    if (rigModel(model_).catSwitch)
        return one({kFf, kFf, kFf, kFf, 0x00});
    return {};
}

RigCommands Protocol::poll(bool)
{
    std::string bytes = pollBytes(model_);
    if (bytes.empty())
        return {};
    return {{bytes, 0, false}};
}

// Models with catSwitch get two closing blocks in order, opcode 0x88 and then 0x80; other models
// get none.
RigCommands Protocol::goodbye()
{
    if (!rigModel(model_).catSwitch)
        return {};
    return {{bytesOf({kFf, kFf, kFf, kFf, 0x88}), 0, false}, {bytesOf({kFf, kFf, kFf, kFf, 0x80}), 0, false}};
}

// Only the status and compact groups can tune here, with the frequency block sent before the mode
// block; every other group gets an empty list.
RigCommands Protocol::tune(double hz, int rigMode, char vfo)
{
    if (group_ != YaesuGroup::Status && group_ != YaesuGroup::Compact)
        return {};
    return {{bytesOf(frequencyBlock(group_, hz, vfo)), 0, false},
            {bytesOf(modeBlock(group_, rigMode, vfo)), 0, false}};
}

RigCommands Protocol::setMode(int rigMode, char vfo)
{
    if (group_ == YaesuGroup::SetOnly || group_ == YaesuGroup::None)
        return {};
    return one(modeBlock(group_, rigMode, vfo));
}

// The status and FT-100 groups carry b in the fourth byte with opcode 0x05. The compact group
// sends the same 0x81 block whether b is set or not.
RigCommands Protocol::selectVfo(bool b, RigContext&)
{
    if (!rigModel(model_).selectsVfo)
        return {};
    if (group_ == YaesuGroup::Status || group_ == YaesuGroup::Ft100)
        return one({kFf, kFf, kFf, static_cast<std::uint8_t>(b ? 1 : 0), 0x05});
    if (group_ == YaesuGroup::Compact)
        return one({kFf, kFf, kFf, kFf, 0x81});
    return {};
}

RigCommands Protocol::ptt(bool on)
{
    if (group_ == YaesuGroup::None)
        return {};
    return one(pttBlock(group_, on));
}

} // namespace hanto::yaesu
