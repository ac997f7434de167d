/*
 * Backs the settings page for the rig, the network and the CW keyer, with every field tied to a
 * typed key of the settings schema. Four file-local tables pair each public member, through a
 * pointer to member, with its key, and for numbers also with the control id and label used in a
 * refusal. load, validate and apply walk the same tables, while the rig's speed is handled beside
 * them. The weight checks take their limits from the keys.
 */
#include "app/settings/InterfacePage.h"

#include "platform/Events.h"
#include "platform/SerialPort.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "rig/RigModels.h"
#include "text/Cp932.h"

#include <cstdlib>

namespace hanto {

// Lists the rig model display texts in the order rigModels() gives them.
std::vector<std::string> InterfacePage::rigChoices()
{
    std::vector<std::string> out;
    for (const auto& m : rigModels())
        out.emplace_back(m.text);
    return out;
}

const std::array<const char*, 10> InterfacePage::kPorts = {
    "COM0", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"};
const std::array<const char*, 3> InterfacePage::kBaudRates = {"1200", "4800", "9600"};

namespace {

// An integer edit: its control id and label for a refusal, the member holding its text, and the
// schema key it is read from and written to.
struct IntegerField {
    int field;
    const char* label;
    std::string InterfacePage::*text;
    IntKey key;
};

// The integer fields in the order of the page.
const std::array<IntegerField, 5> kIntegerFields = {{
    {InterfacePage::kNetworkPort, InterfacePage::kNetworkPortLabel, &InterfacePage::networkPort,
     keys::NetworkPort},
    {InterfacePage::kWpm, InterfacePage::kWpmLabel, &InterfacePage::wpm, keys::CwWpm},
    {InterfacePage::kPttDelayBefore, InterfacePage::kPttDelayBeforeLabel,
     &InterfacePage::pttDelayBefore, keys::CwPttDelayBefore},
    {InterfacePage::kPttDelayAfter, InterfacePage::kPttDelayAfterLabel,
     &InterfacePage::pttDelayAfter, keys::CwPttDelayAfter},
    {InterfacePage::kPriority, InterfacePage::kPriorityLabel, &InterfacePage::priority,
     keys::CwPriority},
}};

struct WeightField {
    int field;
    const char* label;
    std::string InterfacePage::*text;
    DecimalKey key;
};

const std::array<WeightField, 2> kWeightFields = {{
    {InterfacePage::kWeightDot, InterfacePage::kWeightDotLabel, &InterfacePage::weightDot,
     keys::CwWeightDot},
    {InterfacePage::kWeightDash, InterfacePage::kWeightDashLabel, &InterfacePage::weightDash,
     keys::CwWeightDash},
}};

struct Flag {
    bool InterfacePage::*value;
    FlagKey key;
};

const std::array<Flag, 9> kFlags = {{
    {&InterfacePage::rigPtt, keys::RigPtt},
    {&InterfacePage::rigPttNoCw, keys::RigPttNoCw},
    {&InterfacePage::rigLog, keys::RigLog},
    {&InterfacePage::server, keys::NetworkServer},
    {&InterfacePage::autoConnect, keys::NetworkAutoConnect},
    {&InterfacePage::timeAdjust, keys::NetworkTimeAdjust},
    {&InterfacePage::cwPtt, keys::CwPtt},
    {&InterfacePage::paddleReverse, keys::CwPaddleReverse},
    {&InterfacePage::sideTone, keys::CwSideTone},
}};

struct TextField {
    std::string InterfacePage::*value;
    TextKey key;
};

const std::array<TextField, 4> kTexts = {{
    {&InterfacePage::rig, keys::RigModel},
    {&InterfacePage::port, keys::RigPort},
    {&InterfacePage::address, keys::NetworkAddress},
    {&InterfacePage::keyPort, keys::CwKeyPort},
}};

} // namespace

// Offers COM0 to COM9, then the serial devices found now, then "localhost:4532" last, which makes
// ten plus the device count plus one.
std::vector<std::string> InterfacePage::portChoices()
{
    std::vector<std::string> choices(kPorts.begin(), kPorts.end());
    for (auto& device : listSerialDevices())
        choices.push_back(std::move(device));
    choices.emplace_back("localhost:4532");
    return choices;
}

// The USB key port comes first, then each serial device as it is, then each device again behind
// the kWinKeyerKeyPort prefix, so two devices give five choices.
std::vector<std::string> InterfacePage::keyPortChoices()
{
    std::vector<std::string> choices{kUsbKeyPort};
    const auto devices = listSerialDevices();
    choices.insert(choices.end(), devices.begin(), devices.end());
    for (const auto& device : devices)
        choices.push_back(kWinKeyerKeyPort + device);
    return choices;
}

void InterfacePage::load(const Settings& settings)
{
    // Runs before the speed is chosen below, since the default speed comes from the rig text read
    // here.
    for (const auto& t : kTexts)
        this->*t.value = readText(settings, t.key);
    // Without a stored speed the page shows the one the rig link would use for
    // the chosen model, so applying the page does not change the radio's speed.
    baud = settings.hasKey(keys::RigBaud.section(), keys::RigBaud.key())
               ? text::cutToBytes(readAsText(settings, keys::RigBaud), kBaudLength)
               : std::to_string(defaultBaud(rigModelFromText(rig)));
    for (const auto& f : kFlags)
        this->*f.value = readFlag(settings, f.key);
    for (const auto& f : kIntegerFields)
        this->*f.text = std::to_string(readInt(settings, f.key));
    for (const auto& w : kWeightFields) {
        // Shown as the number the keyer will use.
        const std::string stored = readText(settings, w.key);
        // strtod takes the leading number of the stored text, so a text with no leading number
        // becomes 0 before formatting.
        this->*w.text = formatOneDecimal(std::strtod(stored.c_str(), nullptr));
    }
}

// Returns only the first refused field, and nullopt when all seven fields pass.
std::optional<FieldError> InterfacePage::validate() const
{
    // Checked in the order the fields stand on the page: the port and the speed
    // above the weights, the delays and the priority below them.
    constexpr std::size_t kAboveWeights = 2;
    for (std::size_t i = 0; i < kAboveWeights; ++i) {
        const auto& f = kIntegerFields[i];
        if (auto e = checkInteger(f.field, f.label, this->*f.text, f.key))
            return e;
    }
    for (const auto& w : kWeightFields)
        if (auto e = checkNumber(w.field, w.label, this->*w.text, w.key.min(), w.key.max()))
            return e;
    for (std::size_t i = kAboveWeights; i < kIntegerFields.size(); ++i) {
        const auto& f = kIntegerFields[i];
        if (auto e = checkInteger(f.field, f.label, this->*f.text, f.key))
            return e;
    }
    return std::nullopt;
}

void InterfacePage::apply(Settings& settings, EventSink& sink)
{
    // The speed is cut again here because baud may have been changed since load.
    baud = text::cutToBytes(baud, kBaudLength);
    for (const auto& t : kTexts)
        write(settings, t.key, this->*t.value);
    // The speed is always written, so after one Apply the key exists and later loads show this
    // value instead of the model's default speed.
    write(settings, keys::RigBaud, std::string_view(baud));
    for (const auto& f : kFlags)
        write(settings, f.key, this->*f.value);
    for (const auto& f : kIntegerFields)
        write(settings, f.key, *parseInteger(this->*f.text));
    for (const auto& w : kWeightFields)
        write(settings, w.key, formatOneDecimal(*parseNumber(this->*w.text)));
    sink.post(SettingsApplied{SettingsSheetPage::Interface});
}

} // namespace hanto
