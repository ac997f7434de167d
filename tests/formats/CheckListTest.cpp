// The duplicate check list: groups, layout, files and messages.
#include "document/CheckListCommand.h"
#include "formats/CheckList.h"
#include "document/CheckListDialog.h"

#include "FormatsFixture.h"

using namespace hanto;
using namespace hanto::test;

namespace {

// Builds one QSO through makeQso; only the call, the time and the band text vary, and every other
// QsoSpec field is the same for each call, so check lists built from these differ only by call,
// time and band.
CQso bandQso(const char* call, int hhmm, const char* band = "7")
{
    QsoSpec s{11, 3, hhmm, call, 599, "10H", 599, "1005H", "", 0, "", 0, band, "CW", "H", 1, 0,
              "", ""};
    // makeQso returns a pointer, and dereferencing it returns the QSO by value, so each call gives
    // an independent copy.
    return *makeQso(s);
}

// Maps a group number to one printable letter: 64 + g, so 3 gives 'C', 26 gives 'Z' and 0 gives
// '@'; anything below 0 or above 26, for example -1, prints as "-".
std::string groupChar(int g) { return g >= 0 && g <= 26 ? std::string(1, static_cast<char>(64 + g)) : "-"; }

} // namespace

// Each pair is a call and the group letter groupChar should print for it; '@' stands for group 0
// and '-' for any result outside 0 to 26, which the cases expect for an empty call, a lone slash,
// a call ending in digits or in a bracket, and bytes outside ASCII.
TEST(CheckList, LastLetterGroup)
{
    const std::pair<const char*, const char*> cases[] = {
        {"JA1ABC", "C"},       {"ja1abc", "C"},        {"JA1ABC/1", "C"},
        {"JA1ABC/QRP", "C"},   {"JA1ABC/", "C"},       {"JD1/JA1ABC", "C"},
        {"W1AW/JA1", "W"},     {"JA1B/BY1AAA", "B"},   {"JA1B/BX1AAA", "A"},
        {"KH7K/JA1ABC", "C"},  {"VP2EAA/W", "A"},      {"8J100", "-"},
        {"JA1ABC/1/2", "C"},   {"/", "-"},             {"", "-"},
        {"JA1AB@", "@"},       {"JA1AB[", "-"},        {"\x82\xa0", "-"},
        {"KH7K/AB", "B"},      {"KH7X/AB", "X"},
    };
    // The binding copies the two pointers of each pair; streaming the call names the failing case
    // in the test output.
    for (auto [call, group] : cases)
        EXPECT_EQ(groupChar(lastLetterGroup(call)), group) << call;
}

// Checks layout: stations per line, padding width, long calls, continuation indent, portable
// suffixes, and that calls without a group are reported and not counted.
TEST(CheckList, BandLayout)
{
    std::vector<CQso> qsos = {bandQso("JA1ABC", 2130), bandQso("JA2ABC", 2100),
                              bandQso("JA3ABC", 2130), bandQso("JH1XYZ/1", 2000),
                              bandQso("JA4ABC", 2200), bandQso("8J100", 2000),
                              bandQso("JA1VERYLONGC", 2300), bandQso("W1AW", 2030),
                              bandQso("JA5ABC", 2330)};
    // The list takes pointers into qsos, so qsos must stay alive and unchanged while
    // checkListForBand runs.
    std::vector<const CQso*> band;
    for (const auto& q : qsos)
        band.push_back(&q);
    std::vector<std::string> invalid;
    // Collects every call the list could not place in a group; it is shared by both runs below and
    // is not cleared between them.
    auto report = [&invalid](const CQso& q) { invalid.push_back(q.callsign); };

    // Settings are 3 stations per line, 8 characters each, portable shown; a 6-letter call is
    // padded with 2 blanks to 8, and the 12-letter call is padded to 16, the next multiple of 8,
    // yet still counts as one of the 3 stations on its line.
    BandCheckList list = checkListForBand(band, 2, {3, 8, true}, report);
    // Nine QSOs minus the one reported call gives 8.
    EXPECT_EQ(list.stations, 8);
    EXPECT_EQ(list.text, "     ---  Check List  Band: 7 MHz  ---\n\n"
                         "[C] JA2ABC  JA3ABC  JA1ABC\n"
                         "    JA4ABC  JA1VERYLONGC    JA5ABC\n\n"
                         "[W] W1AW\n\n"
                         "[Z] JH1XYZ/1\n\n"
                         " ---  Stations: 8 ---\n");
    EXPECT_EQ(invalid, std::vector<std::string>{"8J100"});

    // Same QSOs with 4 per line and portable suffixes hidden: the /1 call is printed bare but
    // stays in group Z, and the long call now starts the second line.
    list = checkListForBand(band, 2, {4, 8, false}, report);
    EXPECT_EQ(list.text, " ---  Check List  Band: 7 MHz  ---\n\n"
                         "[C] JA2ABC  JA3ABC  JA1ABC  JA4ABC\n"
                         "    JA1VERYLONGC    JA5ABC\n\n"
                         "[W] W1AW\n\n"
                         "[Z] JH1XYZ\n\n"
                         "     ---  Stations: 8 ---\n");
}

TEST(CheckList, DefaultIndentation)
{
    CQso q = bandQso("JA1ABC", 2130, "144");
    // The report callback does nothing because the single call always has a group.
    BandCheckList list = checkListForBand({&q}, 10, {8, 8, true}, [](const CQso&) {});
    EXPECT_EQ(list.text, std::string(15, ' ') + "---  Check List  Band: 144 MHz  ---\n\n[C] JA1ABC\n\n" +
                             std::string(21, ' ') + "---  Stations: 1 ---\n");
}

