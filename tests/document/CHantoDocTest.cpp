/*
 * Exercises CHantoDoc against a temporary folder, a fake host that scripts dialogs, answers and
 * file choices, a settings file in that folder, and a sink that records the events the document
 * sends to the frame. The tests cover record insertion and deletion with their tallies and events,
 * and the number-to-multiplier tools. They also cover the edit dialog's retry loop, and saving
 * with backups, naming and failure handling. Loading is covered in Open, Append and Merge modes,
 * along with header round trips and the profile values written back to settings when the document
 * is destroyed.
 */
#include "platform/Events.h"
#include "platform/Settings.h"
#include "log/BinaryLog.h"
#include "document/CHantoDoc.h"
#include "formats/FormatRegistry.h"
#include "document/DocumentDialogs.h"
#include "text/Cp932.h"

#include "FakeHost.h"
#include "RecordingSink.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace hanto;
using hanto::test::FakeHost;
using hanto::test::RecordingSink;
using hanto::test::TempDir;

namespace {

// Every QSO built here shares the same date, hour 21, RSTs and exchange numbers. Two calls with
// the same callsign, band, mode and minute therefore give equal records, which the merge test
// relies on.
std::unique_ptr<CQso> makeQso(const std::string& call, int band, int mode, int minute, int points = 1,
                              int newMulti = 0)
{
    auto q = std::make_unique<CQso>();
    q->setDateTime(2005, 11, 3, 21, minute, 0);
    q->callsign = call;
    q->sentRst = 599;
    q->receivedRst = 599;
    q->sentNumber = "10H";
    q->receivedNumber = "1005H";
    q->band = band;
    q->mode = mode;
    q->power = 3;
    q->points = points;
    q->newMulti1 = newMulti;
    return q;
}

// doc is the last member, so it is destroyed first, while the sink, settings, host and folder it
// was given still exist. ProfileDefaultsAndWriteBack resets it early to make it write its
// settings.
class DocTest : public ::testing::Test {
protected:
    TempDir dir;
    FakeHost host;
    Settings settings{dir / "Hanto.ini"};
    RecordingSink frame;
    std::unique_ptr<CHantoDoc> doc;

    void SetUp() override
    {
        doc = std::make_unique<CHantoDoc>(host, settings, AppPaths(dir.path()));
        doc->setEventSink(&frame);
    }

    // Builds callsigns from the index (A, B, C...) on band code 2, with the mode alternating 0 and
    // 1 and the minute equal to the index.
    void fill(int n)
    {
        for (int i = 0; i < n; ++i)
            doc->appendQso(makeQso("JA1A" + std::string(1, static_cast<char>('A' + i)), 2, i % 2, i));
    }

    std::string path(const char* name) { return (dir / name).string(); }
};

} // namespace

TEST_F(DocTest, RecordOperationsKeepTalliesAndTellTheFrame)
{
    fill(3);
    // Three QSOs on band code 2 give qsos[2] = 3. Modes 0, 1, 0 put two QSOs in the cw sum slot,
    // so mode 0 is the one counted there.
    EXPECT_EQ(doc->tally.stats.qsos[2], 3);
    EXPECT_EQ(doc->tally.stats.cw[kSumSlot], 2);
    EXPECT_TRUE(doc->isModified());

    // Index -1 inserts before the first row, and index 1 inserts before the current second row,
    // which gives the order checked below.
    doc->insertQso(-1, makeQso("HEAD", 4, 1, 50));
    doc->insertQso(1, makeQso("MID", 4, 1, 51));
    std::vector<std::string> calls;
    for (const auto& q : doc->qsos())
        calls.push_back(q->callsign);
    EXPECT_EQ(calls, (std::vector<std::string>{"HEAD", "JA1AA", "MID", "JA1AB", "JA1AC"}));
    EXPECT_EQ(doc->tally.stats.qsos[kSumSlot], 5);

    const std::string victim = doc->qso(2).toLine();
    // A delete sends exactly one QsoDeleted event carrying the record's line as it was before
    // removal, with Origin::Log unless another origin is passed.
    doc->deleteQso(2);
    ASSERT_EQ(frame.sent.size(), 1u);
    const auto deleted = frame.sentOf<QsoDeleted>();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].record, victim);
    EXPECT_EQ(deleted[0].origin, Origin::Log);
    // A delete another station made says so.
    doc->deleteQso(0, Origin::Network);
    ASSERT_EQ(frame.sentOf<QsoDeleted>().size(), 2u);
    EXPECT_EQ(frame.sentOf<QsoDeleted>()[1].origin, Origin::Network);
    doc->appendQso(makeQso("HEAD", 4, 1, 50));
    EXPECT_EQ(doc->count(), 4u);
    EXPECT_EQ(doc->tally.stats.qsos[4], 1);
    doc->deleteQso(99);   // out of range: nothing happens
    EXPECT_EQ(doc->count(), 4u);
}

