#pragma once
// Hamlib's rigctld network protocol (extended answers, "+f" and friends), so
// that every radio Hamlib drives works with the program. Lines end with "\n";
// each answer block ends with "RPRT n".
#include "rig/RigProtocol.h"

namespace hanto::rigctld {

// Hamlib's mode name for a rig mode, or "" when Hamlib has none.
const char* hamlibMode(int rigMode);
int rigModeOfHamlib(std::string_view name);
// 'A', 'B', 'M', or 0 for a VFO name the program does not follow.
char vfoOfHamlib(std::string_view name);

class Protocol final : public RigProtocol {
public:
    void received(std::string_view bytes, RigContext& context) override;
    void reset() override { pending_.clear(); }
    RigCommands poll(bool) override { return {{"+f\n+m\n+v\n", 0, false}}; }
    RigCommands tune(double hz, int rigMode, char vfo) override;
    RigCommands setMode(int rigMode, char vfo) override;
    RigCommands selectVfo(bool b, RigContext& context) override;
    RigCommands ptt(bool on) override { return {{on ? "+T 1\n" : "+T 0\n", 0, false}}; }

    static constexpr std::size_t kMaxPending = 4096;

private:
    void line(std::string_view text, RigContext& context);

    std::string pending_;
    std::string block_;
    double hz_ = -1;
    int mode_ = kRigOther;
};

} // namespace hanto::rigctld
