#pragma once
// The Yaesu 5-byte binary command blocks and fixed-length replies, by group.
#include "rig/RigProtocol.h"

#include <array>
#include <cstdint>

namespace hanto::yaesu {

using Block = std::array<std::uint8_t, 5>;
std::string bytesOf(const Block& block);

// The four BCD parameter bytes of a frequency (10 Hz units), or FF FF FF FF
// outside 100 kHz .. 2,400,000 kHz. `lsbFirst` for the status group.
std::array<std::uint8_t, 4> frequencyParameters(double hz, bool lsbFirst);
// Mode parameter of each group; 0xFF for a mode the group has not.
std::uint8_t modeValue(YaesuGroup group, int rigMode, char vfo);

Block frequencyBlock(YaesuGroup group, double hz, char vfo);
Block modeBlock(YaesuGroup group, int rigMode, char vfo);
Block pttBlock(YaesuGroup group, bool on);
std::string pollBytes(int modelCode);

class Protocol final : public RigProtocol {
public:
    explicit Protocol(int modelCode);
    void received(std::string_view bytes, RigContext& context) override;
    void reset() override { fill_ = 0; }
    RigCommands startup(RigContext&) override;
    RigCommands poll(bool toggle) override;
    RigCommands goodbye() override;
    RigCommands tune(double hz, int rigMode, char vfo) override;
    RigCommands setMode(int rigMode, char vfo) override;
    RigCommands selectVfo(bool b, RigContext& context) override;
    RigCommands ptt(bool on) override;

private:
    void decodeFt1000(const std::uint8_t* r, RigContext& context) const;
    void decodeFt920(const std::uint8_t* r, RigContext& context) const;
    void decodeFt100(const std::uint8_t* r, RigContext& context) const;
    void decodeCompact(const std::uint8_t* r, RigContext& context) const;

    int model_;
    YaesuGroup group_;
    std::size_t length_;
    std::array<std::uint8_t, 256> buffer_{};   // the FT-100's 40-byte blocks
    std::size_t fill_ = 0;
};

} // namespace hanto::yaesu