TEST_F(DocTest, CopyNumberToMulti)
{
    struct Case { const char* number; int cut; bool digits; const char* multi; };
    // Each case lists the received number, the characters cut from the end, the digits-only flag
    // and the expected multiplier. The cut is applied first, and digits-only then keeps the
    // leading digits: 12A34 with no cut gives 12. A cut equal to or longer than the number leaves
    // an empty multiplier, while 10057 cut by 4 leaves 1.
    const Case cases[] = {
        // Cutting one character from 1005H leaves the city code 1005, digits only or not.
        {"1005H", 1, true, "1005"}, {"1005H", 0, true, "1005"}, {"10057", 10, false, ""},
        {"10057H", 2, false, "1005"}, {"10057", 5, false, ""}, {"10057", 4, false, "1"},
        {"1005H", 1, false, "1005"}, {"12A34", 0, true, "12"}, {"", 2, true, ""},
    };
    for (const auto& c : cases) {
        // clearLog between cases means each case works on one fresh row.
        doc->clearLog();
        doc->appendQso(makeQso("JA1AA", 2, 0, 1));
        doc->qso(0).receivedNumber = c.number;
        doc->copyNumberToMulti(c.cut, c.digits);
        EXPECT_EQ(doc->qso(0).multi1, c.multi) << c.number << " cut " << c.cut;
    }
}

TEST_F(DocTest, ToolsDialogs)
{
    fill(2);
    // The dialog is filled from row 0. The accepted number is then written to the other row too,
    // as row 1 shows.
    host.dialogScript.push_back([](Dialog& d) {
        auto& s = dynamic_cast<SentNumberDialog&>(d);
        EXPECT_EQ(s.sentNumber, "10H");   // filled from the first QSO
        s.sentNumber = "20M";
        return true;
    });
    doc->bulkChangeSentNumber();
    EXPECT_EQ(doc->qso(1).sentNumber, "20M");

    // The dialog opens with a cut of 1 and digits-only off, and accepting those values turns row
    // 0's 1005H into 1005.
    host.dialogScript.push_back([](Dialog& d) {
        auto& n = dynamic_cast<NumberToMultiDialog&>(d);
        EXPECT_EQ(n.cutTail, 1);
        EXPECT_FALSE(n.digitsOnly);
        return true;
    });
    doc->numberToMultiCommand();
    EXPECT_EQ(doc->qso(0).multi1, "1005");
}

