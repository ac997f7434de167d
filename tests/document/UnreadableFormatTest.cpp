// A file the program only writes (the CSV layouts for other loggers) is
// recognised when it is opened, refused with a message that names what can be
// opened, and the log on screen stays exactly as it was.
#include "document/ExportFlow.h"
#include "document/MergeCommand.h"

#include "FormatsFixture.h"

using namespace hanto;
using namespace hanto::test;

namespace {

constexpr const char* kLoseData = "既存データは失われます。続けますか?";

std::string refusal(const std::string& path)
{
    return "ファイル " + path +
           " は書き出し専用の形式 (Turbo HAMLOG用 CSVﾌｧｲﾙ、ログ太郎のパパv8用 CSVﾌｧｲﾙ) "
           "なので、ログとして読み込めません。\n"
           "読み込めるのは zLog for Windows ﾊﾞｲﾅﾘﾌｧｲﾙ、zLog for Windows ﾃｷｽﾄﾌｧｲﾙ、"
           "zLog for DOS ﾃｷｽﾄﾌｧｲﾙ、Cabrilloﾌｫｰﾏｯﾄﾌｧｲﾙ、ADIFﾌｧｲﾙ です。";
}

} // namespace

class UnreadableFormatTest : public FormatsTest {
protected:
    std::string before;

    void SetUp() override
    {
        fillGolden(*doc);
        doc->header.stationCallsign = "JA1ZLO";
        doc->setFileName(path("contest.zlo"));
        doc->setModified(true);
        before = doc->binaryLogBytes();
    }
    // Every CSV layout the program exports, as real files in the folder.
    std::vector<std::string> csvFiles()
    {
        std::vector<std::string> files;
        for (int kind : {kExportHamlogOld, kExportHamlog445, kExportHamlog500, kExportLogTaro8}) {
            const FileFormat& format = *formatOfKind(kind);
            files.push_back(write("export" + std::to_string(kind) + "." + format.extension(),
                                  exportBytes(*doc, format)));
        }
        files.push_back(write("x.csv", "a,b,c,d,e,f,g,h,i,j,k\r\n1,2,3,4,5,6,7,8,9,10,11\r\n"));
        return files;
    }
    void expectLogUntouched()
    {
        EXPECT_EQ(doc->binaryLogBytes(), before);
        EXPECT_EQ(doc->count(), 6u);
        EXPECT_EQ(doc->fileName(), path("contest.zlo"));
        // Nothing unsaved is lost: still marked, or (a merge sorts first) in the file.
        EXPECT_TRUE(doc->isModified() || TempDir::read(path("contest.zlo")) == before);
    }
};

TEST_F(UnreadableFormatTest, OpeningACsvFileIsRefusedAndTheLogStays)
{
    for (const std::string& file : csvFiles()) {
        SCOPED_TRACE(file);
        host.messages.clear();
        EXPECT_FALSE(doc->load(file, LoadMode::Open));
        EXPECT_EQ(host.messageTexts(), (std::vector<std::string>{kLoseData, refusal(file)}));
        expectLogUntouched();
    }
}

TEST_F(UnreadableFormatTest, OpenDialogReportsNothingOpened)
{
    std::string file = csvFiles().back();
    host.fileAnswers.push_back(file);
    EXPECT_EQ(doc->openLog(), std::nullopt);
    EXPECT_EQ(host.lastMessage(), refusal(file));
    expectLogUntouched();
}

TEST_F(UnreadableFormatTest, AppendAndMergeOfACsvFileAddNothing)
{
    for (const std::string& file : csvFiles()) {
        SCOPED_TRACE(file);
        host.messages.clear();
        host.fileAnswers.push_back(file);
        doc->appendLog();
        EXPECT_EQ(host.messageTexts(), std::vector<std::string>{refusal(file)});
        expectLogUntouched();

        host.messages.clear();
        host.fileAnswers.push_back(file);
        before = doc->binaryLogBytes();   // the merge sorts the log first
        EXPECT_EQ(mergeLog(*doc), 0);
        ASSERT_EQ(host.messages.size(), 3u);
        EXPECT_EQ(host.messages[1].text, refusal(file));
        EXPECT_EQ(host.messages[2].text, "0個のQSOデータをマージしました。");
        EXPECT_EQ(doc->count(), 6u);
    }
}
