// The sheet with the real main frame: what the operator confirms reaches the
// console and the log document, and closing the sheet closes the frame's window.
#include "Station.h"

#include "app/settings/CHntPropertySheet.h"
#include "keyer/CwKeyer.h"
#include "platform/Messages.h"
#include "platform/SettingsSchema.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace hanto::test {
namespace {

using Sheet = CHntPropertySheet;

class SheetThroughFrame : public ::testing::Test {
protected:
    SheetThroughFrame()
        : station("[Profile]\nCallsign=JA1AAA\nProv=10\n[Category]\nSend=$V$P\n")
    {
        station.start();
        sheet = std::make_unique<Sheet>(station.host, station.settings, *station.frame,
                                        AppPaths(station.dir.path()));
        station.frame->openSettingsWindow();
        sheet->open();
    }

    Station station;
    std::unique_ptr<Sheet> sheet;
};

TEST_F(SheetThroughFrame, AProfileChangeReachesTheConsoleAndTheLog)
{
    ASSERT_EQ(station.console().myCallsign(), "JA1AAA");
    ASSERT_EQ(station.console().sentNumber(), "10");
    sheet->showPage(Sheet::kProfilePage);
    sheet->profilePage().callsign = "JA1NEW";
    sheet->profilePage().prov = "13";
    ASSERT_TRUE(sheet->ok());
    EXPECT_TRUE(station.frame->settingsWindowOpen());   // posted, not yet handled
    station.process();
    EXPECT_EQ(station.console().myCallsign(), "JA1NEW");
    EXPECT_NE(station.console().title().find("JA1NEW"), std::string::npos);
    EXPECT_EQ(station.console().sentNumber(), "13");
    EXPECT_EQ(station.doc->profile.callsign, "JA1NEW");
    EXPECT_EQ(station.doc->header.stationCallsign, "JA1NEW");
    EXPECT_FALSE(station.frame->settingsWindowOpen());

    // The next QSO carries the new sent number.
    station.type("JA2XYZ");
    station.press(key(Key::Enter));
    station.type("13H");
    station.press(key(Key::Enter));
    ASSERT_EQ(station.doc->count(), 1u);
    EXPECT_EQ(station.doc->qso(0).sentNumber.substr(0, 2), "13");
}

TEST_F(SheetThroughFrame, AContestChoiceReachesTheConsole)
{
    sheet->showPage(Sheet::kCategoryPage);
    CategoryPage& page = sheet->categoryPage();
    const auto& list = page.contests();
    int serial = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].file.filename() == "serial.cfg")
            serial = static_cast<int>(i);
    ASSERT_GE(serial, 0);
    page.chooseContest(serial);
    page.txNumber = "3";
    ASSERT_TRUE(sheet->apply());
    station.process();
    EXPECT_EQ(station.console().txNumber(), 3);
    EXPECT_EQ(station.console().sendTemplate(), "001");
    EXPECT_EQ(station.console().sentNumber(), "001");
    EXPECT_EQ(station.console().contestName(), list[static_cast<std::size_t>(serial)].name);
    EXPECT_EQ(station.doc->profile.datFile, (station.dir / "dat/serial.dat").string());
    EXPECT_TRUE(station.frame->settingsWindowOpen());   // Apply leaves the sheet open
}

TEST_F(SheetThroughFrame, ABandSwitchedOffNoLongerCounts)
{
    ASSERT_TRUE(station.doc->tally.bandEnabled[2]);
    sheet->displayPage().bands[2] = false;   // 7 MHz
    sheet->displayPage().stay = "30";
    sheet->displayPage().consoleMap = false;
    ASSERT_TRUE(sheet->ok());
    station.process();
    EXPECT_FALSE(station.doc->tally.bandEnabled[2]);
    EXPECT_FALSE(station.console().bandEnabled()[2]);
    EXPECT_FALSE(station.console().mapEnabled());
    EXPECT_EQ(station.frame->bandMap().stayMinutes(), 30);
}

TEST_F(SheetThroughFrame, CancelOnlyClosesTheWindow)
{
    sheet->showPage(Sheet::kOtherPage);
    sheet->otherPage().tabKey = true;
    sheet->cancel();
    station.process();
    EXPECT_FALSE(station.frame->settingsWindowOpen());
    EXPECT_FALSE(station.console().keyModeTab());
}