// One file per band holding QSOs, each named from the log file name, plus the settings chosen in
// the dialog being stored in the document.
TEST_F(FormatsTest, CheckListWritesOneFilePerBandAndNamesThem)
{
    // The output names replace the extension with the band text and "D.TXT", so this name yields
    // contest.7D.TXT and contest.144D.TXT.
    doc->setFileName(path("contest.zlo"));
    for (const auto& q : {bandQso("JA1ABC", 2130), bandQso("JA1ABC/1", 2131, "144"),
                          bandQso("JA2XYZ", 2200), bandQso("8J100", 2300, "144")})
        doc->appendQso(std::make_unique<CQso>(q));
    int seenCharacters = 0;
    // Runs when the settings dialog opens: records the width it was opened with, sets new values
    // and returns true to accept them.
    host.dialogScript.push_back([&seenCharacters](Dialog& d) {
        auto& s = dynamic_cast<CheckListSettingsDialog&>(d);
        seenCharacters = s.charactersPerStation;
        s.stationsPerLine = 2;
        s.charactersPerStation = 10;
        s.showPortable = false;
        return true;
    });
    auto files = writeCheckList(*doc);
    EXPECT_EQ(seenCharacters, 9);   // widened to the longest callsign "JA1ABC/1" + 1
    // Accepted settings are written back into doc->output.
    EXPECT_EQ(doc->output.stationsPerLine, 2);
    EXPECT_EQ(doc->output.charactersPerStation, 10);
    EXPECT_FALSE(doc->output.showPortable);
    ASSERT_EQ(files, (std::vector<std::string>{path("contest.7D.TXT"), path("contest.144D.TXT")}));
    // Files use CR LF where checkListForBand text uses LF; the 7 MHz file holds two stations in
    // two groups, each group on its own line.
    EXPECT_EQ(TempDir::read(files[0]), "       ---  Check List  Band: 7 MHz  ---\r\n\r\n"
                                       "[C] JA1ABC\r\n\r\n"
                                       "[Z] JA2XYZ\r\n\r\n"
                                       " ---  Stations: 2 ---\r\n");
    // On 144 the portable call loses its /1 because showPortable is false, and the call without a
    // group is left out, so Stations is 1.
    EXPECT_EQ(TempDir::read(files[1]), "       ---  Check List  Band: 144 MHz  ---\r\n\r\n"
                                       "[C] JA1ABC\r\n\r\n"
                                       " ---  Stations: 1 ---\r\n");
    // The first message names the call with no group; the second lists both written paths in
    // order.
    EXPECT_EQ(host.messageTexts(),
              (std::vector<std::string>{"Invalid Last Letter: 8J100  ",
                                        "重複ﾁｪｯｸﾘｽﾄ\n\n  " + files[0] + "\n  " + files[1] +
                                            "\n\nを出力しました。"}));
}

TEST_F(FormatsTest, CheckListSettingsAndNothingToWrite)
{
    // Cancel writes nothing and keeps the settings.
    doc->appendQso(std::make_unique<CQso>(bandQso("JA1ABC", 2130)));
    EXPECT_TRUE(writeCheckList(*doc).empty());
    // Only the settings dialog ran and no message was shown, so a cancel stops before anything is
    // checked or written.
    EXPECT_EQ(host.dialogsRun, std::vector<std::string>{"CheckListSettingsDialog"});
    EXPECT_TRUE(host.messages.empty());

    // A log without QSOs on a real band writes no file.
    doc = newDoc();
    CQso noBand = bandQso("JA1ABC", 2130);
    // Band -1 puts the only QSO on no band, so there is no band to list and the command reports
    // that there is no data.
    noBand.band = -1;
    doc->appendQso(std::make_unique<CQso>(noBand));
    host.dialogScript.push_back([](Dialog&) { return true; });
    EXPECT_TRUE(writeCheckList(*doc).empty());
    EXPECT_EQ(host.lastMessage(), "データがありません。");

    // Zero or negative stations per line are not accepted.
    host.dialogScript.push_back([](Dialog& d) {
        auto& s = dynamic_cast<CheckListSettingsDialog&>(d);
        s.stationsPerLine = 0;
        s.charactersPerStation = -5;
        return true;
    });
    // The call returns true because the script accepts; values below 1 are raised to 1, so 0
    // becomes 1 and -5 becomes 1.
    EXPECT_TRUE(runCheckListSettings(*doc));
    EXPECT_EQ(doc->output.stationsPerLine, 1);
    EXPECT_EQ(doc->output.charactersPerStation, 1);
}

TEST_F(FormatsTest, CheckListFileThatCannotBeWrittenStopsTheCommand)
{
    // The directory "missing" is never created, so the first output file cannot be opened.
    doc->setFileName((dir / "missing" / "contest.zlo").string());
    doc->appendQso(std::make_unique<CQso>(bandQso("JA1ABC", 2130)));
    // A second band would give a second file; the single message below shows the command stopped
    // at the first failure instead of going on.
    doc->appendQso(std::make_unique<CQso>(bandQso("JA1ABC", 2130, "14")));
    host.dialogScript.push_back([](Dialog&) { return true; });
    EXPECT_TRUE(writeCheckList(*doc).empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.lastMessage().starts_with("ファイル ")) << host.lastMessage();
}
