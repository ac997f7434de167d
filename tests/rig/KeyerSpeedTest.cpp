// The rig link's keyer-speed verb on a simulated radio of every model: radios
// with their own keyer get "KS" with three digits, all others get nothing.
#include "rig/RigService.h"

#include "platform/Settings.h"

#include "FakeHost.h"
#include "RigTestSupport.h"
#include "SimulatedRadio.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace hanto {
namespace {

using namespace std::chrono_literals;

class KeyerSpeed : public ::testing::TestWithParam<int> {
protected:
    KeyerSpeed() : settings(dir / "Hanto.ini") {}

    test::TempDir dir;
    Settings settings;
    test::FakeHost host;
    test::QueueSink sink;
};

TEST_P(KeyerSpeed, ReachesOnlyARadioWithItsOwnKeyer)
{
    const RigModelInfo& model = rigModel(GetParam());
    sim::SimulatedRadio radio(model.code);
    settings.setString("Interface", "Rig1", model.text);
    settings.setString("Interface", "Port1", radio.devicePath());
    RigService service(host, settings, sink);
    service.session().setPollInterval(1000ms);
    service.start(dir.path(), 0);
    ASSERT_TRUE(service.session().waitUntilOpen(2s)) << service.view().status;

    RigLink& link = service;
    link.setKeyerSpeed(30);
    // A typed text command goes out behind the speed in the same queue, so once
    // it has arrived the speed command would have, too.
    link.consoleCommand("KZZ");
    ASSERT_TRUE(radio.waitForBytes("ZZ;", 2s));
    const std::string line = radio.received();
    const std::string upToMarker = line.substr(0, line.find("ZZ;"));
    if (model.ownKeyer) {
        EXPECT_NE(upToMarker.find("KS030;"), std::string::npos);
        EXPECT_EQ(radio.keyerSpeed(), 30);
    } else {
        EXPECT_EQ(upToMarker.find("KS"), std::string::npos);
    }
    service.stop();
}

std::vector<int> modelsOnASerialLine()
{
    std::vector<int> out;
    for (const auto& m : rigModels())
        if (m.family == RigFamily::Yaesu || m.family == RigFamily::Kenwood || m.family == RigFamily::Icom)
            out.push_back(m.code);
    return out;
}

INSTANTIATE_TEST_SUITE_P(, KeyerSpeed, ::testing::ValuesIn(modelsOnASerialLine()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name;
                             for (char c : std::string(rigModel(info.param).text))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name.push_back(c);
                             return name;
                         });

} // namespace
} // namespace hanto
