/*
 * Exercises the analysis command on a two-QSO document whose log is out of time order, with the
 * host's dialog script and answers standing in for the operator. analyseLog runs through the
 * dialog choices that choose() queues, while writeAllAnalysisFiles writes every file into a given
 * folder without asking anything. The tests check which files appear beside the log, the message
 * the host shows, that the log is sorted only on the dialog path, and that a chosen multiplier
 * file and the dat folder's continent table feed the output.
 */
#include "document/AnalysisCommand.h"
#include "document/CHantoDoc.h"
#include "io/FileIo.h"
#include "text/Cp932.h"

#include "DocFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hanto {
namespace {

namespace fs = std::filesystem;

class AnalysisCommandTest : public ::testing::Test, protected test::DocFixture {
protected:
    void SetUp() override
    {
        // The continent table goes into dir/dat so the ZCN output can place K1ABC in a continent.
        fs::create_directories(dir / "dat");
        fs::copy_file(fs::path(HANTO_SOURCE_DIR) / "dat" / "continent.dat",
                      dir / "dat" / "continent.dat");
        doc.setFileName((dir / "CONTEST.ZLO").string());
        // The second QSO is 600 s earlier than the first, so the log is out of time order and
        // analyseLog has a sort to ask about; the two times also give the ten-minute period in the
        // ZAF title.
        addQso("JA1ABC", 1131053400);
        addQso("K1ABC", 1131053400 - 600);
        // Only K1ABC, at index 1, gets multiplier 10, which the custom multiplier file later names
        // TOKYO.
        doc.changeQso(1, [](CQso& q) { q.multi1 = "10"; });
        doc.header.contestName = text::toCp932("ALL JAコンテスト");
        doc.header.stationCallsign = "JA1XYZ";
    }

