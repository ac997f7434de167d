#pragma once
// The Kenwood text command set: every command and answer ends with ';'.
#include "rig/RigProtocol.h"

namespace hanto::kenwood {

// "FA00007012340;" / "FB..." for VFO 'A' / 'B'; "FA;" when the digits are all
// zero; "" for any other VFO state or a frequency that is not 11 digits.
std::string frequencyCommand(double hz, char vfo);
// "MD3;" and so on; the bare ";" for a mode without a digit.
std::string modeCommand(int rigMode);
char modeDigit(int rigMode);   // 0 when the mode has none
int modeOfDigit(char digit, int modelCode);
// "KY " + 24 characters + ";" per piece; `pendingSpace` carries a lone blank over
// to the next text.
std::vector<std::string> keyerCommands(std::string_view text, bool& pendingSpace);
std::string keyerSpeedCommand(int wpm);

class Protocol final : public RigProtocol {
public:
    explicit Protocol(int modelCode) : model_(modelCode) {}
    void received(std::string_view bytes, RigContext& context) override;
    void reset() override { pending_.clear(); pendingSpace_ = false; }
    RigCommands startup(RigContext&) override { return {{"IF;", 0, true}}; }
    RigCommands poll(bool) override { return {{"IF;", 0, true}}; }
    RigCommands goodbye() override;
    RigCommands tune(double hz, int rigMode, char vfo) override;
    RigCommands setMode(int rigMode, char vfo) override;
    RigCommands selectVfo(bool b, RigContext& context) override;
    RigCommands ptt(bool on) override { return {{on ? "TX;" : "RX;", 0, true}}; }
    RigCommands keyerText(std::string_view text) override;
    RigCommands keyerSpeed(int wpm) override;

    // An answer that never ends is not kept beyond this.
    static constexpr std::size_t kMaxPending = 1024;

private:
    void answer(const std::string& text, RigContext& context);
    bool ownKeyer() const { return rigModel(model_).ownKeyer; }

    int model_;
    std::string pending_;
    bool pendingSpace_ = false;
};

} // namespace hanto::kenwood