TEST_F(DocTest, EditQsoRetriesInvalidCodesAndSendsBeforeAndAfter)
{
    fill(1);
    const std::string original = doc->qso(0).toLine();
    // Two scripted dialogs run in turn. The first is accepted with an invalid band, so editQso
    // shows the error and reopens the dialog with the typed fields kept. The second supplies a
    // valid band, and then every field is applied.
    host.dialogScript.push_back([](Dialog& d) {
        auto& e = dynamic_cast<QsoEditDialog&>(d);
        EXPECT_EQ(e.callsign, "JA1AA");
        EXPECT_EQ(e.band, "7");
        e.callsign = "JA1ZZ";
        e.band = "7M";
        e.memo = "東京";
        return true;
    });
    host.dialogScript.push_back([](Dialog& d) {
        auto& e = dynamic_cast<QsoEditDialog&>(d);
        EXPECT_EQ(e.band, "7M");   // shown again as typed
        e.band = "14";
        return true;
    });
    EXPECT_TRUE(doc->editQso(0));
    EXPECT_EQ(host.messageTexts(), (std::vector<std::string>{"ﾊﾞﾝﾄﾞ 7M は不正です。"}));
    EXPECT_EQ(doc->qso(0).callsign, "JA1ZZ");
    EXPECT_EQ(doc->qso(0).band, 4);
    EXPECT_EQ(doc->qso(0).memo, text::toCp932("東京"));
    // The tallies move the row from band code 2 to band code 4.
    EXPECT_EQ(doc->tally.stats.qsos[2], 0);
    EXPECT_EQ(doc->tally.stats.qsos[4], 1);
    // Exactly two events go out in this order: QsoLocked with the line before the dialog, then
    // LogEdited with the before and after lines.
    ASSERT_EQ(frame.sent.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<QsoLocked>(frame.sent[0]));
    EXPECT_EQ(std::get<QsoLocked>(frame.sent[0]).record, original);
    ASSERT_TRUE(std::holds_alternative<LogEdited>(frame.sent[1]));
    EXPECT_EQ(std::get<LogEdited>(frame.sent[1]).before, original);
    EXPECT_EQ(std::get<LogEdited>(frame.sent[1]).after, doc->qso(0).toLine());
    EXPECT_NE(original, doc->qso(0).toLine());

    frame.sent.clear();
    EXPECT_FALSE(doc->editQso(0));   // the script is empty: cancel
    // A cancel still sends the pair of events, and the tally keeps its single QSO.
    ASSERT_EQ(frame.sent.size(), 2u);
    // Cancelled: the record as it stands, twice.
    ASSERT_TRUE(std::holds_alternative<LogEdited>(frame.sent[1]));
    EXPECT_EQ(std::get<LogEdited>(frame.sent[1]).before, doc->qso(0).toLine());
    EXPECT_EQ(std::get<LogEdited>(frame.sent[1]).after, doc->qso(0).toLine());
    EXPECT_EQ(doc->tally.stats.qsos[kSumSlot], 1);

    // A memo containing [LOCK] makes editQso return false before any dialog opens or any event is
    // sent.
    doc->qso(0).memo = "x[LOCK]";
    frame.sent.clear();
    std::size_t dialogs = host.dialogsRun.size();
    EXPECT_FALSE(doc->editQso(0));
    EXPECT_EQ(host.dialogsRun.size(), dialogs);
    EXPECT_TRUE(frame.sent.empty());
}

TEST_F(DocTest, SaveUntitledWritesLogAndBackupIntoBak)
{
    fill(3);
    ASSERT_TRUE(doc->save());
    // An untitled save takes its name from the host clock in local time as month, day, hour,
    // minute and second. The test rebuilds that stamp the same way and expects the log and an
    // identical .bak in the bak folder.
    std::time_t now = static_cast<std::time_t>(host.wallClock);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%m%d%H%M%S", &tm);
    auto zlo = dir / "bak" / (std::string(stamp) + ".zlo");
    auto bak = dir / "bak" / (std::string(stamp) + ".bak");
    EXPECT_EQ(doc->fileName(), zlo.string());
    EXPECT_FALSE(doc->isModified());
    // Three QSOs give four records, so the binary file holds one record beyond the QSOs.
    EXPECT_EQ(TempDir::read(zlo).size(), 4 * kRecordSize);
    EXPECT_EQ(TempDir::read(bak), TempDir::read(zlo));
}