TEST_F(SheetThroughFrame, UntouchedMemoriesKeepTheirBarCaptions)
{
    std::array<std::string, 8> before;
    for (std::size_t i = 0; i < 8; ++i)
        before[i] = station.frame->memoryBar().captions[i];
    ASSERT_EQ(before[0], "CQ TEST $M $M TEST");   // a first start's CQ
    ASSERT_EQ(before[7], "Fn08");                 // no text: the key's name
    // OK on the message page writes every memory key, the empty ones as "Fn08=".
    sheet->showPage(Sheet::kMessagesPage);
    ASSERT_TRUE(sheet->ok());
    station.process();
    ASSERT_EQ(station.settings.getString("CwMsgMemoryA", "Fn01", "unset"), "CQ TEST $M $M TEST");
    ASSERT_EQ(station.settings.getString("CwMsgMemoryA", "Fn08", "unset"), "");
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(station.frame->memoryBar().captions[i], before[i]);
}


// A Hanto.ini without "Interface"/"RigPTTnoCW": the radio is keyed for CW, as
// the unticked "&CWではしない" box says, and applying a page that does not own
// the key must not change that.
class SheetWithoutRigPttRule : public ::testing::Test {
protected:
    SheetWithoutRigPttRule() : station("[Profile]\nCallsign=JA1AAA\n")
    {
        station.start();
        sheet = std::make_unique<Sheet>(station.host, station.settings, *station.frame,
                                        AppPaths(station.dir.path()));
        station.frame->openSettingsWindow();
        sheet->open();
    }
    // The radio's PTT switches while CW text goes out.
    std::vector<bool> radioPttForCw()
    {
        station.rig.pttChanges.clear();
        Message m;
        m.id = UM_SEND_CW;
        m.text = "TEST";
        station.frame->sendTextMessage(m);
        return station.rig.pttChanges;
    }

    Station station;
    std::unique_ptr<Sheet> sheet;
};

TEST_F(SheetWithoutRigPttRule, ApplyingOnlyTheOtherPageKeepsTheRadioKeyedInCw)
{
    ASSERT_EQ(station.console().mode(), kModeCw);
    ASSERT_EQ(radioPttForCw(), std::vector<bool>{true});
    sheet->showPage(Sheet::kOtherPage);
    sheet->otherPage().tabKey = true;
    ASSERT_TRUE(sheet->apply());
    station.process();
    ASSERT_FALSE(station.settings.hasKey("Interface", "RigPTTnoCW"));
    EXPECT_EQ(radioPttForCw(), std::vector<bool>{true});
    EXPECT_FALSE(sheet->interfacePage().rigPttNoCw);
}

TEST_F(SheetWithoutRigPttRule, TheInterfacePageShowsAndWritesTheRuleTheHubKeeps)
{
    sheet->showPage(Sheet::kInterfacePage);
    EXPECT_FALSE(sheet->interfacePage().rigPttNoCw);
    ASSERT_TRUE(sheet->apply());
    station.process();
    EXPECT_EQ(station.settings.getString("Interface", "RigPTTnoCW"), "0");
    EXPECT_EQ(radioPttForCw(), std::vector<bool>{true});
}

// The CW speed has one default, whoever reads it first on a file without it.
TEST_F(SheetWithoutRigPttRule, EveryReaderOfTheCwSpeedTakesTheSameDefault)
{
    const int wpm = keys::CwWpm.defaultNumber();
    sheet->showPage(Sheet::kInterfacePage);
    EXPECT_EQ(sheet->interfacePage().wpm, std::to_string(wpm));
    EXPECT_EQ(readCwParams(station.settings).wpm, wpm);
    EXPECT_EQ(CwParams{}.wpm, wpm);
    EXPECT_EQ(station.frame->keyingBoard().speed(), station.keyer.wpm);
    // The memories' group hands the speed to the keyer: still the default.
    station.keyer.wpm = 0;
    sheet->showPage(Sheet::kMessagesPage);
    ASSERT_TRUE(sheet->apply());
    station.process();
    EXPECT_EQ(station.keyer.wpm, wpm);
}

} // namespace
} // namespace hanto::test
