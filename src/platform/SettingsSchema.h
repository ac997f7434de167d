#pragma once
// Every key of "Hanto.ini" in one table: where it lives, what it holds, what a
// missing key means and which values the settings pages accept. The pages, the
// engines and the tests read keys through the handles below, so a default or a
// range is written down once, here.
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace hanto {

class Settings;

enum class SettingType {
    Integer,   // a decimal integer
    Flag,      // an integer, 0 off and anything else on
    Text,      // CP932 bytes
    Decimal,   // a text holding a number, "%.1lf" when the program writes it
};

struct SettingRow {
    std::string_view section;
    // A family row stands for keys (or sections) built from a name: a window,
    // a band, a memory. Its pattern is written "<what names it>".
    std::string_view key;
    SettingType type = SettingType::Integer;
    int number = 0;                 // default of an Integer or a Flag
    std::string_view text{};        // default of a Text or a Decimal, as UTF-8
    int min = 0;                    // what the settings pages accept
    int max = 0;
    int engineMax = 0;              // set where the engine takes more than the page offers
    // Set where the default depends on the running program (the desktop, the
    // data folder, the radio model); the readers pass it in then.
    std::string_view defaultBy{};
    // A callsign: letters are stored and read in upper case, whatever was typed
    // or is already in the file.
    bool upper = false;
};

using ST = SettingType;
inline constexpr int kAnyIntMin = std::numeric_limits<int>::min();
inline constexpr int kAnyIntMax = std::numeric_limits<int>::max();

// clang-format off
inline constexpr SettingRow kSettingRows[] = {
    // The radio's CAT link.
    {.section = "Interface", .key = "Rig1", .type = ST::Text, .text = "NONE"},
    // "COM0" is no port: a station without a stored port stays off the serial lines.
    {.section = "Interface", .key = "Port1", .type = ST::Text, .text = "COM0"},
    {.section = "Interface", .key = "Baud1", .type = ST::Integer, .number = 4800,
     .defaultBy = "the rig model's usual speed (1200 for ICOM)"},
    {.section = "Interface", .key = "RigPTT", .type = ST::Flag, .number = 1},
    // Off: a radio whose PTT is switched by command is keyed in CW too, unless
    // the operator ticks "&CWではしない".
    {.section = "Interface", .key = "RigPTTnoCW", .type = ST::Flag, .number = 0},
    {.section = "BandMap", .key = "Log", .type = ST::Flag, .number = 0},
    {.section = "BandMap", .key = "Stay", .type = ST::Integer, .number = 10, .min = 1, .max = 60},
    {.section = "BandMap", .key = "CurrentBandOnly", .type = ST::Flag, .number = 1},

    // The CW keyer.
    {.section = "CwParam", .key = "WPM", .type = ST::Integer, .number = 25, .min = 5, .max = 50},
    {.section = "CwParam", .key = "WeightDot", .type = ST::Decimal, .text = "1.0", .min = 0, .max = 5},
    {.section = "CwParam", .key = "WeightDash", .type = ST::Decimal, .text = "3.0", .min = 0, .max = 5},
    {.section = "CwParam", .key = "PTTDelayA", .type = ST::Integer, .number = 200, .min = 0, .max = 255,
     .engineMax = 500},
    {.section = "CwParam", .key = "PTTDelayB", .type = ST::Integer, .number = 25, .min = 0, .max = 100},
    {.section = "CwParam", .key = "PTT", .type = ST::Flag, .number = 0},
    {.section = "CwParam", .key = "SideTone", .type = ST::Flag, .number = 0},
    {.section = "CwParam", .key = "PdlRvs", .type = ST::Flag, .number = 0},
    {.section = "CwParam", .key = "Priority", .type = ST::Integer, .number = 1, .min = 0, .max = 3},
    {.section = "CwParam", .key = "KeyPort", .type = ST::Text, .text = "USB"},

    // The network.
    {.section = "Network", .key = "Address", .type = ST::Text, .text = "192.168.0.1"},
    {.section = "Network", .key = "Port", .type = ST::Integer, .number = 1024, .min = 0, .max = 65535},
    {.section = "Network", .key = "Server", .type = ST::Flag, .number = 0},
    {.section = "Network", .key = "Auto", .type = ST::Flag, .number = 0},
    {.section = "Network", .key = "TimeAdj", .type = ST::Flag, .number = 0},

    // The DX cluster: "host:port" entries separated by ";", the one chosen
    // (counted from 0), the call it logs in with, a command sent once logged in.
    {.section = "Cluster", .key = "Hosts", .type = ST::Text},
    {.section = "Cluster", .key = "Host", .type = ST::Integer, .number = 0, .min = 0, .max = 15},
    {.section = "Cluster", .key = "Login", .type = ST::Text,
     .defaultBy = "the station's callsign (\"Profile\"/\"Callsign\")", .upper = true},
    {.section = "Cluster", .key = "Command", .type = ST::Text},
    {.section = "Cluster", .key = "Auto", .type = ST::Flag, .number = 0},
    // Ctrl+N's spot goes to the cluster too.
    {.section = "Cluster", .key = "SpotOut", .type = ST::Flag, .number = 0},
    // Which cluster spots the band map shows.
    {.section = "Cluster", .key = "BandOnly", .type = ST::Flag, .number = 1},
    {.section = "Cluster", .key = "ModeOnly", .type = ST::Flag, .number = 0},
    {.section = "Cluster", .key = "HideDupes", .type = ST::Flag, .number = 0},

    // The contest and the station.
    {.section = "Category", .key = "Test", .type = ST::Text, .text = "ALLJAコンテスト"},
    {.section = "Category", .key = "Send", .type = ST::Text, .text = "$V$P"},
    {.section = "Category", .key = "Op", .type = ST::Text},
    {.section = "Category", .key = "Mode", .type = ST::Text},
    {.section = "Category", .key = "Band", .type = ST::Text},
    {.section = "Category", .key = "DatFile", .type = ST::Text,
     .defaultBy = "\"aja.dat\" in the program's data folder"},
    {.section = "Category", .key = "CfgFile", .type = ST::Text},
    {.section = "Category", .key = "ContestCbr", .type = ST::Text},
    // The entrant's own values of the JARL summary sheet, offered again for the
    // next contest (a line end in the address is kept as "\n").
    {.section = "JARL", .key = "Name", .type = ST::Text},
    {.section = "JARL", .key = "Address", .type = ST::Text},
    {.section = "JARL", .key = "Email", .type = ST::Text},
    {.section = "JARL", .key = "Signature", .type = ST::Text},
    {.section = "Category", .key = "<band>", .type = ST::Text,
     .defaultBy = "the band: the ALL JA bands enabled, the others not"},
    {.section = "Profile", .key = "Callsign", .type = ST::Text, .text = "N0CALL", .upper = true},
    {.section = "Profile", .key = "Name", .type = ST::Text},
    {.section = "Profile", .key = "Address", .type = ST::Text},
    {.section = "Profile", .key = "City", .type = ST::Text, .text = "36006"},
    {.section = "Profile", .key = "Prov", .type = ST::Text, .text = "36"},
    {.section = "Profile", .key = "Tx", .type = ST::Integer, .number = 1, .min = 0, .max = 255},

    // The console and its memories.
    {.section = "Console", .key = "KeyMode", .type = ST::Integer, .number = 0, .min = 0, .max = 1},
    {.section = "Console", .key = "Map", .type = ST::Flag, .number = 1},
    // Band, mode and power at start: 3.5 MHz CW at M on a first start. The power
    // letter is kept now (Shift+P), so its default is M, where the console
    // always started before.
    {.section = "Console", .key = "default", .type = ST::Text, .text = "1,0,2"},
    {.section = "Console", .key = "op", .type = ST::Text},
    {.section = "CwMsgMemory", .key = "ANO", .type = ST::Text, .text = "ANO"},
    {.section = "<memory bank>", .key = "<memory>", .type = ST::Text},

    // The last log and the recent-file list.
    {.section = "Document", .key = "Log", .type = ST::Text},
    {.section = "Recent File List", .key = "<File1..File3>", .type = ST::Text},

    // The windows.
    {.section = "Window", .key = "Main", .type = ST::Text, .text = "0,0,0,0,1"},
    {.section = "Window", .key = "<window>", .type = ST::Text,
     .defaultBy = "the window's own rectangle, hidden"},
    {.section = "Window", .key = "AutoResizeBar", .type = ST::Flag, .number = 1},
    {.section = "Window", .key = "FixPopUp", .type = ST::Flag, .number = 0},
    {.section = "Window", .key = "PopUpX", .type = ST::Integer, .min = kAnyIntMin,
     .max = kAnyIntMax, .defaultBy = "half the desktop width"},
    {.section = "Window", .key = "PopUpY", .type = ST::Integer, .min = kAnyIntMin,
     .max = kAnyIntMax, .defaultBy = "half the desktop height"},
    {.section = "Window", .key = "Label", .type = ST::Text, .defaultBy = "the log's column table"},
};
// clang-format on

inline constexpr std::size_t kSettingCount = std::size(kSettingRows);

constexpr bool isFamily(const SettingRow& row)
{
    return row.key.starts_with('<') || row.section.starts_with('<');
}

namespace schema_detail {
// Not a constant expression, so a handle naming a key missing from the table,
// or naming it with the wrong type, does not compile.
inline void keyMissingFromTheTable() {}

consteval std::size_t rowIndex(std::string_view section, std::string_view key, SettingType type)
{
    for (std::size_t i = 0; i < kSettingCount; ++i)
        if (kSettingRows[i].section == section && kSettingRows[i].key == key &&
            kSettingRows[i].type == type)
            return i;
    keyMissingFromTheTable();
    return kSettingCount;
}
} // namespace schema_detail

// A named handle on one row, typed so that a flag cannot be read as a text.
template <SettingType Type>
class SettingKey {
public:
    consteval SettingKey(std::string_view section, std::string_view key)
        : index_(schema_detail::rowIndex(section, key, Type))
    {
    }
    constexpr const SettingRow& row() const { return kSettingRows[index_]; }
    constexpr std::string_view section() const { return row().section; }
    constexpr std::string_view key() const { return row().key; }
    constexpr int defaultNumber() const { return row().number; }
    constexpr int min() const { return row().min; }
    constexpr int max() const { return row().max; }
    // The highest value the engine reading the key takes.
    constexpr int engineMax() const { return row().engineMax ? row().engineMax : row().max; }
    constexpr bool accepts(int value) const { return value >= min() && value <= max(); }

private:
    std::size_t index_;
};

using IntKey = SettingKey<SettingType::Integer>;
using FlagKey = SettingKey<SettingType::Flag>;
using TextKey = SettingKey<SettingType::Text>;
using DecimalKey = SettingKey<SettingType::Decimal>;

// One member of a family row: the section and key built from a name.
struct NamedTextKey {
    const SettingRow* row;
    std::string section;
    std::string key;
    std::string_view defaultText{};   // UTF-8: the member's own default, else the row's
};

// Members of a family row with a default of their own: what a first start
// offers before the operator has stored anything.
struct MemberDefault {
    std::string_view section;
    std::string_view key;
    std::string_view text;   // UTF-8
};

// clang-format off
inline constexpr MemberDefault kMemberDefaults[] = {
    // CW for calling CQ: F1 CQ (also Enter on an empty callsign), F2 the
    // callsign with report and number, F3 thanks, F4 asks for a repeat, F5 our call.
    {"CwMsgMemoryA", "Fn01", "CQ TEST $M $M TEST"},
    {"CwMsgMemoryA", "Fn02", "$C 5NN $X"},
    {"CwMsgMemoryA", "Fn03", "TU $M TEST"},
    {"CwMsgMemoryA", "Fn04", "NR? NR?"},
    {"CwMsgMemoryA", "Fn05", "$M"},
    // CW for answering (S&P): F1 our call, F2 report and number, F3 thanks.
    {"CwMsgMemoryB", "Fn01", "$M"},
    {"CwMsgMemoryB", "Fn02", "5NN $X"},
    {"CwMsgMemoryB", "Fn03", "TU"},
    {"CwMsgMemoryB", "Fn04", "NR? NR?"},
    {"CwMsgMemoryB", "Fn05", "$M $M"},
    // Phone: the captions of the same messages; the sound is each operator's
    // recording (wav/<operator>_f<n>cq.wav or _f<n>sp.wav).
    {"VoiceMemoryA", "Fn01", "CQ"},
    {"VoiceMemoryA", "Fn02", "ナンバー"},
    {"VoiceMemoryA", "Fn03", "TU"},
    {"VoiceMemoryA", "Fn04", "もう一度"},
    {"VoiceMemoryA", "Fn05", "自局コール"},
    {"VoiceMemoryB", "Fn01", "自局コール"},
    {"VoiceMemoryB", "Fn02", "ナンバー"},
    {"VoiceMemoryB", "Fn03", "TU"},
    {"VoiceMemoryB", "Fn04", "もう一度"},
    {"VoiceMemoryB", "Fn05", "自局コール×2"},
};
// clang-format on

// A family row, handing out its members by name.
class TextFamily {
public:
    consteval TextFamily(std::string_view section, std::string_view pattern)
        : index_(schema_detail::rowIndex(section, pattern, SettingType::Text))
    {
    }
    constexpr const SettingRow& row() const { return kSettingRows[index_]; }
    // A family of keys in one section.
    NamedTextKey key(std::string_view name) const;
    // A family of sections sharing key names.
    NamedTextKey in(std::string_view section, std::string_view name) const;

private:
    std::size_t index_;
};

namespace keys {
// clang-format off
inline constexpr TextKey RigModel{"Interface", "Rig1"};
inline constexpr TextKey RigPort{"Interface", "Port1"};
inline constexpr IntKey RigBaud{"Interface", "Baud1"};
inline constexpr FlagKey RigPtt{"Interface", "RigPTT"};
inline constexpr FlagKey RigPttNoCw{"Interface", "RigPTTnoCW"};
inline constexpr FlagKey RigLog{"BandMap", "Log"};
inline constexpr IntKey BandMapStay{"BandMap", "Stay"};
inline constexpr FlagKey BandMapCurrentBandOnly{"BandMap", "CurrentBandOnly"};

inline constexpr IntKey CwWpm{"CwParam", "WPM"};
inline constexpr DecimalKey CwWeightDot{"CwParam", "WeightDot"};
inline constexpr DecimalKey CwWeightDash{"CwParam", "WeightDash"};
inline constexpr IntKey CwPttDelayAfter{"CwParam", "PTTDelayA"};
inline constexpr IntKey CwPttDelayBefore{"CwParam", "PTTDelayB"};
inline constexpr FlagKey CwPtt{"CwParam", "PTT"};
inline constexpr FlagKey CwSideTone{"CwParam", "SideTone"};
inline constexpr FlagKey CwPaddleReverse{"CwParam", "PdlRvs"};
inline constexpr IntKey CwPriority{"CwParam", "Priority"};
inline constexpr TextKey CwKeyPort{"CwParam", "KeyPort"};

inline constexpr TextKey NetworkAddress{"Network", "Address"};
inline constexpr IntKey NetworkPort{"Network", "Port"};
inline constexpr FlagKey NetworkServer{"Network", "Server"};
inline constexpr FlagKey NetworkAutoConnect{"Network", "Auto"};
inline constexpr FlagKey NetworkTimeAdjust{"Network", "TimeAdj"};

inline constexpr TextKey ClusterHosts{"Cluster", "Hosts"};
inline constexpr IntKey ClusterHost{"Cluster", "Host"};
inline constexpr TextKey ClusterLogin{"Cluster", "Login"};
inline constexpr TextKey ClusterCommand{"Cluster", "Command"};
inline constexpr FlagKey ClusterAutoConnect{"Cluster", "Auto"};
inline constexpr FlagKey ClusterSpotOut{"Cluster", "SpotOut"};
inline constexpr FlagKey ClusterBandOnly{"Cluster", "BandOnly"};
inline constexpr FlagKey ClusterModeOnly{"Cluster", "ModeOnly"};
inline constexpr FlagKey ClusterHideDupes{"Cluster", "HideDupes"};

inline constexpr TextKey ContestName{"Category", "Test"};
inline constexpr TextKey SendTemplate{"Category", "Send"};
inline constexpr TextKey CategoryOperator{"Category", "Op"};
inline constexpr TextKey CategoryMode{"Category", "Mode"};
inline constexpr TextKey CategoryBand{"Category", "Band"};
inline constexpr TextKey MultiplierFile{"Category", "DatFile"};
inline constexpr TextKey ContestDefinitionFile{"Category", "CfgFile"};
inline constexpr TextKey CabrilloContestName{"Category", "ContestCbr"};
inline constexpr TextKey JarlName{"JARL", "Name"};
inline constexpr TextKey JarlAddress{"JARL", "Address"};
inline constexpr TextKey JarlEmail{"JARL", "Email"};
inline constexpr TextKey JarlSignature{"JARL", "Signature"};
inline constexpr TextFamily BandRow{"Category", "<band>"};
inline constexpr TextKey Callsign{"Profile", "Callsign"};
inline constexpr TextKey OperatorName{"Profile", "Name"};
inline constexpr TextKey StationAddress{"Profile", "Address"};
inline constexpr TextKey CityCode{"Profile", "City"};
inline constexpr TextKey PrefectureCode{"Profile", "Prov"};
inline constexpr IntKey TxNumber{"Profile", "Tx"};

inline constexpr IntKey ConsoleKeyMode{"Console", "KeyMode"};
inline constexpr FlagKey ConsoleMap{"Console", "Map"};
inline constexpr TextKey ConsoleStartBandMode{"Console", "default"};
inline constexpr TextKey ConsoleOperator{"Console", "op"};
inline constexpr TextKey CutNumberTable{"CwMsgMemory", "ANO"};
inline constexpr TextFamily MessageMemory{"<memory bank>", "<memory>"};

inline constexpr TextKey LastLog{"Document", "Log"};
inline constexpr TextFamily RecentFile{"Recent File List", "<File1..File3>"};

inline constexpr TextKey MainWindowPlacement{"Window", "Main"};
inline constexpr TextFamily WindowPlacement{"Window", "<window>"};
inline constexpr FlagKey AutoResizeBar{"Window", "AutoResizeBar"};
inline constexpr FlagKey FixPopUp{"Window", "FixPopUp"};
inline constexpr IntKey PopUpX{"Window", "PopUpX"};
inline constexpr IntKey PopUpY{"Window", "PopUpY"};
inline constexpr TextKey LogColumnWidths{"Window", "Label"};
// clang-format on
} // namespace keys

// Reading: a missing key gives the table's default, or, for the keys whose
// default the running program decides, the caller's.
int readInt(const Settings& settings, IntKey key);
int readInt(const Settings& settings, IntKey key, int fallback);
bool readFlag(const Settings& settings, FlagKey key);
// A flag's number as stored, for a reader that takes only 1 as on.
int readInt(const Settings& settings, FlagKey key);
std::string readText(const Settings& settings, TextKey key);
std::string readText(const Settings& settings, TextKey key, std::string_view fallback);
std::string readText(const Settings& settings, DecimalKey key);
std::string readText(const Settings& settings, const NamedTextKey& key);
std::string readText(const Settings& settings, const NamedTextKey& key, std::string_view fallback);
// An integer key as the file holds it, for a field that shows the stored text.
std::string readAsText(const Settings& settings, IntKey key);
// Only what the file holds, for readers that treat a missing key on their own.
std::optional<std::string> readStoredText(const Settings& settings, TextKey key);

// The default a reader gets for a missing key (CP932 for texts).
std::string defaultText(TextKey key);
std::string defaultText(DecimalKey key);

void write(Settings& settings, IntKey key, int value);
// A text the operator typed into an integer's field, kept as typed.
void write(Settings& settings, IntKey key, std::string_view text);
void write(Settings& settings, FlagKey key, bool on);
void write(Settings& settings, TextKey key, std::string_view value);
void write(Settings& settings, DecimalKey key, std::string_view value);
void write(Settings& settings, const NamedTextKey& key, std::string_view value);

} // namespace hanto
