// The category page: the contests offered from the definition files of the data
// folder, what choosing one sets, and the keys written on OK.
#include "SheetFixture.h"

#include "text/Cp932.h"

#include <algorithm>

namespace hanto::test {
namespace {

using Sheet = CHntPropertySheet;
using Posts = std::vector<RecordingSink::Post>;

// The constructor writes the definition files before any test opens the sheet, so the page finds
// them when openAt builds its list of contests.
class CategoryPageTest : public SheetTest {
protected:
    explicit CategoryPageTest(std::string_view ini = {}) : SheetTest(ini)
    {
        // Written in CP932 with CRLF line ends, and with a ';' line before the '#' name line, so
        // the name is found even when it is not on the first line.
        dir.write("dat/allja.cfg", text::toCp932("; comment\r\n#ALLJAコンテスト\r\nnr $V$P\r\ndat aja\r\n"));
        // The space after '#' is kept: the offered list expects " Blank Name Test".
        dir.write("dat/blank.cfg", "# Blank Name Test\nnr 599\n");
        // An upper-case key is still read. The text after ';' is dropped, so the send template
        // becomes "100", and "3x" gives a cut of 3.
        dir.write("dat/caps.cfg", "#Caps\nSENDNR 100;serial\ncut 3x\nnrg 59\n");
        // Only the second "nr" line counts, and the bare "dat" line gives a multiplier file named
        // ".dat".
        dir.write("dat/tab.cfg", "#Tab\nnr\t123\nnr 001\ndat\n");
        dir.write("dat/later.cfg", "#Later\nnr 1\ndat first\nNR 2\nDat second\n");
        // With no '#' line this file is not offered, and neither are the .txt file nor any file
        // without a name.
        dir.write("dat/noname.cfg", "nr 5\n");
        dir.write("dat/other.txt", "#Not a definition\n");
        // An upper-case ".CFG" extension is still offered, as "Upper".
        dir.write("dat/UPPER.CFG", "#Upper\n");
    }
    CategoryPage& page() { return sheet->categoryPage(); }
    // The page's index of a contest name (CP932).
    int indexOf(const std::string& name)
    {
        const auto& list = page().contests();
        auto it = std::find_if(list.begin(), list.end(), [&](const ContestChoice& c) { return c.name == name; });
        // -1 when the name is not offered. chooseContest ignores -1, so a wrong name in a test
        // leaves the page as it was.
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
    // Builds the full path in the data folder, since the page stores the multiplier file as a full
    // path.
    std::string datFile(const char* stem) const { return (dir / "dat" / stem).string(); }
};

TEST_F(CategoryPageTest, OpeningReadsTheKeysWithTheirDefaults)
{
    openAt(Sheet::kCategoryPage);
    EXPECT_EQ(page().txNumber, "1");
    EXPECT_EQ(page().sendTemplate, "$V$P");
    EXPECT_EQ(page().operatorText, "");
    EXPECT_EQ(page().contestName, text::toCp932("ALLJAコンテスト"));
    EXPECT_EQ(page().modeText, "");
    EXPECT_EQ(page().bandText, "");
    EXPECT_EQ(page().datFile, datFile("aja.dat"));
}

TEST_F(CategoryPageTest, OffersTheNamedDefinitionFilesOnly)
{
    openAt(Sheet::kCategoryPage);
    std::vector<std::string> names;
    for (const auto& c : page().contests())
        names.push_back(c.name);
    // Both lists are sorted because the tests assert which contests are offered, not the order
    // they come in.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {" Blank Name Test", text::toCp932("ALLJAコンテスト"),
                                               "Caps", "Later", "Tab", "Upper"};
    auto sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
}

TEST_F(CategoryPageTest, ChoosingAContestSetsItsNameNumberAndMultiplierFile)
{
    openAt(Sheet::kCategoryPage);
    page().chooseContest(indexOf("Caps"));
    EXPECT_EQ(page().contestName, "Caps");
    EXPECT_EQ(page().sendTemplate, "100");
    EXPECT_EQ(page().datFile, datFile("aja.dat"));   // no "dat" line: kept
    EXPECT_EQ(page().cut, 3);
    EXPECT_EQ(page().nrg, "59");

    page().chooseContest(indexOf(text::toCp932("ALLJAコンテスト")));
    EXPECT_EQ(page().sendTemplate, "$V$P");
    EXPECT_EQ(page().datFile, datFile("aja.dat"));

    // Later lines override earlier ones, keys in any case.
    page().chooseContest(indexOf("Later"));
    EXPECT_EQ(page().sendTemplate, "2");
    EXPECT_EQ(page().datFile, datFile("second.dat"));

    // A TAB makes one word of the line: ignored. "dat" alone names ".dat".
    page().chooseContest(indexOf("Tab"));
    EXPECT_EQ(page().sendTemplate, "001");
    EXPECT_EQ(page().datFile, datFile(".dat"));

    // An index below zero or past the end of the list is ignored, so the name stays that of the
    // last valid choice.
    page().chooseContest(-1);
    page().chooseContest(99);
    EXPECT_EQ(page().contestName, "Tab");
}

TEST_F(CategoryPageTest, AChosenFileThatCannotBeReadChangesOnlyTheName)
{
    openAt(Sheet::kCategoryPage);
    page().chooseContest(indexOf("Caps"));
    const int later = indexOf("Later");
    // The list was read when the page opened, so the saved index still names "Later" after its
    // file is removed.
    std::filesystem::remove(dir / "dat/later.cfg");
    page().chooseContest(later);
    EXPECT_EQ(page().contestName, "Later");
    // The send template and the multiplier file keep the values from Caps. Only the name changes.
    EXPECT_EQ(page().sendTemplate, "100");
    EXPECT_EQ(page().datFile, datFile("aja.dat"));
}

TEST_F(CategoryPageTest, OkWritesTheSevenKeysAndTellsGroupSix)
{
    openAt(Sheet::kCategoryPage);
    page().chooseContest(indexOf("Later"));
    page().txNumber = "12";
    // The choice is converted to CP932 before it is stored, and it is read back from disk as the
    // same bytes.
    page().operatorText = text::toCp932(CategoryPage::kOperatorChoices[2]);
    page().modeText = text::toCp932("電信");
    page().bandText = text::toCp932("自作バンド");   // typed, stored as it stands
    ASSERT_TRUE(sheet->ok());
    Settings disk = onDisk();
    EXPECT_EQ(disk.getInt("Profile", "Tx", -1), 12);
    EXPECT_EQ(disk.getString("Category", "Send"), "2");
    EXPECT_EQ(disk.getString("Category", "Test"), "Later");
    EXPECT_EQ(disk.getString("Category", "DatFile"), datFile("second.dat"));
    EXPECT_EQ(disk.getString("Category", "Op"), text::toCp932("マルチ2波"));
    EXPECT_EQ(disk.getString("Category", "Mode"), text::toCp932("電信"));
    EXPECT_EQ(disk.getString("Category", "Band"), text::toCp932("自作バンド"));
    // The order of the notices: the display, then the category, then the sheet closing.
    EXPECT_EQ(sink.posts, (Posts{"Display", "Category", "closed"}));
}

TEST_F(CategoryPageTest, ATypedContestNameIsKeptWithTheValuesBefore)
{
    openAt(Sheet::kCategoryPage);
    page().contestName = text::toCp932("手入力コンテスト");
    page().txNumber = "256";
    // 256 is outside 0 to 255, so OK fails. It shows the message, focuses the TX# field and writes
    // none of the keys.
    EXPECT_FALSE(sheet->ok());
    EXPECT_EQ(host.lastMessage(), "「TX#」には 0 から 255 までの整数を入力してください。");
    EXPECT_EQ(sheet->focusField().field, CategoryPage::kTxNumber);
    EXPECT_FALSE(onDisk().hasKey("Category", "Test"));
    page().txNumber = "0";
    ASSERT_TRUE(sheet->ok());
    EXPECT_EQ(onDisk().getString("Category", "Test"), text::toCp932("手入力コンテスト"));
    // A typed name loads no definition file, so the send template keeps its value from before,
    // "$V$P".
    EXPECT_EQ(onDisk().getString("Category", "Send"), "$V$P");
}

TEST(CategoryChoices, TheFixedChoicesOfTheCombos)
{
    EXPECT_STREQ(CategoryPage::kBandChoices[0], "マルチ");
    EXPECT_STREQ(CategoryPage::kBandChoices[9], "430MHz");
    EXPECT_STREQ(CategoryPage::kOperatorChoices[0], "シングル");
    EXPECT_STREQ(CategoryPage::kModeChoices[4], "その他");
}

class StoredCategory : public CategoryPageTest {
protected:
    // Op, Mode and Band hold text that is not among the fixed choices, and it is still written
    // back unchanged.
    StoredCategory()
        : CategoryPageTest("[Profile]\nTx=7\n[Category]\nTest=Stored\nSend=$Q\nOp=X\nMode=Y\nBand=Z\n"
                       "DatFile=/elsewhere/acag.dat\n")
    {
    }
};

TEST_F(StoredCategory, OkWithoutChoosingKeepsTheStoredValues)
{
    openAt(Sheet::kCategoryPage);
    EXPECT_EQ(page().datFile, "/elsewhere/acag.dat");
    ASSERT_TRUE(sheet->ok());
    Settings disk = onDisk();
    EXPECT_EQ(disk.getInt("Profile", "Tx", -1), 7);
    EXPECT_EQ(disk.getString("Category", "Test"), "Stored");
    EXPECT_EQ(disk.getString("Category", "Send"), "$Q");
    EXPECT_EQ(disk.getString("Category", "Op"), "X");
    EXPECT_EQ(disk.getString("Category", "Mode"), "Y");
    EXPECT_EQ(disk.getString("Category", "Band"), "Z");
    EXPECT_EQ(disk.getString("Category", "DatFile"), "/elsewhere/acag.dat");
}

TEST_F(CategoryPageTest, TheChosenDefinitionFileIsRecordedForTheNextStart)
{
    openAt(Sheet::kCategoryPage);
    // With no CfgFile key stored and no contest chosen, the recorded file is empty.
    EXPECT_EQ(page().cfgFile, "");
    page().chooseContest(indexOf("Caps"));
    EXPECT_EQ(page().cfgFile, (dir / "dat/caps.cfg").string());
    // A file that cannot be read is not recorded: the last good choice stays.
    const int later = indexOf("Later");
    std::filesystem::remove(dir / "dat/later.cfg");
    page().chooseContest(later);
    EXPECT_EQ(page().cfgFile, (dir / "dat/caps.cfg").string());
    ASSERT_TRUE(sheet->ok());
    EXPECT_EQ(onDisk().getString("Category", "CfgFile"), (dir / "dat/caps.cfg").string());
}

class RecordedContest : public CategoryPageTest {
protected:
    // The recorded path names a file that does not exist here. It is kept as it stands all the
    // same.
    RecordedContest() : CategoryPageTest("[Category]\nCfgFile=/elsewhere/acag.cfg\n") {}
};

TEST_F(RecordedContest, OkWithoutChoosingKeepsTheRecordedFile)
{
    openAt(Sheet::kCategoryPage);
    EXPECT_EQ(page().cfgFile, "/elsewhere/acag.cfg");
    ASSERT_TRUE(sheet->ok());
    EXPECT_EQ(onDisk().getString("Category", "CfgFile"), "/elsewhere/acag.cfg");
}

} // namespace
} // namespace hanto::test
