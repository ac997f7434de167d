// The sheet's frame: which pages read and write their keys on Apply, OK and
// Cancel, refused values, and what the main frame is told.
#include "SheetFixture.h"

#include "text/Cp932.h"

namespace hanto::test {
namespace {

using Sheet = CHntPropertySheet;
using Posts = std::vector<RecordingSink::Post>;

// The fixture's file holds only a Profile callsign and a Network port. Any other key found on disk
// after Apply was therefore written by a page, and these two values are what the Cancel and
// refused-port tests expect to survive.
class SettingsSheet : public SheetTest {
protected:
    SettingsSheet() : SheetTest("[Profile]\nCallsign=JA1AAA\n[Network]\nPort=1024\n") {}
};

TEST_F(SettingsSheet, OpensOnTheDisplayPageAndReadsAPageWhenItIsFirstShown)
{
    EXPECT_STREQ(Sheet::kTitle, "Hanto設定");
    // Opening shows the display page, so only that page has read its keys. The profile page stays
    // unread until it is turned to.
    sheet->open();
    EXPECT_TRUE(sheet->isOpen());
    EXPECT_EQ(sheet->activePage(), Sheet::kDisplayPage);
    EXPECT_TRUE(sheet->isLoaded(Sheet::kDisplayPage));
    EXPECT_FALSE(sheet->isLoaded(Sheet::kProfilePage));

    // A page not yet shown reads the file as it is when it is shown, and then
    // keeps what the operator typed.
    settings.setString("Profile", "Callsign", "JA1BBB");
    // The in-memory setting is changed after open() but before the page is shown. The page reads
    // JA1BBB, which shows that pages read their keys when first shown, not when the sheet opens.
    sheet->showPage(Sheet::kProfilePage);
    EXPECT_EQ(sheet->profilePage().callsign, "JA1BBB");
    sheet->profilePage().callsign = "JA1CCC";
    sheet->showPage(Sheet::kDisplayPage);
    // Turning away and back does not read the keys again, so the operator's JA1CCC survives.
    sheet->showPage(Sheet::kProfilePage);
    EXPECT_EQ(sheet->profilePage().callsign, "JA1CCC");

    const char* titles[] = {"表示", "プロファイル", "カテゴリー", "メッセージメモリ", "インタフェース", "その他"};
    // The titles array is indexed by page number, so kPageCount must be six and the page order
    // must match the array.
    for (int i = 0; i < Sheet::kPageCount; ++i)
        EXPECT_STREQ(sheet->page(i).title(), titles[i]);
}

TEST_F(SettingsSheet, ApplyWritesOnlyThePagesShownAndTellsTheirGroups)
{
    openAt(Sheet::kProfilePage);
    sheet->profilePage().callsign = "JA1NEW";
    ASSERT_TRUE(sheet->apply());
    Settings disk = onDisk();
    EXPECT_EQ(disk.getString("Profile", "Callsign"), "JA1NEW");
    // The display page wrote this key although nothing on it was edited. A page that was shown
    // writes all of its keys on Apply, not only the changed ones.
    EXPECT_TRUE(disk.hasKey("BandMap", "Stay"));   // "表示" was shown on opening
    // Neither the interface page nor any other page that was not shown wrote a key.
    for (auto [section, key] : {std::pair{"Interface", "Rig1"}, {"CwParam", "WPM"},
                                {"Network", "Address"}, {"Console", "KeyMode"},
                                {"Category", "Send"}, {"CwMsgMemory", "ANO"}})
        EXPECT_FALSE(disk.hasKey(section, key)) << section << "/" << key;
    // Apply posts one event per written page, in page order. There is no "closed" post because
    // Apply leaves the sheet open.
    EXPECT_EQ(sink.posts, (Posts{"Display", "Profile"}));
    EXPECT_TRUE(sheet->isOpen());
}

TEST_F(SettingsSheet, ApplyForgetsThePagesShownButKeepsThePageOnScreen)
{
    openAt(Sheet::kInterfacePage);
    sheet->showPage(Sheet::kOtherPage);
    // The display and interface pages were shown by openAt and the other page after it, so all
    // three are written and posted.
    ASSERT_TRUE(sheet->apply());
    EXPECT_EQ(sink.posts, (Posts{"Display", "Interface", "Other"}));
    // Apply clears the pending mark of every written page except the page still on screen. That
    // page stays pending so edits made after Apply are not lost.
    EXPECT_FALSE(sheet->isPending(Sheet::kDisplayPage));
    EXPECT_FALSE(sheet->isPending(Sheet::kInterfacePage));
    EXPECT_TRUE(sheet->isPending(Sheet::kOtherPage));   // still on screen

    // The next Apply writes the page then on screen and the one turned to since.
    sink.posts.clear();
    sheet->otherPage().tabKey = true;
    sheet->showPage(Sheet::kProfilePage);
    // Other is still pending from before and Profile was turned to since. Posts come in page
    // order, so Profile comes before Other.
    ASSERT_TRUE(sheet->apply());
    EXPECT_EQ(sink.posts, (Posts{"Profile", "Other"}));
    // The tabKey tick is stored as KeyMode 1.
    EXPECT_EQ(onDisk().getInt("Console", "KeyMode", -1), 1);

    // The operator goes on editing the page on screen and presses OK: the change
    // made after Apply is written too.
    sink.posts.clear();
    sheet->profilePage().callsign = "JA1LATE";
    // The profile page stayed pending as the page on screen, so OK writes its late edit. OK then
    // posts "closed" after the page.
    ASSERT_TRUE(sheet->ok());
    EXPECT_EQ(onDisk().getString("Profile", "Callsign"), "JA1LATE");
    EXPECT_EQ(sink.posts, (Posts{"Profile", "closed"}));
}

TEST_F(SettingsSheet, OkAppliesThenClosesAndCancelClosesWithoutWriting)
{
    const std::string before = fileText();
    openAt(Sheet::kProfilePage);
    sheet->profilePage().callsign = "JA1NEW";
    // Cancel writes nothing: the file bytes and the in-memory settings both keep JA1AAA, and only
    // "closed" is posted.
    sheet->cancel();
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(settings.getString("Profile", "Callsign"), "JA1AAA");
    EXPECT_EQ(sink.posts, (Posts{"closed"}));

    // Opened again, the sheet starts anew from the file.
    sink.posts.clear();
    sheet->open();
    // A reopened sheet forgets what was loaded before, so the profile page reads the file again
    // when shown.
    EXPECT_FALSE(sheet->isLoaded(Sheet::kProfilePage));
    sheet->showPage(Sheet::kProfilePage);
    EXPECT_EQ(sheet->profilePage().callsign, "JA1AAA");
    sheet->profilePage().callsign = "JA1NEW";
    ASSERT_TRUE(sheet->ok());
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_EQ(onDisk().getString("Profile", "Callsign"), "JA1NEW");
    // Display is posted again because open() loaded the display page anew.
    EXPECT_EQ(sink.posts, (Posts{"Display", "Profile", "closed"}));
}

TEST_F(SettingsSheet, APortAbove65535IsRefusedAndNothingIsWritten)
{
    const std::string before = fileText();
    openAt(Sheet::kProfilePage);
    sheet->profilePage().callsign = "JA1NEW";
    sheet->showPage(Sheet::kInterfacePage);
    sheet->interfacePage().networkPort = "65536";
    sheet->showPage(Sheet::kOtherPage);

    // The refused port stops OK: the sheet stays open and one message is shown with only an OK
    // button.
    EXPECT_FALSE(sheet->ok());
    EXPECT_TRUE(sheet->isOpen());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "「ポート」には 0 から 65535 までの整数を入力してください。");
    EXPECT_EQ(host.messages[0].buttons, Buttons::Ok);
    // The sheet turns to the page and asks for the field.
    EXPECT_EQ(sheet->activePage(), Sheet::kInterfacePage);
    EXPECT_EQ(sheet->focusField().page, Sheet::kInterfacePage);
    EXPECT_EQ(sheet->focusField().field, InterfacePage::kNetworkPort);
    // Every shown page is checked before any is written. The valid profile change is not saved
    // either, the in-memory port keeps 1024, and nothing is posted.
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(settings.getInt("Network", "Port", 0), 1024);
    EXPECT_TRUE(sink.posts.empty());