TEST_F(DocTest, SaveNamedLogKeepsHeaderAndRoundTrips)
{
    fill(4);
    // The header fields and a CP932 operator name are set before saving so the reload below can
    // show they survive the binary round trip.
    doc->header.version = 2.0;
    doc->header.utc = true;
    doc->header.coefficient = 5;
    doc->qso(1).operatorName = text::toCp932("山田");
    doc->setFileName(path("contest.zlo"));
    ASSERT_TRUE(doc->save());
    EXPECT_TRUE(std::filesystem::exists(dir / "contest.bak"));

    CHantoDoc other(host, settings, AppPaths(dir.path()));
    ASSERT_TRUE(other.load(path("contest.zlo"), LoadMode::Open));
    EXPECT_FALSE(other.isModified());
    EXPECT_EQ(other.fileName(), path("contest.zlo"));
    ASSERT_EQ(other.count(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(other.qso(i), doc->qso(i)) << i;
    EXPECT_EQ(other.header.version, 2.0);
    EXPECT_TRUE(other.header.utc);
    EXPECT_EQ(other.header.coefficient, 5);
    EXPECT_EQ(other.header.stationCallsign, "N0CALL");
    EXPECT_EQ(other.tally.stats.qsos[kSumSlot], 4);
}

TEST_F(DocTest, EveryHeaderWrittenHereOpensWithoutAQuestion)
{
    // A UTC log used to be written with the zone bytes 83/84 disagreeing: a
    // ".hnt" was refused as unknown and a ".zlo" warned on every open.
    struct Case {
        const char* name;
        bool utc;
        const char* callsign;
    };
    // The cases cover UTC and JST, both extensions, and headers with and without a station
    // callsign. For each one, a fresh document must open the saved file without showing any
    // message.
    const Case cases[] = {{"utc.hnt", true, "JA1ZZZ"}, {"utc.zlo", true, "JA1ZZZ"},
                          {"jst.hnt", false, "JA1ZZZ"}, {"nocall-utc.hnt", true, ""},
                          {"nocall-jst.zlo", false, ""}};
    fill(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->header.utc = c.utc;
        doc->header.stationCallsign = c.callsign;
        doc->setFileName(path(c.name));
        ASSERT_TRUE(doc->save());
        // Cleared per case so the emptiness check sees only this load's messages.
        host.messages.clear();
        CHantoDoc other(host, settings, AppPaths(dir.path()));
        ASSERT_TRUE(other.load(path(c.name), LoadMode::Open));
        EXPECT_TRUE(host.messages.empty()) << host.lastMessage();
        EXPECT_EQ(other.count(), 2u);
        EXPECT_EQ(other.header.utc, c.utc);
        EXPECT_EQ(other.header.stationCallsign, c.callsign);
    }
}

TEST_F(DocTest, SaveOfTextNameWritesBinaryBackup)
{
    fill(2);
    doc->setFileName(path("contest.all"));
    ASSERT_TRUE(doc->save());
    std::string backup = TempDir::read(dir / "contest.bak");
    // A text-format name still gets a binary backup: three records for two QSOs.
    EXPECT_EQ(backup.size(), 3 * kRecordSize);
    EXPECT_TRUE(std::filesystem::exists(dir / "contest.all"));
    // ALL and txt select the two text layouts, while .hnt and a name with no extension both select
    // the binary layout.
    EXPECT_EQ(logLayoutForName("x.ALL").kind, kExportZlogWinText);
    EXPECT_EQ(logLayoutForName("x.txt").kind, kExportZlogDosText);
    EXPECT_EQ(logLayoutForName("x.hnt").kind, kExportZlogBinary);
    EXPECT_EQ(logLayoutForName("noext").kind, kExportZlogBinary);
}

TEST_F(DocTest, EmptyLogIsNotSaved)
{
    // With no QSOs, both save and saveAs refuse, each showing the same message once.
    EXPECT_FALSE(doc->save());
    EXPECT_FALSE(doc->saveAs());
    EXPECT_EQ(host.messageTexts(),
              (std::vector<std::string>{"データがありません。", "データがありません。"}));
}

TEST_F(DocTest, FailingSaveKeepsOldFilesAndTellsTheOperator)
{
    fill(2);
    doc->setFileName(path("contest.zlo"));
    ASSERT_TRUE(doc->save());
    std::string oldLog = TempDir::read(dir / "contest.zlo");
    std::string oldBackup = TempDir::read(dir / "contest.bak");
    // Forty more QSOs push the new file past the 2048-byte limit set below, so the write must fail
    // partway.
    fill(40);

    // A full disk: no file may grow beyond 2 KiB while we save.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 2048;
    setrlimit(RLIMIT_FSIZE, &small);
    bool saved = doc->save();
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(doc->isModified());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.lastMessage().starts_with("ファイル ")) << host.lastMessage();
    // The failed save leaves the old log and the old backup byte-identical. The loop checks that
    // no file whose name begins with a dot is left in the folder.
    EXPECT_EQ(TempDir::read(dir / "contest.zlo"), oldLog);
    EXPECT_EQ(TempDir::read(dir / "contest.bak"), oldBackup);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

TEST_F(DocTest, TargetThatCannotBeReplacedKeepsTheModifiedFlag)
{
    fill(1);
    // A directory under the log's name cannot be replaced by a file, so the save fails with one
    // message and leaves both the directory and the modified flag as they were.
    std::filesystem::create_directory(dir / "busy.zlo");
    doc->setFileName(path("busy.zlo"));
    EXPECT_FALSE(doc->save());
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "busy.zlo"));
}

