// What each page reads, shows and writes: the band rows, the pop-up and band
// map keys, the profile, the memories, the interface and the other page.
#include "SheetFixture.h"
#include "platform/SerialPort.h"

#include "platform/SettingsSchema.h"
#include "rig/RigTypes.h"
#include "text/Cp932.h"

#include <algorithm>

namespace hanto::test {
namespace {

using Sheet = CHntPropertySheet;
using Posts = std::vector<RecordingSink::Post>;

// Indexes into the page's band checkboxes. 7 MHz is slot 2, 10 MHz is slot 3 and 144 MHz is slot
// 10, out of kBandCount slots.
constexpr int k7MHz = 2;
constexpr int k10MHz = 3;
constexpr int k144MHz = 10;

class DisplayPageTest : public SheetTest {
protected:
    // The 7 MHz row starts with 1, so it is checked, and the 144 MHz row starts with 0, so it is
    // not. The 21 MHz row has only three values.
    DisplayPageTest()
        : SheetTest("[Category]\n7=1,0,1,1,1,1,0,1,1,1,1,0\n144=0,3,4,5,6,7,8,9,1,2,3,4\n"
                    "21=1,9,9\n")
    {
        // Opened with no page given. The display page fields are already loaded when each test
        // reads them.
        sheet->open();
    }
    DisplayPage& page() { return sheet->displayPage(); }
};

TEST_F(DisplayPageTest, UncheckingABandReplacesOnlyTheFirstValueOfItsRow)
{
    EXPECT_TRUE(page().bands[k7MHz]);
    page().bands[k7MHz] = false;
    ASSERT_TRUE(sheet->ok());
    // Only the leading 1 becomes 0. The other eleven values are written back as they were.
    EXPECT_EQ(onDisk().getString("Category", "7"), "0,0,1,1,1,1,0,1,1,1,1,0");
    // Only the display notice is posted, and the sheet closing, because no other page had its keys
    // changed.
    EXPECT_EQ(sink.posts, (Posts{"Display", "closed"}));
}

TEST_F(DisplayPageTest, OkWithoutChangingABandWritesNothingForIt)
{
    const std::string before = fileText();
    ASSERT_TRUE(sheet->ok());
    Settings disk = onDisk();
    EXPECT_EQ(disk.getString("Category", "7"), "1,0,1,1,1,1,0,1,1,1,1,0");
    // An unchanged row is left as stored, even the short three-value row.
    EXPECT_EQ(disk.getString("Category", "21"), "1,9,9");
    // Bands without a row of their own get none.
    for (const char* key : {"1.9", "3.5", "10", "14", "50", "10G"})
        EXPECT_FALSE(disk.hasKey("Category", key)) << key;
}

TEST_F(DisplayPageTest, CheckingABandKeepsTheOtherElevenValues)
{
    EXPECT_FALSE(page().bands[k144MHz]);
    EXPECT_FALSE(page().bands[k10MHz]);
    page().bands[k144MHz] = true;
    page().bands[k10MHz] = true;   // no row stored: the default row with the flag set
    ASSERT_TRUE(sheet->apply());
    Settings disk = onDisk();
    // The leading 0 becomes 1, and the rest of the stored row is kept.
    EXPECT_EQ(disk.getString("Category", "144"), "1,3,4,5,6,7,8,9,1,2,3,4");
    EXPECT_EQ(disk.getString("Category", "10"), "1,0,1,1,1,1,0,1,1,1,1,0");

    // A second Apply rewrites no row: the rows now match their checkboxes.
    settings.setString("Category", "144", "1,7,7");
    ASSERT_TRUE(sheet->apply());
    EXPECT_EQ(onDisk().getString("Category", "144"), "1,7,7");
}

TEST_F(DisplayPageTest, CheckboxesFollowTheRowsAndTheDefaults)
{
    // Default rows enable 3.5, 7, 14, 21, 28 and 50 MHz.
    const bool expected[kBandCount] = {false, true, true,  false, true,  false, true,  false,
                                       true,  true, false, false, false, false, false, false};
    // On a failure the band's text is printed, so you can tell which checkbox differs.
    for (int b = 0; b < kBandCount; ++b)
        EXPECT_EQ(page().bands[b], expected[b]) << kBandTexts[b];
    // In a label, "&&" stands for a literal ampersand and a single '&' marks the mnemonic.
    EXPECT_STREQ(DisplayPage::kBandLabels[15], "&10GHz&&up");
}

TEST_F(DisplayPageTest, WindowAndBandMapKeysWithTheirDefaults)
{
    EXPECT_FALSE(page().fixPopUp);
    EXPECT_EQ(page().popUpX, "960");    // the middle of the desktop
    EXPECT_EQ(page().popUpY, "540");
    EXPECT_TRUE(page().consoleMap);
    EXPECT_EQ(page().stay, "10");
    EXPECT_TRUE(page().currentBandOnly);

    page().fixPopUp = true;
    page().popUpX = "100";
    // A negative position is accepted and stored as -20.
    page().popUpY = "-20";
    page().consoleMap = false;
    page().stay = "60";
    page().currentBandOnly = false;
    ASSERT_TRUE(sheet->ok());
    Settings disk = onDisk();
    EXPECT_EQ(disk.getInt("Window", "FixPopUp", -1), 1);
    EXPECT_EQ(disk.getInt("Window", "PopUpX", -1), 100);
    EXPECT_EQ(disk.getInt("Window", "PopUpY", -1), -20);
    EXPECT_EQ(disk.getInt("Console", "Map", -1), 0);
    EXPECT_EQ(disk.getInt("BandMap", "Stay", -1), 60);
    EXPECT_EQ(disk.getInt("BandMap", "CurrentBandOnly", -1), 0);
}

// No ini text, so every test of this fixture starts from the defaults.
class ProfilePageTest : public SheetTest {};

TEST_F(ProfilePageTest, ReadsAndWritesTheThreeKeys)
{
    openAt(Sheet::kProfilePage);
    ProfilePage& page = sheet->profilePage();
    // The values read when the Profile keys are missing.
    EXPECT_EQ(page.callsign, "N0CALL");
    EXPECT_EQ(page.prov, "36");
    EXPECT_EQ(page.city, "36006");
    page.callsign = "JA1ZLO/1";
    // Full-width digits are stored as typed, with no conversion to ASCII.
    page.prov = text::toCp932("１３");
    page.city = "1001";
    ASSERT_TRUE(sheet->ok());
    Settings disk = onDisk();
    EXPECT_EQ(disk.getString("Profile", "Callsign"), "JA1ZLO/1");
    EXPECT_EQ(disk.getString("Profile", "Prov"), text::toCp932("１３"));
    EXPECT_EQ(disk.getString("Profile", "City"), "1001");
    // The page writes only its three keys, so neither of these appears.
    EXPECT_FALSE(disk.hasKey("Profile", "Name"));
    EXPECT_FALSE(disk.hasKey("Profile", "Address"));
}

TEST_F(ProfilePageTest, AnOwnCallsignTypedInLowerCaseIsStoredAndReadInUpperCase)
{
    openAt(Sheet::kProfilePage);
    sheet->profilePage().callsign = "ja1zlo/1";
    ASSERT_TRUE(sheet->ok());
    EXPECT_EQ(onDisk().getString("Profile", "Callsign"), "JA1ZLO/1");

    // A file written by hand, or by an older version, still reads in upper case.
    Settings old;
    old.setString("Profile", "Callsign", "jh2zzz");
    // readText upper-cases the callsign however it was stored.
    EXPECT_EQ(readText(old, keys::Callsign), "JH2ZZZ");
}

class MessagesPageTest : public SheetTest {
protected:
    // CW bank A has Fn01 and CQ2, and CW bank B has Fn02. Voice bank A has Fn01, and
    // CwMsgMemory/ANO holds the cut table.
    MessagesPageTest()
        : SheetTest("[CwMsgMemoryA]\nFn01=CQ TEST $M\nCQ2=CQ CQ\n[CwMsgMemoryB]\nFn02=$C 5NN$X\n"
                    "[VoiceMemoryA]\nFn01=CQ voice\n[CwMsgMemory]\nANO=TNO\n")
    {
        openAt(Sheet::kMessagesPage);
    }
    MessagesPage& page() { return sheet->messagesPage(); }
};

TEST_F(MessagesPageTest, OpensOnCwAWithTheCutTable)
{
    EXPECT_EQ(page().tab(), 0);
    // Each bank shows ten fields, so the four banks hold forty texts. fields[0] shows Fn01 and
    // fields[9] shows CQ2.
    EXPECT_EQ(page().fields[0], "CQ TEST $M");
    EXPECT_EQ(page().fields[9], "CQ CQ");
    EXPECT_EQ(page().fields[1], "$C 5NN $X");   // never stored: the first-start text
    // A key that is missing and has no first-start text shows as empty.
    EXPECT_EQ(page().fields[7], "");
    // The cut table comes from ANO in the CwMsgMemory section.
    EXPECT_EQ(page().cutTable, "TNO");
    EXPECT_STREQ(MessagesPage::kTabLabels[3], "WAV-B");
    EXPECT_STREQ(MessagesPage::kFieldLabels[8], "&CQ1");
}

TEST_F(MessagesPageTest, TabsKeepEachBanksFields)
{
    // An edit on one tab is kept when another tab is selected, and it shows again on return.
    page().fields[0] = "CQ NEW";
    page().selectTab(1);
    EXPECT_EQ(page().fields[1], "$C 5NN$X");
    page().fields[7] = "TU";
    page().selectTab(2);
    EXPECT_EQ(page().fields[0], "CQ voice");
    page().selectTab(0);
    EXPECT_EQ(page().fields[0], "CQ NEW");
    page().selectTab(1);
    EXPECT_EQ(page().fields[7], "TU");
    page().selectTab(7);   // no such tab
    EXPECT_EQ(page().tab(), 1);
}

TEST_F(MessagesPageTest, OkWritesAllFortyTextsAndTheCutTable)
{
    page().fields[0] = "CQ NEW";
    page().selectTab(3);
    page().fields[9] = text::toCp932("呼び出し");   // the bank on screen is kept too
    page().cutTable = "ANOX";
    ASSERT_TRUE(sheet->ok());
    Settings disk = onDisk();
    for (const char* section : {"CwMsgMemoryA", "CwMsgMemoryB", "VoiceMemoryA", "VoiceMemoryB"})
        for (const char* key : kMemoryKeys)
            EXPECT_TRUE(disk.hasKey(section, key)) << section << "/" << key;
    EXPECT_EQ(disk.getString("CwMsgMemoryA", "Fn01"), "CQ NEW");
    // Bank B keeps its stored text, without the space of the first-start text.
    EXPECT_EQ(disk.getString("CwMsgMemoryB", "Fn02"), "$C 5NN$X");
    EXPECT_EQ(disk.getString("VoiceMemoryB", "CQ2"), text::toCp932("呼び出し"));
    EXPECT_EQ(disk.getString("CwMsgMemory", "ANO"), "ANO");   // the field takes three
    EXPECT_EQ(sink.posts, (Posts{"Display", "Messages", "closed"}));
}

class InterfacePageTest : public SheetTest {
protected:
    // No ini text, so every interface key is missing when the page opens.
    InterfacePageTest() { openAt(Sheet::kInterfacePage); }
    InterfacePage& page() { return sheet->interfacePage(); }
};

TEST_F(InterfacePageTest, DefaultsAsTheKeysAreMissing)
{
    EXPECT_EQ(page().rig, "NONE");
    // No port until the operator names one, as the rig link itself reads it.
    EXPECT_EQ(page().port, "COM0") << "no port, as the rig link reads a missing key";
    EXPECT_EQ(page().baud, "4800");
    EXPECT_TRUE(page().rigPtt);
    EXPECT_FALSE(page().rigPttNoCw);
    EXPECT_FALSE(page().rigLog);
    EXPECT_EQ(page().address, "192.168.0.1");
    EXPECT_EQ(page().networkPort, "1024");
    EXPECT_FALSE(page().server || page().autoConnect || page().timeAdjust);
    EXPECT_EQ(page().wpm, "25");
    EXPECT_EQ(page().weightDot, "1.0");
    EXPECT_EQ(page().weightDash, "3.0");
    EXPECT_FALSE(page().cwPtt || page().paddleReverse || page().sideTone);
    EXPECT_EQ(page().pttDelayBefore, "25");
    EXPECT_EQ(page().pttDelayAfter, "200");
    EXPECT_EQ(page().priority, "1");
    const auto rigs = InterfacePage::rigChoices();
    // There are 22 model choices. The position of each one is the index rigModel takes for the
    // same name.
    ASSERT_EQ(rigs.size(), 22u);
    EXPECT_EQ(rigs[20], "IC-910");
    // The sheet offers every model the rig session knows, by the name it stores.
    for (std::size_t i = 0; i < rigs.size(); ++i)
        EXPECT_EQ(rigs[i], rigModel(static_cast<int>(i)).text) << i;
    auto ports = InterfacePage::portChoices();
    // The port list starts with COM0 and ends with the network address. At least eleven entries
    // are asserted.
    ASSERT_GE(ports.size(), 11u);
    EXPECT_EQ(ports[0], "COM0");
    EXPECT_EQ(ports.back(), "localhost:4532");
    EXPECT_STREQ(InterfacePage::kPorts[0], "COM0");
    // Keying: the USB keyer, each serial port's lines, and a WinKeyer on each.
    const auto keyPorts = InterfacePage::keyPortChoices();
    ASSERT_FALSE(keyPorts.empty());
    EXPECT_EQ(keyPorts[0], "USB");
    for (const auto& device : listSerialDevices()) {
        EXPECT_EQ(std::count(keyPorts.begin(), keyPorts.end(), device), 1) << device;
        EXPECT_EQ(std::count(keyPorts.begin(), keyPorts.end(), "WinKeyer:" + device), 1) << device;
    }
    // One USB entry plus two per serial device, so nothing else is offered.
    EXPECT_EQ(keyPorts.size(), 1 + 2 * listSerialDevices().size());
}

// A file that names a radio but no speed: the page offers the speed the rig
// link uses for that radio, so confirming the page leaves the link as it was.
class InterfacePageWithoutBaudTest : public SheetTest {
protected:
    // A CRLF file naming a radio with no Baud1 key.
    InterfacePageWithoutBaudTest() : SheetTest("[Interface]\r\nRig1=ICOM\r\n") {}
};

TEST_F(InterfacePageWithoutBaudTest, ShowsAndKeepsTheRadiosOwnSpeed)
{
    openAt(Sheet::kInterfacePage);
    // 1200 is the speed offered for this radio when no speed is stored.
    EXPECT_EQ(sheet->interfacePage().baud, "1200");
    ASSERT_TRUE(sheet->ok());
    EXPECT_EQ(onDisk().getString("Interface", "Baud1"), "1200");
}

TEST_F(InterfacePageTest, OkWritesEveryKeyInItsForm)
{
    InterfacePage& p = page();
    p.rig = "TS-2000";
    p.port = "COM3";
    p.baud = "96001";   // the field takes four characters
    p.rigPtt = false;
    p.rigPttNoCw = true;
    p.rigLog = true;
    p.address = "10.0.0.2";
    p.networkPort = "5000";
    p.server = p.autoConnect = p.timeAdjust = true;
    p.wpm = "32";
    // Stored with one decimal: 1.26 is written as "1.3", and the "3" below is written as "3.0".
    p.weightDot = "1.26";
    p.weightDash = "3";
    p.cwPtt = p.paddleReverse = p.sideTone = true;
    p.pttDelayBefore = "50";
    p.pttDelayAfter = "255";
    p.priority = "3";
    // Showing another page before OK still writes the interface page's edits.
    sheet->showPage(Sheet::kDisplayPage);
    ASSERT_TRUE(sheet->ok());
    Settings disk = onDisk();
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } written[] = {
        {"Interface", "Rig1", "TS-2000"}, {"Interface", "Port1", "COM3"},
        {"Interface", "Baud1", "9600"},   {"Interface", "RigPTT", "0"},
        {"Interface", "RigPTTnoCW", "1"}, {"BandMap", "Log", "1"},
        {"Network", "Address", "10.0.0.2"}, {"Network", "Port", "5000"},
        {"Network", "Server", "1"},       {"Network", "Auto", "1"},
        {"Network", "TimeAdj", "1"},      {"CwParam", "WPM", "32"},
        {"CwParam", "WeightDot", "1.3"},  {"CwParam", "WeightDash", "3.0"},
        {"CwParam", "PTT", "1"},          {"CwParam", "PTTDelayB", "50"},
        {"CwParam", "PTTDelayA", "255"},  {"CwParam", "PdlRvs", "1"},
        {"CwParam", "SideTone", "1"},     {"CwParam", "Priority", "3"},
    };
    for (const auto& w : written)
        EXPECT_EQ(disk.getString(w.section, w.key, "missing"), w.value) << w.section << "/" << w.key;
    // The display notice, then the interface notice, then the sheet closing.
    EXPECT_EQ(sink.posts, (Posts{"Display", "Interface", "closed"}));
}

TEST(InterfaceWeights, StoredWeightsShowAsTheNumberTheKeyerUses)
{
    EXPECT_EQ(formatOneDecimal(2), "2.0");
    // 0.06 rounds up to one decimal, 0.1.
    EXPECT_EQ(formatOneDecimal(0.06), "0.1");
    EXPECT_EQ(formatOneDecimal(5), "5.0");
    TempDir dir;
    dir.write("Hanto.ini", "[CwParam]\nWeightDot=2\nWeightDash=junk\n");
    Settings settings(dir / "Hanto.ini");
    // A page without a sheet. load reads its fields straight from the Settings.
    InterfacePage page;
    page.load(settings);
    EXPECT_EQ(page.weightDot, "2.0");
    // A weight that is not a number reads as 0, shown as "0.0".
    EXPECT_EQ(page.weightDash, "0.0");
}

class OtherPageTest : public SheetTest {
protected:
    // KeyMode=1 shows as a checked tab key option.
    OtherPageTest() : SheetTest("[Console]\nKeyMode=1\n") { openAt(Sheet::kOtherPage); }
};

TEST_F(OtherPageTest, TheTabKeyOption)
{
    EXPECT_TRUE(sheet->otherPage().tabKey);
    sheet->otherPage().tabKey = false;
    sheet->showPage(Sheet::kDisplayPage);
    ASSERT_TRUE(sheet->apply());
    EXPECT_EQ(onDisk().getInt("Console", "KeyMode", -1), 0);
    // Apply posts no closing notice, since the sheet stays open. OK adds "closed".
    EXPECT_EQ(sink.posts, (Posts{"Display", "Other"}));
}

class OtherPageClusterTest : public SheetTest {
protected:
    // Hosts are separated by ';', and Host=1 picks the second of them, counting from 0.
    OtherPageClusterTest()
        : SheetTest("[Cluster]\nHosts=dx.example.org:7300;ja.example.net:8000\nHost=1\nCommand=SET/SKIMMER\n")
    {
        openAt(Sheet::kOtherPage);
    }
};

TEST_F(OtherPageClusterTest, ShowsTheHostsALineAndWritesThemBack)
{
    OtherPage& page = sheet->otherPage();
    // On the page the hosts show one per line, joined by '\n'.
    EXPECT_EQ(page.clusterHosts, "dx.example.org:7300\nja.example.net:8000");
    EXPECT_EQ(page.hostChoices(), (std::vector<std::string>{"dx.example.org:7300", "ja.example.net:8000"}));
    EXPECT_EQ(page.clusterHost, 1);
    EXPECT_EQ(page.clusterLogin, "");
    EXPECT_EQ(page.clusterCommand, "SET/SKIMMER");
    EXPECT_FALSE(page.clusterAuto);
    EXPECT_FALSE(page.clusterSpotOut);

    // The spaces around a line are trimmed and the CR and the empty line are dropped. A host with
    // no port gets ":23".
    page.clusterHosts = "  rbn.example.org:7000 \r\n\nja.example.net\n";
    page.clusterHost = 5;   // beyond the list: the last host
    page.clusterLogin = " JA1ZZZ/1 ";
    page.clusterAuto = true;
    page.clusterSpotOut = true;
    ASSERT_TRUE(sheet->apply());
    Settings disk = onDisk();
    EXPECT_EQ(disk.getString("Cluster", "Hosts"), "rbn.example.org:7000;ja.example.net:23");
    // The index past the end is stored as 1, the last of the two hosts.
    EXPECT_EQ(disk.getInt("Cluster", "Host", -1), 1);
    // The login is stored without its surrounding spaces.
    EXPECT_EQ(disk.getString("Cluster", "Login"), "JA1ZZZ/1");
    EXPECT_EQ(disk.getInt("Cluster", "Auto", -1), 1);
    EXPECT_EQ(disk.getInt("Cluster", "SpotOut", -1), 1);
}

TEST_F(OtherPageClusterTest, AHostLineThatIsNoHostIsRefused)
{
    // Port 99999 is above 65535, so the whole apply fails and the hosts on disk keep their stored
    // value.
    sheet->otherPage().clusterHosts = "dx.example.org:7300\ndx.example.org:99999";
    EXPECT_FALSE(sheet->apply());
    EXPECT_EQ(host.lastMessage(), OtherPage::kClusterHostsError);
    EXPECT_EQ(sheet->focusField().field, OtherPage::kClusterHosts);
    EXPECT_EQ(onDisk().getString("Cluster", "Hosts"), "dx.example.org:7300;ja.example.net:8000");
}

TEST(FieldLabels, MnemonicsAreLeftOutOfMessages)
{
    // A mnemonic in parentheses is dropped together with the parentheses.
    EXPECT_EQ(labelWithoutMnemonic("ポート(&P)"), "ポート");
    EXPECT_EQ(labelWithoutMnemonic("CW速度(&WPM)"), "CW速度");
    EXPECT_EQ(labelWithoutMnemonic("&X"), "X");
    // Elsewhere a single '&' is dropped, and "&&" becomes one '&'.
    EXPECT_EQ(labelWithoutMnemonic("県($&V)"), "県($V)");
    EXPECT_EQ(labelWithoutMnemonic("&10GHz&&up"), "10GHz&up");
    // parseInteger trims spaces and refuses trailing letters and empty text.
    EXPECT_EQ(parseInteger(" 12 "), 12);
    EXPECT_FALSE(parseInteger("12a"));
    EXPECT_FALSE(parseInteger(""));
    // parseNumber refuses nan and inf, and accepts a leading '+'.
    EXPECT_FALSE(parseNumber("nan"));
    EXPECT_FALSE(parseNumber("inf"));
    EXPECT_EQ(parseNumber("+2.5"), 2.5);
}

} // namespace
} // namespace hanto::test
