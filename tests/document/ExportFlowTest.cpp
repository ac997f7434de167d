// The export command: questions, the save dialog, the file and the document's name.
#include "document/AnalysisCommand.h"
#include "document/CabrilloDialog.h"
#include "document/ExportFlow.h"
#include "document/FormatMenus.h"
#include "log/LogFormatDetect.h"
#include "text/Cp932.h"

#include "FormatsFixture.h"

using namespace hanto;
using namespace hanto::test;

TEST_F(FormatsTest, EmptyLogIsNotExported)
{
    for (const FileFormat* format : exportMenuFormats()) {
        // The JARL log asks instead (its own test).
        if (format->asksJarlSummary)
            continue;
        host.messages.clear();
        EXPECT_FALSE(runExport(*doc, format->kind));
        EXPECT_EQ(host.messageTexts(), std::vector<std::string>{"データがありません。"});
    }
    EXPECT_TRUE(host.fileRequests.empty());
    EXPECT_TRUE(host.dialogsRun.empty());
}

TEST_F(FormatsTest, SaveDialogOfEachKindAndTheLogKeepsItsName)
{
    struct Case {
        int kind;
        const char* typeName;
        const char* extension;
    };
    const Case cases[] = {
        {1, "zLog for Windows ﾊﾞｲﾅﾘﾌｧｲﾙ", "ZLO"}, {2, "zLog for Windows ﾃｷｽﾄﾌｧｲﾙ", "ALL"},
        {3, "zLog for DOS ﾃｷｽﾄﾌｧｲﾙ", "TXT"},       {6, "zLogｽｰﾊﾟｰﾁｪｯｸ用ﾌｧｲﾙ", "SPC"},
        {7, "Turbo HAMLOG用 CSVﾌｧｲﾙ", "TXT"},      {8, "Turbo HAMLOG用 CSVﾌｧｲﾙ", "TXT"},
        {9, "Turbo HAMLOG用 CSVﾌｧｲﾙ", "TXT"},      {10, "ログ太郎のパパv8用 CSVﾌｧｲﾙ", "CSV"},
        {11, "ADIFﾌｧｲﾙ", "ADI"},
    };
    fillGolden(*doc);
    doc->setFileName(path("contest.zlo"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string target = path("out" + std::to_string(c.kind) + "." + c.extension);
        host.fileAnswers.push_back(target);
        doc->setModified(true);
        std::string before = doc->fileName();
        ASSERT_TRUE(runExport(*doc, c.kind));
        const FileDialogRequest& r = host.fileRequests.back();
        EXPECT_EQ(r.title, std::string(c.typeName) + "のｾｰﾌﾞ");
        EXPECT_EQ(r.filter, std::string(c.typeName) + " (*." + c.extension + ")|*." + c.extension + "||");
        EXPECT_EQ(r.defaultExtension, c.extension);
        EXPECT_EQ(r.defaultName,
                  std::filesystem::path(before).replace_extension().string() + "." + c.extension);
        EXPECT_EQ(TempDir::read(target), exportBytes(*doc, c.kind));
        EXPECT_EQ(doc->fileName(), path("contest.zlo"));
        EXPECT_TRUE(doc->isModified());   // the log itself is not saved by a copy
    }
    EXPECT_TRUE(host.messages.empty());
}

// The operator exports the submission and goes on logging: the next save
// writes the log, never the binary layout over the Cabrillo file.
TEST_F(FormatsTest, SaveAfterAnExportWritesTheLogAndLeavesTheExport)
{
    fillGolden(*doc);
    doc->setFileName(path("contest.zlo"));
    host.dialogScript.push_back([](Dialog&) { return true; });
    host.fileAnswers.push_back(path("contest.CBR"));
    ASSERT_TRUE(runExport(*doc, kExportCabrillo));
    const std::string submission = TempDir::read(path("contest.CBR"));
    ASSERT_TRUE(submission.starts_with("START-OF-LOG:"));
    host.fileAnswers.push_back(path("contest.all"));
    ASSERT_TRUE(runExport(*doc, kExportZlogWinText));

    doc->appendQso(std::make_unique<CQso>(*doc->qsos().front()));
    ASSERT_TRUE(doc->save());
    EXPECT_EQ(doc->fileName(), path("contest.zlo"));
    EXPECT_EQ(TempDir::read(path("contest.zlo")), doc->binaryLogBytes());
    EXPECT_EQ(TempDir::read(path("contest.CBR")), submission);
    EXPECT_EQ(TempDir::read(path("contest.all")), readFixture("golden.all"));
}

// An untitled log has no file of its own yet: Save As and the save-on-close
// question save it through the binary export, and that file becomes the log's.
TEST_F(FormatsTest, SavingAnUntitledLogMakesTheWrittenFileTheLog)
{
    fillGolden(*doc);
    host.fileAnswers.push_back(path("first.zlo"));
    ASSERT_TRUE(doc->saveAs());
    EXPECT_EQ(doc->fileName(), path("first.zlo"));
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(TempDir::read(path("first.zlo")), doc->binaryLogBytes());

    doc->setFileName("");
    doc->setModified(true);
    host.answers.push_back(Answer::Yes);
    host.fileAnswers.push_back(path("closing.zlo"));
    EXPECT_TRUE(doc->saveModified());   // saved: the close goes on
    EXPECT_EQ(doc->fileName(), path("closing.zlo"));
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(TempDir::read(path("closing.zlo")), doc->binaryLogBytes());

    // Save As cancelled: nothing is saved, so the close stops.
    doc->setFileName("");
    doc->setModified(true);
    host.answers.push_back(Answer::Yes);
    host.fileAnswers.push_back(std::nullopt);
    EXPECT_FALSE(doc->saveModified());
    EXPECT_TRUE(doc->isModified());
}

TEST_F(FormatsTest, CancelledOrFailingExportLeavesTheDocument)
{
    fillGolden(*doc);
    doc->setFileName(path("contest.zlo"));
    EXPECT_FALSE(runExport(*doc, kExportZlogDosText));   // save dialog cancelled
    host.fileAnswers.push_back((dir / "no" / "such" / "x.txt").string());
    EXPECT_FALSE(runExport(*doc, kExportZlogDosText));
    EXPECT_TRUE(host.lastMessage().starts_with("ファイル ")) << host.lastMessage();
    EXPECT_EQ(doc->fileName(), path("contest.zlo"));
    EXPECT_TRUE(doc->isModified());
    EXPECT_FALSE(runExport(*doc, kExportZlogRelated));   // not an export
}

// A Cabrillo or ADIF file is another program's file: a save after opening one
// writes the binary log beside it, never over it. When the .zlo name is taken
// the log stays untitled and the first save goes to the bak folder.
TEST_F(FormatsTest, SavingAnOpenedForeignFileNeverWritesOverIt)
{
    struct Case {
        int kind;
        const char* opened;
        bool zloExists;
        const char* expectedName;   // empty: untitled
    };
    const Case cases[] = {
        {kExportCabrillo, "sub.CBR", false, "sub.zlo"},
        {kExportAdif, "book.adi", false, "book.zlo"},
        {kExportCabrillo, "taken.log", true, ""},
        {kExportZlogWinText, "text.all", false, "text.all"},   // the program's own layouts stay
        {kExportZlogBinary, "bin.hnt", false, "bin.hnt"},
    };
    fillGolden(*doc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        const std::string opened = write(c.opened, exportBytes(*doc, c.kind));
        const std::string zlo = std::filesystem::path(opened).replace_extension(".zlo").string();
        if (c.zloExists)
            write(std::filesystem::path(zlo).filename().string(), "keep");
        auto back = newDoc();
        ASSERT_TRUE(back->load(opened, LoadMode::Open));
        ASSERT_EQ(back->count(), doc->count());
        EXPECT_EQ(back->fileName(), *c.expectedName ? path(c.expectedName) : std::string());
        back->setModified(true);
        ASSERT_TRUE(back->save());
        EXPECT_EQ(TempDir::read(opened), exportBytes(*doc, c.kind)) << "the opened file changed";
        if (c.zloExists)
            EXPECT_EQ(TempDir::read(zlo), "keep");
    }
}

TEST_F(FormatsTest, CabrilloDialogComesFirst)
{
    fillGolden(*doc);
    doc->cabrillo = {};
    doc->header.contestName = text::toCp932("ALLJAコンテスト");
    // Cancel: no file dialog, nothing stored.
    EXPECT_FALSE(runExport(*doc, kExportCabrillo));
    EXPECT_EQ(host.dialogsRun, std::vector<std::string>{"CabrilloDialog"});
    EXPECT_TRUE(host.fileRequests.empty());
    EXPECT_TRUE(doc->cabrillo.callsign.empty());

    CabrilloDialog seen;
    host.dialogScript.push_back([&seen](Dialog& d) {
        auto& c = dynamic_cast<CabrilloDialog&>(d);
        seen = c;
        c.contest = "CQ-WW-CW";
        c.category = CabrilloDialog::kCategories[31];
        c.name = "山田 " + std::string(300, 'x');
        c.address = "東京都";
        return true;
    });
    std::string target = path("x.cbr");
    host.fileAnswers.push_back(target);
    ASSERT_TRUE(runExport(*doc, kExportCabrillo));
    // Cabrillo is ASCII: the Japanese contest name is no CONTEST, and the
    // built-in rules name none.
    EXPECT_EQ(seen.contest, "");
    EXPECT_EQ(seen.callsign, "JA1ZLO");
    EXPECT_EQ(seen.claimedScore, std::to_string(doc->totalScore()));
    EXPECT_EQ(seen.category, "");
    EXPECT_EQ(seen.name, "");
    EXPECT_EQ(host.fileRequests.back().title, "Cabrilloﾌｫｰﾏｯﾄﾌｧｲﾙのｾｰﾌﾞ");
    EXPECT_EQ(doc->cabrillo.contest, "CQ-WW-CW");
    EXPECT_EQ(doc->cabrillo.category, "CHECKLOG");
    EXPECT_EQ(text::fromCp932(doc->cabrillo.name), "山田 " + std::string(253, 'x'));
    std::string file = TempDir::read(target);
    EXPECT_NE(file.find("CALLSIGN: JA1ZLO\r\nCATEGORY: CHECKLOG\r\n"), std::string::npos);
    EXPECT_NE(file.find(text::toCp932("ADDRESS: 東京都\r\n")), std::string::npos);
    EXPECT_NE(file.find("CLAIMED-SCORE: " + std::to_string(doc->totalScore()) + "\r\nCREATED-BY: Hanto " HANTO_VERSION "\r\n"),
              std::string::npos)
        << file;
}

// The contest's definition names its Cabrillo contest; the score the operator
// claims is the log's total to start with, and what was typed comes back.
TEST_F(FormatsTest, CabrilloContestFromTheDefinitionAndTheClaimedScore)
{
    std::filesystem::create_directories(dir / "dat");
    const auto cfg = dir.write("dat/allja.cfg", "#ALL JA\nnr $V$P\ncabrillo JARL-ALLJA\n");
    settings.setString("Category", "CfgFile", cfg.string());
    doc->reloadContestRules();
    fillGolden(*doc);
    doc->cabrillo = {};
    CabrilloDialog seen;
    auto answer = [&seen](const char* score) {
        return [&seen, score](Dialog& d) {
            auto& c = dynamic_cast<CabrilloDialog&>(d);
            seen = c;
            c.claimedScore = score;
            c.name = "Taro";
            return true;
        };
    };
    host.dialogScript.push_back(answer("1234"));
    host.fileAnswers.push_back(path("a.cbr"));
    ASSERT_TRUE(runExport(*doc, kExportCabrillo));
    EXPECT_EQ(seen.contest, "JARL-ALLJA");
    EXPECT_EQ(seen.claimedScore, std::to_string(doc->totalScore()));
    const std::string file = TempDir::read(path("a.cbr"));
    EXPECT_NE(file.find("CONTEST: JARL-ALLJA\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("CLAIMED-SCORE: 1234\r\n"), std::string::npos) << file;
    // The next time the dialog keeps the values given for this log.
    host.dialogScript.push_back(answer(""));
    host.fileAnswers.push_back(path("b.cbr"));
    ASSERT_TRUE(runExport(*doc, kExportCabrillo));
    EXPECT_EQ(seen.contest, "JARL-ALLJA");
    EXPECT_EQ(seen.name, "Taro");
    EXPECT_EQ(seen.claimedScore, std::to_string(doc->totalScore()));
    EXPECT_EQ(TempDir::read(path("b.cbr")).find("CLAIMED-SCORE"), std::string::npos);
    // An ASCII contest name of the log (a Cabrillo file opened) stands.
    doc->cabrillo = {};
    doc->header.contestName = "JIDX-CW";
    EXPECT_EQ(defaultCabrilloContest(*doc), "JIDX-CW");
}

TEST(ExportKinds, TableAndExtensions)
{
    ASSERT_EQ(exportMenuFormats().size(), 11u);
    EXPECT_STREQ(exportMenuFormats()[0]->menuText, "zLog for Windowsﾊﾞｲﾅﾘファイル(&Z)");
    EXPECT_STREQ(formatOfKind(10)->menuText, "ログ太郎のパパv8用 CSVﾌｧｲﾙ (&P)");
    EXPECT_STREQ(formatOfKind(11)->menuText, "ADIFﾌｧｲﾙ(&D)");
    EXPECT_STREQ(formatOfKind(12)->menuText, "JARL電子ログ(&J)");
    EXPECT_EQ(formatOfKind(4), nullptr);
    const std::pair<const char*, int> names[] = {{"a.zlo", 1}, {"a.ALL", 2}, {"a.txt", 3},
                                                 {"a.Cbr", 5}, {"a.spc", 6}, {"a.csv", 10},
                                                 {"a.adi", 11}, {"a.ADIF", 11}};
    for (auto [name, kind] : names) {
        ASSERT_NE(exportFormatForExtension(name), nullptr) << name;
        EXPECT_EQ(exportFormatForExtension(name)->kind, kind) << name;
    }
    EXPECT_FALSE(exportFormatForExtension("a.doc"));
    EXPECT_FALSE(exportFormatForExtension("noextension"));
    EXPECT_FALSE(exportFormatForExtension("a.adx"));
    EXPECT_STREQ(kListOutputMenu[0].text, "Cabrilloフォーマットファイル(&C)");
    EXPECT_EQ(kOutputSettingsMenu[3].run, nullptr);
}

TEST_F(FormatsTest, AnalysisFlow)
{
    // Cancel stops at once.
    EXPECT_FALSE(analyseLog(*doc));
    EXPECT_TRUE(host.messages.empty());
    // Empty log.
    host.dialogScript.push_back([](Dialog&) { return true; });
    EXPECT_FALSE(analyseLog(*doc));
    EXPECT_EQ(host.lastMessage(), "解析すべきデータがありません。");

    fillGolden(*doc);
    std::swap(doc->qsoListForReorder()[0], doc->qsoListForReorder()[5]);
    doc->setModified(false);
    // No output file chosen; the options alone do not count.
    host.dialogScript.push_back([](Dialog& d) {
        auto& a = dynamic_cast<AnalysisDialog&>(d);
        a.choices = {false, false, false, false, false, false, false, false, true, true, true, true};
        a.multiplierFile = "/x/aja.dat";
        return true;
    });
    EXPECT_FALSE(analyseLog(*doc));
    EXPECT_EQ(host.lastMessage(), "出力ファイルが選択されていません。");
    EXPECT_EQ(doc->output.analysisMultiplierFile, "/x/aja.dat");

    // The sort question: Cancel leaves the order, OK sorts by time.
    std::array<bool, 12> seen{};
    auto choose = [&seen](Dialog& d) {
        auto& a = dynamic_cast<AnalysisDialog&>(d);
        seen = a.choices;
        a.choices[6] = true;
        return true;
    };
    host.dialogScript.push_back(choose);
    host.answers.push_back(Answer::Cancel);
    EXPECT_FALSE(analyseLog(*doc));
    EXPECT_EQ(host.lastMessage(), "前処理のためデータをソートします。\nよろしいですか?");
    EXPECT_EQ(doc->qso(0).callsign, "JA1ZZZ/QRP");
    EXPECT_FALSE(doc->isModified());
    host.dialogScript.push_back(choose);
    EXPECT_TRUE(analyseLog(*doc));
    EXPECT_EQ(seen[6], true);   // the stored choices open the dialog next time
    for (std::size_t i = 1; i < doc->count(); ++i)
        EXPECT_LE(doc->qso(i - 1).time, doc->qso(i).time);
    // The sorted log is in its file.
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(TempDir::read(doc->fileName()), doc->binaryLogBytes());
}

TEST_F(FormatsTest, AnalysisDefaultsComeFromTheDocument)
{
    std::array<bool, 12> seen{};
    host.dialogScript.push_back([&seen](Dialog& d) {
        seen = dynamic_cast<AnalysisDialog&>(d).choices;
        return false;
    });
    EXPECT_FALSE(runAnalysisSettings(*doc));
    EXPECT_EQ(seen, (std::array<bool, 12>{true, false, false, false, true, false, false, false,
                                          false, true, true, true}));
}