TEST_F(DocTest, SaveAsChoosesWriterByName)
{
    fill(2);
    doc->setFileName(path("contest.zlo"));
    // The fake host answers the save dialog with copy.hnt. The request must offer the current name
    // without its extension, ZLO as the default extension, and the four-entry filter string.
    host.fileAnswers.push_back(path("copy.hnt"));
    ASSERT_TRUE(doc->saveAs());
    ASSERT_EQ(host.fileRequests.size(), 1u);
    EXPECT_EQ(host.fileRequests[0].title, "ファイルを名前を付けて保存");
    EXPECT_EQ(host.fileRequests[0].defaultExtension, "ZLO");
    EXPECT_EQ(host.fileRequests[0].defaultName, path("contest"));
    EXPECT_EQ(host.fileRequests[0].filter,
              "すべてのﾌｧｲﾙ (*.*)|*.*|zLog for Windows ﾊﾞｲﾅﾘﾌｧｲﾙ (*.ZLO)|*.ZLO|"
              "zLog for Windows ﾃｷｽﾄﾌｧｲﾙ (*.ALL)|*.ALL|zLog for DOS ﾃｷｽﾄﾌｧｲﾙ (*.TXT)|*.TXT||");
    EXPECT_EQ(doc->fileName(), path("copy.hnt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "copy.bak"));   // no backup on Save As
    // The .hnt name selects the binary layout: two QSOs plus one more record.
    EXPECT_EQ(TempDir::read(dir / "copy.hnt").size(), 3 * kRecordSize);
}

TEST_F(DocTest, OpenAsksBeforeDroppingQsosAndHonoursTheAnswer)
{
    fill(2);
    doc->setFileName(path("a.zlo"));
    ASSERT_TRUE(doc->save());
    fill(1);
    host.messages.clear();
    // No to the data-loss question keeps the three current QSOs, and Yes replaces them with the
    // file's two and recounts the tallies.
    host.answers = {Answer::No};
    EXPECT_FALSE(doc->load(path("a.zlo"), LoadMode::Open));
    EXPECT_EQ(host.messages[0].text, "既存データは失われます。続けますか?");
    EXPECT_EQ(host.messages[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(doc->count(), 3u);
    host.answers = {Answer::Yes};
    EXPECT_TRUE(doc->load(path("a.zlo"), LoadMode::Open));
    EXPECT_EQ(doc->count(), 2u);
    EXPECT_EQ(doc->tally.stats.qsos[kSumSlot], 2);
}

TEST_F(DocTest, BadFilesNeverChangeAnAppendedLog)
{
    fill(2);
    std::filesystem::create_directory(dir / "folder.zlo");
    // Bad inputs: a file that is too short, unrecognised bytes, a missing file (empty bytes mean
    // nothing is written) and a directory. The modified flag is cleared before each load so the
    // check sees only that load.
    const std::pair<std::string, std::string> bad[] = {
        {"short.zlo", "ab"},
        {"random.bin", std::string("\x07\x01\xFE\x00\x12\x99 random", 14)},
        {"missing.zlo", ""},
        {"folder.zlo", ""},
    };
    for (const auto& [name, bytes] : bad) {
        if (!bytes.empty())
            dir.write(name, bytes);
        doc->setModified(false);
        EXPECT_FALSE(doc->load(path(name.c_str()), LoadMode::Append)) << name;
        EXPECT_EQ(doc->count(), 2u) << name;
        EXPECT_FALSE(doc->isModified()) << name;
    }
}

TEST_F(DocTest, TornAndHostileBinaryFilesLoadSafely)
{
    fill(2);
    doc->setFileName(path("a.zlo"));
    ASSERT_TRUE(doc->save());
    std::string bytes = TempDir::read(dir / "a.zlo");
    // A torn last record is dropped (with a message); a whole hostile
    // record is read, its lengths of 255 clamped.
    std::string torn = bytes + std::string(kRecordSize, '\xFF') + std::string(100, '\xFF');
    dir.write("torn.zlo", torn);
    CHantoDoc other(host, settings, AppPaths(dir.path()));
    ASSERT_TRUE(other.load(path("torn.zlo"), LoadMode::Open));
    ASSERT_EQ(other.count(), 3u);
    EXPECT_EQ(other.qso(2).callsign.size(), 12u);
    EXPECT_EQ(other.tally.stats.qsos[kSumSlot], 2);   // band 255 counts nowhere
    EXPECT_NE(host.lastMessage().find("100 バイト"), std::string::npos) << host.lastMessage();
}

TEST_F(DocTest, MergeSkipsQsosAlreadyThereIncludingOnesAddedByTheSameMerge)
{
    fill(3);
    doc->setFileName(path("a.zlo"));
    ASSERT_TRUE(doc->save());
    // The file to merge holds one known QSO twice, a new one twice and another new one.
    CHantoDoc src(host, settings, AppPaths(dir.path()));
    // The merge source holds row 0 twice, a new call twice, a copy of row 1 that differs only in
    // received RST, and another new call. Only the two new calls are added, once each.
    src.appendQso(std::make_unique<CQso>(doc->qso(0)));
    src.appendQso(std::make_unique<CQso>(doc->qso(0)));
    src.appendQso(makeQso("JR1NEW", 4, 0, 40));
    src.appendQso(makeQso("JR1NEW", 4, 0, 40));
    auto differentRst = makeQso("JA1AB", 2, 1, 1);
    differentRst->receivedRst = 55;   // RSTs are not part of the same-QSO rule
    src.appendQso(std::move(differentRst));
    src.appendQso(makeQso("JR1OTHER", 4, 0, 41));
    src.setFileName(path("b.zlo"));
    ASSERT_TRUE(src.save());

    doc->setModified(false);
    // 3 existing rows plus 2 new rows give 5, with the new rows appended in file order.
    ASSERT_TRUE(doc->load(path("b.zlo"), LoadMode::Merge));
    EXPECT_EQ(doc->count(), 5u);
    // Merged QSOs are in the log file before the merge returns.
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(TempDir::read(dir / "a.zlo"), doc->binaryLogBytes());
    EXPECT_EQ(doc->qso(3).callsign, "JR1NEW");
    EXPECT_EQ(doc->qso(4).callsign, "JR1OTHER");
    // Merging the log into itself adds nothing.
    ASSERT_TRUE(doc->save());
    // Every row of the saved file is already present, so the count and the sum tally both stay at
    // 5.
    ASSERT_TRUE(doc->load(doc->fileName(), LoadMode::Merge));
    EXPECT_EQ(doc->count(), 5u);
    EXPECT_EQ(doc->tally.stats.qsos[kSumSlot], 5);
}

TEST_F(DocTest, ServerHeaderLeavesOwnValues)
{
    // A header-only file with its own station callsign and UTC flag loads no QSOs. The document
    // keeps its own station callsign and time zone instead of the file's.
    LogHeader h;
    h.stationCallsign = "JA1SRV";
    h.contestName = "ZServer";
    h.utc = true;
    Record r = encodeHeader(h);
    dir.write("srv.zlo", std::string(reinterpret_cast<const char*>(r.data()), r.size()));
    ASSERT_TRUE(doc->load(path("srv.zlo"), LoadMode::Open));
    EXPECT_EQ(doc->header.stationCallsign, "N0CALL");
    EXPECT_FALSE(doc->header.utc);
    EXPECT_EQ(doc->count(), 0u);
}

TEST_F(DocTest, EmptyStationCallsignLogReopensUnderAnyName)
{
    fill(2);
    // With the station callsign cleared, the saved file reopens without any message.
    doc->header.stationCallsign.clear();
    doc->setFileName(path("own.hnt"));
    ASSERT_TRUE(doc->save());
    CHantoDoc other(host, settings, AppPaths(dir.path()));
    ASSERT_TRUE(other.load(path("own.hnt"), LoadMode::Open));
    EXPECT_EQ(other.count(), 2u);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DocTest, NewAndCloseAskFirst)
{
    fill(2);
    // Cancel on the data-loss question stops newLog with both rows kept.
    host.answers = {Answer::Cancel};
    doc->newLog();
    EXPECT_EQ(doc->count(), 2u);
    EXPECT_EQ(host.messages.back().text, "既存データは失われます。続けますか?");

    // Close asks about unsaved changes instead of dropping them.
    doc->setFileName(path("c.zlo"));
    host.answers = {Answer::Cancel};
    doc->closeLog();
    EXPECT_EQ(doc->count(), 2u);
    EXPECT_EQ(host.lastMessage(), path("c.zlo") + " への変更を保存しますか?");
    // After No to the save question, closeLog empties the log, drops the name, and stores an empty
    // last-log path instead of leaving the key absent.
    host.answers = {Answer::No};
    doc->closeLog();
    EXPECT_EQ(doc->count(), 0u);
    EXPECT_TRUE(doc->isUntitled());
    EXPECT_EQ(settings.getString("Document", "Log", "x"), "");
}

// Closing a changed log that has a name: Yes saves it to that very file, under
// the name it has on disk (no Save As, no second file with another case), and
// the close goes on.
TEST_F(DocTest, SaveOnCloseYesSavesToTheOpenFileAndTheCloseGoesOn)
{
    fill(1);
    doc->setFileName(path("allja2026.zlo"));
    host.answers = {Answer::Yes};
    EXPECT_TRUE(doc->saveModified());
    EXPECT_TRUE(host.fileRequests.empty());
    EXPECT_EQ(doc->fileName(), path("allja2026.zlo"));
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(TempDir::read(path("allja2026.zlo")), doc->binaryLogBytes());
    EXPECT_FALSE(std::filesystem::exists(path("allja2026.ZLO")));
}

TEST_F(DocTest, ProfileDefaultsAndWriteBack)
{
    // With no settings written yet, the profile and header take the built-in contest name, the
    // data file lives under dat, band code 2 is enabled and band code 0 is not.
    EXPECT_EQ(doc->profile.contestName, text::toCp932("ALLJAコンテスト"));
    EXPECT_EQ(doc->header.contestName, text::toCp932("ALLJAコンテスト"));
    EXPECT_EQ(doc->profile.datFile, (dir / "dat" / "aja.dat").string());
    EXPECT_TRUE(doc->tally.bandEnabled[2]);    // 7 MHz
    EXPECT_FALSE(doc->tally.bandEnabled[0]);   // 1.9 MHz
    doc->setFileName(path("last.zlo"));
    doc->profile.callsign = "JA1ZLO";
    // Destroying the document writes the file name, the profile callsign and the category lines
    // back to the settings file, which a fresh Settings then reads. Each band line holds twelve
    // flags.
    doc.reset();
    Settings reread(dir / "Hanto.ini");
    EXPECT_EQ(reread.getString("Document", "Log"), path("last.zlo"));
    EXPECT_EQ(reread.getString("Profile", "Callsign"), "JA1ZLO");
    EXPECT_EQ(reread.getString("Category", "Test"), text::toCp932("ALLJAコンテスト"));
    EXPECT_EQ(reread.getString("Category", "7"), "1,0,1,1,1,1,0,1,1,1,1,0");
    EXPECT_EQ(reread.getString("Category", "sum"), "0,0,1,1,1,1,0,1,1,1,1,0");
}