    // The dialog answers with these output files and the document's options.
    void choose(std::initializer_list<std::size_t> files)
    {
        // The script accepts the dialog by returning true, after clearing every file choice and
        // setting only the listed ones; entries past kAnalysisFileCount hold the options and keep
        // the document's values.
        host.dialogScript.push_back([files](Dialog& d) {
            auto& a = dynamic_cast<AnalysisDialog&>(d);
            for (std::size_t i = 0; i < kAnalysisFileCount; ++i)
                a.choices[i] = false;
            for (std::size_t i : files)
                a.choices[i] = true;
            return true;
        });
    }
};

TEST_F(AnalysisCommandTest, WritesTheChosenFilesBesideTheLogAndSaysSo)
{
    choose({0, 4});   // ZAF and ZAQ
    EXPECT_TRUE(analyseLog(doc));
    // Every file not chosen must be absent, so only the chosen ones are written.
    for (AnalysisFile f : kAnalysisFiles) {
        const bool wanted = f == AnalysisFile::Zaf || f == AnalysisFile::Zaq;
        const fs::path file = dir / ("CONTEST." + std::string(analysisExtension(f)));
        EXPECT_EQ(fs::exists(file), wanted) << file;
    }
    // The message lists each written path on its own indented line, in dialog order.
    EXPECT_EQ(host.lastMessage(), "交信データの解析\n\n  " + (dir / "CONTEST.ZAF").string() + "\n  " +
                                      (dir / "CONTEST.ZAQ").string() + "\n\nを出力しました。");
    // The file is the log's analysis: its title names the contest and the callsign.
    const auto zaf = io::readWholeFile(dir / "CONTEST.ZAF");
    ASSERT_TRUE(zaf);
    EXPECT_EQ(text::fromCp932(zaf->substr(0, zaf->find("\r\n"))),
              "ALL JAコンテスト  JA1XYZ  2005/11/03 21:20 - 2005/11/03 21:30 JST");
    // The log was put into time order first.
    EXPECT_EQ(doc.qso(0).callsign, "K1ABC");
}

TEST_F(AnalysisCommandTest, SaysWhichFileCouldNotBeWritten)
{
    // The log's folder does not exist, so writing ZCN (choice 6) fails; analyseLog still returns
    // true, puts the failed path at the start of its message, and makes no folder for it.
    doc.setFileName((dir / "gone" / "CONTEST.ZLO").string());
    choose({6});
    EXPECT_TRUE(analyseLog(doc));
    const std::string expected = "ファイル " + (dir / "gone" / "CONTEST.ZCN").string() +
                                 " を保存できませんでした。\n";
    EXPECT_EQ(host.lastMessage().substr(0, expected.size()), expected);
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

TEST_F(AnalysisCommandTest, NothingIsWrittenWhenTheSortIsRefused)
{
    choose({0});
    // Cancel answers the question about sorting the out-of-order log; analyseLog then returns
    // false before any file is written.
    host.answers.push_back(Answer::Cancel);
    EXPECT_FALSE(analyseLog(doc));
    EXPECT_FALSE(fs::exists(dir / "CONTEST.ZAF"));
}

TEST_F(AnalysisCommandTest, AllEightIntoAFolderWithoutReorderingTheLog)
{
    fs::create_directories(dir / "out");
    // Unlike analyseLog, this path shows no dialog and no message and leaves the QSOs in the order
    // they were added.
    const auto result = writeAllAnalysisFiles(doc, dir / "out");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.written.size(), kAnalysisFileCount);
    for (AnalysisFile f : kAnalysisFiles)
        EXPECT_TRUE(fs::exists(dir / "out" / ("CONTEST." + std::string(analysisExtension(f)))));
    EXPECT_EQ(doc.qso(0).callsign, "JA1ABC");
    EXPECT_TRUE(host.messages.empty());
    // The continent table of the program's dat folder was used: K1ABC is in North America.
    const auto zcn = io::readWholeFile(dir / "out" / "CONTEST.ZCN");
    ASSERT_TRUE(zcn);
    // A continent row starts its own line, so searching for CR LF followed by NA finds North
    // America's row.
    EXPECT_NE(zcn->find("\r\nNA "), std::string::npos) << *zcn;
}

TEST_F(AnalysisCommandTest, TheChosenMultiplierFileNamesTheMultipliers)
{
    // A two-entry multiplier file; the ZAD must name TOKYO and give a count out of the file's two
    // entries, 1 / 2.
    const auto datFile = dir.write("mine.dat", "10 TOKYO\r\n11 KANAGAWA\r\n");
    doc.output.analysisMultiplierFile = datFile.string();
    fs::create_directories(dir / "out");
    ASSERT_TRUE(writeAllAnalysisFiles(doc, dir / "out").ok());
    const auto zad = io::readWholeFile(dir / "out" / "CONTEST.ZAD");
    ASSERT_TRUE(zad);
    EXPECT_NE(zad->find("TOKYO"), std::string::npos) << *zad;
    EXPECT_NE(zad->find("  1 / 2"), std::string::npos) << *zad;
}

TEST(AnalysisChoices, FilesInDialogOrderAndOptionsFromTheLastFour)
{
    // The first eight entries pick files in kAnalysisFiles order (0 ZAF, 2 ZAG, 7 ZOP); entries 8
    // to 11 map in turn to doubleTotal, includeEmptyHours, cumulative and cwWithin, here true,
    // false, true, false.
    const std::array<bool, 12> choices{true, false, true, false, false, false,
                                       false, true, true, false, true, false};
    EXPECT_EQ(chosenAnalysisFiles(choices),
              (std::vector<AnalysisFile>{AnalysisFile::Zaf, AnalysisFile::Zag, AnalysisFile::Zop}));
    const auto o = AnalysisOptions::fromChoices(choices);
    EXPECT_TRUE(o.doubleTotal);
    EXPECT_FALSE(o.includeEmptyHours);
    EXPECT_TRUE(o.cumulative);
    EXPECT_FALSE(o.cwWithin);
}

} // namespace
} // namespace hanto
