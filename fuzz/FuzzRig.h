#pragma once
// Shared body of the rig parser targets: the first byte picks a model of the
// family, the second how the rest is cut into reads (as a serial line delivers
// it), and every reading handed to the session must be a sane value.
#include "rig/RigProtocol.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace hanto::fuzz {

class CheckingContext final : public RigContext {
public:
    void report(double hz, int mode, int index) override
    {
        if (!std::isfinite(hz) || hz < 0 || mode < 0 || mode > kRigModeCount || index < 0 || index > 3)
            __builtin_trap();
        current = hz;
        mode_ = mode;
    }
    char vfoState() const override { return vfo; }
    void setVfoState(char s) override
    {
        if (s != 'A' && s != 'B' && s != 'M' && s != 'C' && s != ' ')
            __builtin_trap();
        vfo = s;
    }
    int storedMode(int i) const override { return stored[i == 1]; }
    void setStoredMode(int i, int m) override
    {
        if (i < 0 || i > 1 || m < 0 || m >= kRigModeCount)
            __builtin_trap();
        stored[i] = m;
    }
    double currentFrequency() const override { return current; }
    int currentMode() const override { return mode_; }
    void setCurrentFrequency(double hz) override
    {
        if (!std::isfinite(hz) || hz < 0)
            __builtin_trap();
        current = hz;
    }
    void rigLog(std::string_view text) override { logged += text.size(); }
    void resendLastText() override {}
    void switchModel(int code) override
    {
        if (code < 0 || code >= kRigModelCount)
            __builtin_trap();
    }
    void radioError(std::string_view) override {}

    char vfo = 'A';
    int stored[2] = {0, 0};
    double current = 0;
    int mode_ = 0;
    std::size_t logged = 0;
};

inline int runRigParser(const std::vector<int>& models, const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int model = models[data[0] % models.size()];
    const std::size_t cut = 1 + data[1] % 64;   // read size
    auto protocol = makeRigProtocol(model);
    CheckingContext context;
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    while (!rest.empty()) {
        std::size_t n = std::min(cut, rest.size());
        protocol->received(rest.substr(0, n), context);
        rest.remove_prefix(n);
    }
    // Whatever the radio sent, the commands built afterwards stay well formed.
    for (const auto& w : protocol->tune(context.current, context.mode_, context.vfo))
        if (w.bytes.size() > 64)
            __builtin_trap();
    protocol->poll(true);
    return 0;
}

} // namespace hanto::fuzz
