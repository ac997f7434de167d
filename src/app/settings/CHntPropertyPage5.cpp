/*
 * Backs a settings page for the rig interface, the network and the CW keyer, keeping each field as
 * an edit text or a flag in a public member. Four file-local tables name each member through a
 * pointer to member, together with its settings section, key and default, and for numbers also its
 * control id, label and range. load, validate and apply walk the same tables, so a row added to a
 * table is read, checked and written alike. apply dereferences the parsed numbers unchecked, so it
 * needs a validate that accepted every field first.
 */
#include "app/settings/CHntPropertyPage5.h"

#include "platform/Messages.h"
#include "platform/SerialPort.h"
#include "platform/Settings.h"
#include "rig/RigModels.h"
#include "text/Cp932.h"

#include <cstdlib>

namespace hanto {

// Lists the rig models' display texts in the order rigModels() gives them.
std::vector<std::string> CHntPropertyPage5::rigChoices()
{
    std::vector<std::string> out;
    for (const auto& m : rigModels())
        out.emplace_back(m.text);
    return out;
}

const std::array<const char*, 10> CHntPropertyPage5::kPorts = {
    "COM0", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"};
const std::array<const char*, 3> CHntPropertyPage5::kBaudRates = {"1200", "4800", "9600"};

namespace {

// One integer edit: its control id and label for a refusal, the member holding its text, the
// accepted range, and the section, key and default used when the key is missing.
struct IntegerField {
    int field;
    const char* label;
    std::string CHntPropertyPage5::*text;
    int min;
    int max;
    const char* section;
    const char* key;
    int defaultValue;
};

// The integer fields in the order of the page.
const std::array<IntegerField, 5> kIntegerFields = {{
    {CHntPropertyPage5::kNetworkPort, CHntPropertyPage5::kNetworkPortLabel,
     &CHntPropertyPage5::networkPort, 0, 65535, "Network", "Port", 1024},
    {CHntPropertyPage5::kWpm, CHntPropertyPage5::kWpmLabel, &CHntPropertyPage5::wpm, 5, 50,
     "CwParam", "WPM", 25},
    {CHntPropertyPage5::kPttDelayBefore, CHntPropertyPage5::kPttDelayBeforeLabel,
     &CHntPropertyPage5::pttDelayBefore, 0, 100, "CwParam", "PTTDelayB", 25},
    {CHntPropertyPage5::kPttDelayAfter, CHntPropertyPage5::kPttDelayAfterLabel,
     &CHntPropertyPage5::pttDelayAfter, 0, 255, "CwParam", "PTTDelayA", 200},
    {CHntPropertyPage5::kPriority, CHntPropertyPage5::kPriorityLabel, &CHntPropertyPage5::priority,
     0, 3, "CwParam", "Priority", 1},
}};

struct WeightField {
    int field;
    const char* label;
    std::string CHntPropertyPage5::*text;
    const char* key;
    const char* defaultValue;
};

// Upper bound of both weights; validate accepts 0.0 through this value.
constexpr double kWeightMax = 5.0;
const std::array<WeightField, 2> kWeightFields = {{
    {CHntPropertyPage5::kWeightDot, CHntPropertyPage5::kWeightDotLabel,
     &CHntPropertyPage5::weightDot, "WeightDot", "1.0"},
    {CHntPropertyPage5::kWeightDash, CHntPropertyPage5::kWeightDashLabel,
     &CHntPropertyPage5::weightDash, "WeightDash", "3.0"},
}};

// A checkbox stored as an integer: load treats any nonzero value as checked and apply writes back
// 1 or 0, so a stored 2 comes back as 1.
struct Flag {
    bool CHntPropertyPage5::*value;
    const char* section;
    const char* key;
    int defaultValue;
};

const std::array<Flag, 9> kFlags = {{
    {&CHntPropertyPage5::rigPtt, "Interface", "RigPTT", 1},
    {&CHntPropertyPage5::rigPttNoCw, "Interface", "RigPTTnoCW", 0},
    {&CHntPropertyPage5::rigLog, "BandMap", "Log", 0},
    {&CHntPropertyPage5::server, "Network", "Server", 0},
    {&CHntPropertyPage5::autoConnect, "Network", "Auto", 0},
    {&CHntPropertyPage5::timeAdjust, "Network", "TimeAdj", 0},
    {&CHntPropertyPage5::cwPtt, "CwParam", "PTT", 0},
    {&CHntPropertyPage5::paddleReverse, "CwParam", "PdlRvs", 0},
    {&CHntPropertyPage5::sideTone, "CwParam", "SideTone", 0},
}};

struct TextKey {
    std::string CHntPropertyPage5::*value;
    const char* section;
    const char* key;
    const char* defaultValue;
};

const std::array<TextKey, 5> kTexts = {{
    {&CHntPropertyPage5::rig, "Interface", "Rig1", "NONE"},
    {&CHntPropertyPage5::port, "Interface", "Port1", "COM1"},
    {&CHntPropertyPage5::baud, "Interface", "Baud1", "4800"},
    {&CHntPropertyPage5::address, "Network", "Address", "192.168.0.1"},
    {&CHntPropertyPage5::keyPort, "CwParam", "KeyPort", CHntPropertyPage5::kUsbKeyPort},
}};

} // namespace

// Offers COM0 to COM9 first, then the serial devices found now, then "localhost:4532" last; with
// two devices found that is thirteen choices.
std::vector<std::string> CHntPropertyPage5::portChoices()
{
    std::vector<std::string> choices(kPorts.begin(), kPorts.end());
    for (auto& device : listSerialDevices())
        choices.push_back(std::move(device));
    choices.emplace_back("localhost:4532");
    return choices;
}

// The USB key port leads, followed by every serial device found.
std::vector<std::string> CHntPropertyPage5::keyPortChoices()
{
    std::vector<std::string> choices{kUsbKeyPort};
    for (auto& device : listSerialDevices())
        choices.push_back(std::move(device));
    return choices;
}

void CHntPropertyPage5::load(const Settings& settings)
{
    for (const auto& t : kTexts)
        this->*t.value = settings.getString(t.section, t.key, t.defaultValue);
    // Keeps at most kBaudLength bytes of the stored speed, the same cut apply makes before
    // writing.
    baud = text::cutToBytes(baud, kBaudLength);
    for (const auto& f : kFlags)
        this->*f.value = settings.getInt(f.section, f.key, f.defaultValue) != 0;
    for (const auto& f : kIntegerFields)
        this->*f.text = std::to_string(settings.getInt(f.section, f.key, f.defaultValue));
    for (const auto& w : kWeightFields) {
        // Shown as the number the keyer will use.
        const std::string stored = settings.getString("CwParam", w.key, w.defaultValue);
        // strtod reads the leading number of the stored text, so a text that starts with no number
        // gives 0.
        this->*w.text = formatOneDecimal(std::strtod(stored.c_str(), nullptr));
    }
}

// Returns only the first refused field, so the sheet focuses one field at a time; nullopt when all
// seven fields are inside their ranges.
std::optional<FieldError> CHntPropertyPage5::validate() const
{
    // Checked in the order the fields stand on the page: the port and the speed
    // above the weights, the delays and the priority below them.
    constexpr std::size_t kAboveWeights = 2;
    for (std::size_t i = 0; i < kAboveWeights; ++i) {
        const auto& f = kIntegerFields[i];
        if (auto e = checkInteger(f.field, f.label, this->*f.text, f.min, f.max))
            return e;
    }
    for (const auto& w : kWeightFields)
        if (auto e = checkNumber(w.field, w.label, this->*w.text, 0.0, kWeightMax))
            return e;
    for (std::size_t i = kAboveWeights; i < kIntegerFields.size(); ++i) {
        const auto& f = kIntegerFields[i];
        if (auto e = checkInteger(f.field, f.label, this->*f.text, f.min, f.max))
            return e;
    }
    return std::nullopt;
}

void CHntPropertyPage5::apply(Settings& settings, MessageSink& sink)
{
    baud = text::cutToBytes(baud, kBaudLength);
    for (const auto& t : kTexts)
        settings.setString(t.section, t.key, this->*t.value);
    for (const auto& f : kFlags)
        settings.setInt(f.section, f.key, this->*f.value ? 1 : 0);
    for (const auto& f : kIntegerFields)
        settings.setInt(f.section, f.key, *parseInteger(this->*f.text));
    for (const auto& w : kWeightFields)
        settings.setString("CwParam", w.key, formatOneDecimal(*parseNumber(this->*w.text)));
    // Two change notices, 5 and then 4, are posted in this order after every key is written.
    sink.postMessage(UM_SETTINGS_CHANGED, 5, 0);
    sink.postMessage(UM_SETTINGS_CHANGED, 4, 0);
}

} // namespace hanto
