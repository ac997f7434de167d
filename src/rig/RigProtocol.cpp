/*
 * Chooses the protocol object for a model and formats binary replies for the rig log. The model's
 * family picks the class. The "NONE" family gets a protocol that only logs what arrives and sends
 * nothing.
 */
#include "rig/RigProtocol.h"

#include "rig/IcomProtocol.h"
#include "rig/KenwoodProtocol.h"
#include "rig/RigctldProtocol.h"
#include "rig/YaesuProtocol.h"

namespace hanto {
namespace {

// "NONE" with a port: what arrives only goes to the rig log.
class LogOnlyProtocol final : public RigProtocol {
public:
    void received(std::string_view bytes, RigContext& context) override { context.rigLog(hexLine(bytes)); }
    void reset() override {}
};

} // namespace

std::string hexLine(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2 + 2);
    // Each byte becomes two upper-case hex digits, high nibble first, so 0x0A gives "0A".
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 0x0F]);
    }
    out += "\r\n";
    return out;
}

std::unique_ptr<RigProtocol> makeRigProtocol(int modelCode)
{
    switch (rigModel(modelCode).family) {
    case RigFamily::Yaesu: return std::make_unique<yaesu::Protocol>(modelCode);
    case RigFamily::Kenwood: return std::make_unique<kenwood::Protocol>(modelCode);
    case RigFamily::Icom: return std::make_unique<icom::Protocol>(modelCode);
    case RigFamily::Rigctld: return std::make_unique<rigctld::Protocol>();
    case RigFamily::None: break;
    }
    return std::make_unique<LogOnlyProtocol>();
}

} // namespace hanto