    // Corrected, the same OK writes every page that was shown.
    sheet->interfacePage().networkPort = "65535";
    ASSERT_TRUE(sheet->ok());
    Settings disk = onDisk();
    EXPECT_EQ(disk.getInt("Network", "Port", 0), 65535);
    EXPECT_EQ(disk.getString("Profile", "Callsign"), "JA1NEW");
    // After a successful OK the focus request is reset to page -1.
    EXPECT_EQ(sheet->focusField().page, -1);
}

// Every checked field refuses the values beside its range and takes its ends.
struct RangeCase {
    int page;
    // This pointer to member is used only for interface fields. It is null for the other pages,
    // and fieldOf then chooses by page and field.
    std::string InterfacePage::*interfaceField;   // or null for the other pages
    // This is compared with focusField().field after a refusal.
    int field;
    // tooLow and tooHigh must be refused with `message`; low and high are the accepted ends.
    const char* tooLow;
    const char* tooHigh;
    const char* low;
    const char* high;
    const char* message;
};

// Interface fields are reached through the member pointer. The category page has only txNumber
// here, and any other display field id falls through to popUpY.
std::string* fieldOf(CHntPropertySheet& sheet, const RangeCase& c)
{
    if (c.interfaceField)
        return &(sheet.interfacePage().*c.interfaceField);
    if (c.page == Sheet::kCategoryPage)
        return &sheet.categoryPage().txNumber;
    switch (c.field) {
    case DisplayPage::kStay: return &sheet.displayPage().stay;
    case DisplayPage::kPopUpX: return &sheet.displayPage().popUpX;
    default: return &sheet.displayPage().popUpY;
    }
}

TEST_F(SettingsSheet, RangesOfTheCheckedFields)
{
    using P5 = InterfacePage;
    // The X row has no range, so its "bad" values are an empty and a non-numeric text, and -10 and
    // 3000 pass. The port's huge value checks that overflow is refused. The priority row shows
    // that surrounding blanks are accepted.
    const RangeCase cases[] = {
        {Sheet::kDisplayPage, nullptr, DisplayPage::kStay, "0", "61", "1", "60",
         "「バンドマップ表示」には 1 から 60 までの整数を入力してください。"},
        {Sheet::kDisplayPage, nullptr, DisplayPage::kPopUpX, "", "1x", "-10", "3000",
         "「X」には整数を入力してください。"},
        {Sheet::kCategoryPage, nullptr, CategoryPage::kTxNumber, "-1", "256", "0", "255",
         "「TX#」には 0 から 255 までの整数を入力してください。"},
        {Sheet::kInterfacePage, &P5::networkPort, P5::kNetworkPort, "-1", "99999999999", "0",
         "65535", "「ポート」には 0 から 65535 までの整数を入力してください。"},
        {Sheet::kInterfacePage, &P5::wpm, P5::kWpm, "4", "51", "5", "50",
         "「CW速度」には 5 から 50 までの整数を入力してください。"},
        {Sheet::kInterfacePage, &P5::weightDot, P5::kWeightDot, "-0.1", "5.1", "0", "5",
         "「短点長さ」には 0 から 5 までの数値を入力してください。"},
        {Sheet::kInterfacePage, &P5::weightDash, P5::kWeightDash, "abc", "1e3", "0.0", "5.0",
         "「長点長さ」には 0 から 5 までの数値を入力してください。"},
        {Sheet::kInterfacePage, &P5::pttDelayBefore, P5::kPttDelayBefore, "-1", "101", "0", "100",
         "「ディレイ前」には 0 から 100 までの整数を入力してください。"},
        {Sheet::kInterfacePage, &P5::pttDelayAfter, P5::kPttDelayAfter, "-1", "256", "0", "255",
         "「ディレイ後」には 0 から 255 までの整数を入力してください。"},
        {Sheet::kInterfacePage, &P5::priority, P5::kPriority, "-1", "4", " 0 ", "3",
         "「CW優先度」には 0 から 3 までの整数を入力してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Cancel on the first pass meets a closed sheet and does nothing. After that, it drops the
        // previous case's pages so that each case starts from a freshly opened sheet.
        sheet->cancel();
        sheet->open();
        sheet->showPage(c.page);
        // The reference is taken after the page is shown, because showing it is when the page
        // reads its keys into this text.
        std::string& text = *fieldOf(*sheet, c);
        for (const char* bad : {c.tooLow, c.tooHigh}) {
            host.messages.clear();
            text = bad;
            EXPECT_FALSE(sheet->apply()) << bad;
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, c.message);
            EXPECT_EQ(sheet->focusField().field, c.field);
            EXPECT_EQ(sheet->focusField().page, c.page);
        }
        for (const char* good : {c.low, c.high}) {
            host.messages.clear();
            text = good;
            // Showing the page again keeps it on screen, so it stays pending and each accepted
            // value is written and checked by its own Apply.
            sheet->showPage(c.page);
            EXPECT_TRUE(sheet->apply()) << good;
            EXPECT_TRUE(host.messages.empty());
        }
    }
}

TEST_F(SettingsSheet, ADotWeightAboveFiveIsRefused)
{
    openAt(Sheet::kInterfacePage);
    sheet->interfacePage().weightDot = "5.5";
    EXPECT_FALSE(sheet->ok());
    EXPECT_EQ(host.lastMessage(), "「短点長さ」には 0 から 5 までの数値を入力してください。");
    // The refused OK wrote no CwParam key at all.
    EXPECT_FALSE(onDisk().hasKey("CwParam", "WeightDot"));
    sheet->interfacePage().weightDot = "4.5";
    ASSERT_TRUE(sheet->ok());
    // The accepted weight is stored as the text typed, "4.5".
    EXPECT_EQ(onDisk().getString("CwParam", "WeightDot"), "4.5");
}

TEST_F(SettingsSheet, TheFirstRefusedFieldInPageOrderGetsTheFocus)
{
    openAt(Sheet::kInterfacePage);
    sheet->interfacePage().priority = "9";
    sheet->interfacePage().weightDash = "9";
    // The interface page holds two bad values, and a later page in the flow holds a third.
    sheet->showPage(Sheet::kCategoryPage);
    sheet->categoryPage().txNumber = "300";
    EXPECT_FALSE(sheet->apply());
    // The category page comes before the interface page in page order, so its field wins even
    // though it was edited last.
    EXPECT_EQ(sheet->focusField().page, Sheet::kCategoryPage);
    sheet->categoryPage().txNumber = "3";
    EXPECT_FALSE(sheet->apply());
    // Within the interface page, the dash weight comes before priority, so it is focused rather
    // than priority.
    EXPECT_EQ(sheet->focusField().field, InterfacePage::kWeightDash);
    EXPECT_EQ(sheet->activePage(), Sheet::kInterfacePage);
}

TEST_F(SettingsSheet, ButtonsOfAClosedSheetDoNothing)
{
    // On a closed sheet, Apply and OK report success without writing or posting. The display page
    // was never loaded, so its key is absent.
    EXPECT_TRUE(sheet->apply());
    EXPECT_TRUE(sheet->ok());
    sheet->cancel();
    EXPECT_TRUE(sink.posts.empty());
    EXPECT_FALSE(onDisk().hasKey("BandMap", "Stay"));
}

} // namespace
} // namespace hanto::test
