// The settings schema: its rows agree with themselves, every key read through it
// comes back from the file as written, a missing key reads as the table says, and
// nothing in the program reads a key around it.
#include "TempDir.h"

#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "text/AsciiCase.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <strings.h>

namespace hanto::test {
namespace {

// Lower-cases the ASCII letters of a name, one byte at a time. Each byte is cast to unsigned char
// first, because std::tolower on a negative char is undefined, and bytes at or above 0x80 are
// negative in a signed char.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Section and key are folded to lower case and joined with "/", so rows "Profile/Callsign" and
// "PROFILE/callsign" would collide. A second insert of the same name returns false in .second, and
// the failure message names that row.
TEST(SettingsSchema, EveryKeyIsListedOnceAsTheStoreMatchesNames)
{
    std::set<std::string> seen;
    for (const SettingRow& row : kSettingRows)
        EXPECT_TRUE(seen.insert(lower(row.section) + "/" + lower(row.key)).second)
            << row.section << "/" << row.key;
}

// Each row's default must fit the row's own type. Flags hold 0 or 1. Integers must lie in
// min..max, and engineMax must be 0 or at least the page's max. A decimal's default text must
// parse into its range. Text rows carry no range at all.
TEST(SettingsSchema, DefaultsLieInTheirRanges)
{
    for (const SettingRow& row : kSettingRows) {
        const std::string name = std::string(row.section) + "/" + std::string(row.key);
        switch (row.type) {
        case SettingType::Flag:
            EXPECT_TRUE(row.number == 0 || row.number == 1) << name;
            break;
        case SettingType::Integer:
            // The range applies only when min < max, so a row with 0/0 has no range. It also
            // applies only when the program does not pick the default at run time, since such a
            // row's number need not be a real value.
            if (row.min < row.max && row.defaultBy.empty())
                EXPECT_TRUE(row.number >= row.min && row.number <= row.max) << name;
            // An engineMax of 0 means the keyer adds no limit of its own. Otherwise it must be at
            // least the page's max. For example, CwPttDelayAfter has 500 against 255.
            EXPECT_TRUE(row.engineMax == 0 || row.engineMax >= row.max) << name;
            break;
        case SettingType::Decimal: {
            // Decimal defaults are stored as text. std::strtod turns text it cannot parse into
            // 0.0, and that fails the check unless 0 is inside the range.
            const double v = std::strtod(std::string(row.text).c_str(), nullptr);
            EXPECT_TRUE(v >= row.min && v <= row.max) << name;
            break;
        }
        case SettingType::Text:
            EXPECT_EQ(row.min, 0) << name;
            EXPECT_EQ(row.max, 0) << name;
            break;
        }
        // A text default the program decides at run time is not written in the
        // table too (an integer may keep the value a page shows without one).
        if (!row.defaultBy.empty())
            EXPECT_TRUE(row.text.empty()) << name;
    }
}

class SchemaFile : public ::testing::Test {
protected:
    // Every test starts from a file that holds only an unrelated section, [Other] Kept=1. As a
    // result every schema key is missing at first, and a later write can be checked for keeping
    // the foreign key.
    SchemaFile() { dir.write("Hanto.ini", "[Other]\nKept=1\n"); }
    // Each call builds a new Settings on the same path. A second open therefore reads what the
    // first one left on disk, not what it held in memory.
    Settings open() const { return Settings(dir / "Hanto.ini"); }
    TempDir dir;
};

// The integer, flag and text keys checked one by one. Both the missing-key test and the round-trip
// test walk these same lists.
const IntKey kIntKeys[] = {keys::RigBaud,         keys::BandMapStay,    keys::CwWpm,
                           keys::CwPttDelayAfter, keys::CwPttDelayBefore, keys::CwPriority,
                           keys::NetworkPort,     keys::TxNumber,       keys::ConsoleKeyMode,
                           keys::PopUpX,          keys::PopUpY};
const FlagKey kFlagKeys[] = {keys::RigPtt,          keys::RigPttNoCw,       keys::RigLog,
                             keys::BandMapCurrentBandOnly, keys::CwPtt,    keys::CwSideTone,
                             keys::CwPaddleReverse, keys::NetworkServer,    keys::NetworkAutoConnect,
                             keys::NetworkTimeAdjust, keys::ConsoleMap,     keys::AutoResizeBar,
                             keys::FixPopUp};
const TextKey kTextKeys[] = {keys::RigModel,       keys::RigPort,         keys::CwKeyPort,
                             keys::NetworkAddress, keys::ContestName,     keys::SendTemplate,
                             keys::CategoryOperator, keys::CategoryMode,  keys::CategoryBand,
                             keys::MultiplierFile, keys::ContestDefinitionFile,
                             keys::CabrilloContestName, keys::Callsign,   keys::OperatorName,
                             keys::StationAddress, keys::CityCode,        keys::PrefectureCode,
                             keys::ConsoleStartBandMode, keys::ConsoleOperator,
                             keys::CutNumberTable, keys::LastLog,         keys::MainWindowPlacement,
                             keys::LogColumnWidths};

TEST_F(SchemaFile, AMissingKeyReadsAsTheTableSays)
{
    Settings s = open();
    for (IntKey k : kIntKeys)
        EXPECT_EQ(readInt(s, k), k.defaultNumber()) << k.key();
    for (FlagKey k : kFlagKeys)
        EXPECT_EQ(readFlag(s, k), k.defaultNumber() != 0) << k.key();
    for (TextKey k : kTextKeys)
        EXPECT_EQ(readText(s, k), text::toCp932(k.row().text)) << k.key();
    // A decimal key reads as its text, and a missing one gives the table's "1.0".
    EXPECT_EQ(readText(s, keys::CwWeightDot), "1.0");
    EXPECT_FALSE(readStoredText(s, keys::MainWindowPlacement));
    // Where the program decides the default, the caller's value wins.
    EXPECT_EQ(readInt(s, keys::RigBaud, 1200), 1200);
    // WindowPlacement.key("Score") builds a key per window name. With nothing stored, the caller's
    // default comes back unchanged.
    EXPECT_EQ(readText(s, keys::WindowPlacement.key("Score"), "1,2,3,4,0"), "1,2,3,4,0");
}

TEST_F(SchemaFile, WhatIsWrittenComesBackFromTheFile)
{
    {
        Settings s = open();
        // The batch holds every write until the block closes. Only then is the file written, and
        // the reopened Settings after the block reads that file.
        Settings::Batch batch(s);
        for (IntKey k : kIntKeys)
            write(s, k, k.defaultNumber() + 7);
        for (FlagKey k : kFlagKeys)
            write(s, k, k.defaultNumber() == 0);
        // Each value begins with its own key name, so a value that lands under the wrong key shows
        // up. The trailing double-byte character tests that CP932 survives the round trip.
        for (TextKey k : kTextKeys)
            write(s, k, std::string(k.key()) + text::toCp932("値"));
        write(s, keys::CwWeightDash, "4.5");
        write(s, keys::WindowPlacement.key("Spc"), "1,2,3,4,1");
        write(s, keys::BandRow.key("430"), "1,0,0");
        write(s, keys::MessageMemory.in("VoiceMemoryB", "CQ2"), "CQ");
        write(s, keys::RecentFile.key("File2"), "/logs/a.zlo");
    }
    Settings s = open();
    for (IntKey k : kIntKeys)
        EXPECT_EQ(readInt(s, k), k.defaultNumber() + 7) << k.key();
    for (FlagKey k : kFlagKeys)
        EXPECT_EQ(readFlag(s, k), k.defaultNumber() == 0) << k.key();
    // A callsign reads in upper case; the double-byte character stays whole.
    for (TextKey k : kTextKeys)
        EXPECT_EQ(readText(s, k), (k.row().upper ? text::upperAscii(k.key()) : std::string(k.key())) +
                                      text::toCp932("値"))
            << k.key();
    EXPECT_EQ(readText(s, keys::CwWeightDash), "4.5");
    EXPECT_EQ(readText(s, keys::WindowPlacement.key("Spc")), "1,2,3,4,1");
    EXPECT_EQ(readText(s, keys::BandRow.key("430")), "1,0,0");
    EXPECT_EQ(readText(s, keys::MessageMemory.in("VoiceMemoryB", "CQ2")), "CQ");
    EXPECT_EQ(readText(s, keys::RecentFile.key("File2")), "/logs/a.zlo");
    // The keys land under the names the file has always used.
    EXPECT_EQ(s.getString("Interface", "RigPTTnoCW"), "1");
    EXPECT_EQ(s.getString("Recent File List", "File2"), "/logs/a.zlo");
    // The section written by the fixture, and never touched through the schema, survives the
    // batched rewrite.
    EXPECT_EQ(s.getString("Other", "Kept"), "1");
}

TEST(SettingsSchema, RangesAreThePagesRanges)
{
    const struct {
        IntKey key;
        int min;
        int max;
    } ranges[] = {
        {keys::CwWpm, 5, 50},          {keys::CwPriority, 0, 3},   {keys::CwPttDelayBefore, 0, 100},
        {keys::CwPttDelayAfter, 0, 255}, {keys::NetworkPort, 0, 65535}, {keys::BandMapStay, 1, 60},
        {keys::TxNumber, 0, 255},
    };
    for (const auto& r : ranges) {
        EXPECT_EQ(r.key.min(), r.min) << r.key.key();
        EXPECT_EQ(r.key.max(), r.max) << r.key.key();
        // accepts is inclusive at both ends. CwWpm, for example, takes 5 and 50 and refuses 4 and
        // 51.
        EXPECT_TRUE(r.key.accepts(r.min) && r.key.accepts(r.max)) << r.key.key();
        EXPECT_FALSE(r.key.accepts(r.min - 1) || r.key.accepts(r.max + 1)) << r.key.key();
    }
    // The keyer holds the PTT longer than the page offers, for a hand-edited value.
    EXPECT_EQ(keys::CwPttDelayAfter.engineMax(), 500);
    // Here the keyer allows nothing beyond what the page offers.
    EXPECT_EQ(keys::CwWpm.engineMax(), keys::CwWpm.max());
}

// The guard: a key read or written by its literal section name bypasses the
// table, and with it its default and its range.
TEST(SettingsSchema, NothingReadsOrWritesAKeyAroundTheSchema)
{
    // The source root is given to the build as HANTO_SOURCE_DIR, so the scan reads the real tree
    // rather than the build folder.
    const std::filesystem::path root = HANTO_SOURCE_DIR;
    // Matches a call to one of the four raw accessors whose first argument opens with a string
    // literal, such as s.getInt("Interface". The \b keeps names that merely end in these words,
    // like mygetInt(, from matching.
    const std::regex literalAccess(R"(\b(getInt|getString|setInt|setString)\(\s*")");
    // These three files implement the store and the table, so they are the only places allowed to
    // use literal section names.
    const std::set<std::string> store = {"src/platform/Settings.cpp", "src/platform/Settings.h",
                                         "src/platform/SettingsSchema.cpp"};
    std::vector<std::string> offenders;
    int scanned = 0;
    for (const char* folder : {"src", "ui"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            // Relative paths with forward slashes, so they compare equal to the entries in store
            // on any platform.
            const std::string name = entry.path().lexically_relative(root).generic_string();
            if (store.count(name))
                continue;
            ++scanned;
            std::ifstream in(entry.path());
            std::string line;
            // Lines are counted from 1, so each offender is reported as path:line: text.
            for (int n = 1; std::getline(in, line); ++n)
                if (std::regex_search(line, literalAccess))
                    offenders.push_back(name + ":" + std::to_string(n) + ": " + line);
        }
    }
    // A wrong root would scan no files and the emptiness check below would pass, so a floor on the
    // count is needed.
    EXPECT_GT(scanned, 100);   // the walk found the tree
    std::ostringstream list;
    for (const auto& o : offenders)
        list << o << "\n";
    EXPECT_TRUE(offenders.empty()) << list.str();
}

} // namespace
} // namespace hanto::test
