#pragma once
// ICOM CI-V frames: FE FE address E0 command data FD. Commands are written in the
// direct-command notation "I" + hex pairs ("I03", "I0700").
#include "rig/RigProtocol.h"

#include <array>
#include <cstdint>
#include <optional>

namespace hanto::icom {

constexpr std::uint8_t kController = 0xE0;

// The frame of a command text's hex pairs (without the leading 'I'); nothing
// when a character is not a hex digit or the count is odd.
std::optional<std::string> frame(std::uint8_t address, std::string_view hexPairs);
// "I05" + five BCD pairs, least significant first: 144,250,000 Hz gives
// "I050000254401".
std::string frequencyText(double hz);
// "I06" + the CI-V mode code ("03" CW, "00" LSB, "01" USB, "05" FM, else "FF").
std::string modeText(int rigMode);

class Protocol final : public RigProtocol {
public:
    explicit Protocol(int modelCode) : model_(modelCode) {}
    void received(std::string_view bytes, RigContext& context) override;
    void reset() override { fill_ = 0; }
    RigCommands startup(RigContext& context) override;
    RigCommands poll(bool toggle) override;
    RigCommands tune(double hz, int rigMode, char vfo) override;
    RigCommands setMode(int rigMode, char vfo) override;
    RigCommands selectVfo(bool b, RigContext& context) override;
    bool storesPostedMode() const override { return true; }

    static constexpr int kPauseMs = 100;

private:
    void interpret(const std::uint8_t* f, std::size_t n, RigContext& context);
    RigCommands commands(std::initializer_list<const char*> texts) const;
    RigWrite civ(std::string_view text, int pauseMs) const;
    const RigModelInfo& info() const { return rigModel(model_); }

    int model_;
    std::array<std::uint8_t, 256> buffer_{};
    std::size_t fill_ = 0;
};

} // namespace hanto::icom
