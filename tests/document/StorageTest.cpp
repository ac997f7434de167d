// Every change to the log is in its file before the command that made it
// returns: one appended record for a new QSO, the record rewritten in place
// for an edit, the file written anew for what moves records; the backup holds
// the file as it was before the change; a record torn by a crash is dropped
// when the log is opened.
#include "console/InsertQsoCommand.h"
#include "document/BulkChangeCommand.h"
#include "document/CHantoDoc.h"
#include "document/ContestData.h"
#include "document/DocumentDialogs.h"
#include "document/DuplicateDeletion.h"
#include "document/LogViewCommands.h"
#include "document/MergeCommand.h"
#include "document/SortCommands.h"
#include "log/BinaryLog.h"
#include "log/SortOrders.h"
#include "platform/Settings.h"
#include "text/Cp932.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace hanto::test {
namespace {

// Builds a fully filled QSO on one fixed date and hour. Callers vary the callsign so records can
// be told apart after a sort or merge, and the minute so their times differ. Only the band can be
// overridden.
std::unique_ptr<CQso> makeQso(const std::string& call, int minute, int band = 2)
{
    auto q = std::make_unique<CQso>();
    q->setDateTime(2005, 11, 3, 21, minute, 0);
    q->callsign = call;
    q->sentRst = 599;
    q->receivedRst = 599;
    q->sentNumber = "10H";
    q->receivedNumber = "ZZH";
    q->band = band;
    q->mode = 0;
    q->power = 3;
    q->points = 1;
    q->txNumber = 2;
    return q;
}

// Returns the file's inode number. A rewrite in place keeps it, while a file written anew and put
// in the old one's place gets a different one. The result of stat is not checked.
ino_t inodeOf(const std::filesystem::path& p)
{
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
}

// Each test starts from six QSOs committed to team.zlo in a fresh temporary folder, with the
// settings file and the backup in the same folder.
class StorageTest : public ::testing::Test {
protected:
    TempDir dir;
    FakeHost host;
    // The settings file lives in the temporary folder, so the last-log entry read back by a later
    // test comes from here.
    Settings settings{dir / "Hanto.ini"};
    std::unique_ptr<CHantoDoc> doc;
    std::filesystem::path log = dir / "team.zlo";
    // The backup lands next to the log under the log's stem, holding the file as it was before the
    // latest change.
    std::filesystem::path bak = dir / "team.bak";

    void SetUp() override
    {
        // AppPaths points at the temporary folder, so an untitled log's bak folder is created
        // inside it too.
        doc = std::make_unique<CHantoDoc>(host, settings, AppPaths(dir.path()));
        // 'A' + i gives callsigns JA1AA through JA1AF at minutes 0 to 5.
        for (int i = 0; i < 6; ++i)
            doc->appendQso(makeQso("JA1A" + std::string(1, static_cast<char>('A' + i)), i));
        doc->setFileName(log.string());
        // Naming and then committing writes the whole file once. ASSERT stops the test here, so no
        // test runs against a log that was never written.
        ASSERT_TRUE(doc->commit());
    }

    // The file holds the log exactly, and nothing waits to be written.
    void expectOnDisk(const std::string& what)
    {
        // binaryLogBytes is the document's own serialisation of the log, so equality means the
        // commit wrote every byte, header included.
        EXPECT_EQ(TempDir::read(log), doc->binaryLogBytes()) << what;
        EXPECT_FALSE(doc->isModified()) << what;
    }
};

TEST_F(StorageTest, NewQsoIsOneAppendedRecordAndAnEditOneRecordInPlace)
{
    // Taken before any change, so the check after the edit covers the three appends as well.
    const ino_t inode = inodeOf(log);
    for (int i = 0; i < 3; ++i) {
        // The size is read before each append. It must grow by exactly one record, which shows the
        // QSO was appended rather than the file rewritten.
        const std::size_t size = TempDir::read(log).size();
        doc->appendQso(makeQso("JH1NEW" + std::to_string(i), 20 + i));
        ASSERT_TRUE(doc->commit());
        EXPECT_EQ(TempDir::read(log).size(), size + kRecordSize);
        expectOnDisk("new QSO");
    }
    doc->changeQso(2, [](CQso& q) { q.memo = "edited"; });
    ASSERT_TRUE(doc->commit());
    expectOnDisk("edit");
    // Neither wrote a new file.
    EXPECT_EQ(inodeOf(log), inode);
    // A delete moves the records behind it, so here only the contents are checked, not the inode.
    doc->deleteQso(0);
    ASSERT_TRUE(doc->commit());
    expectOnDisk("delete");
}

TEST_F(StorageTest, EveryCommandIsOnDiskWithTheStateBeforeItInTheBackup)
{
    // other.zlo holds one new QSO and a copy of the log's first QSO, so an append or merge of it
    // meets both a new record and one already in the log.
    dir.write("other.zlo", [&] {
        CHantoDoc other(host, settings, AppPaths(dir.path()));
        other.appendQso(makeQso("JA9NEW", 50));
        other.appendQso(std::make_unique<CQso>(doc->qso(0)));
        return other.binaryLogBytes();
    }());
    struct Command {
        const char* what;
        std::function<void()> run;
    };
    // The commands run in order against the same document, each starting from the state the one
    // before it left on disk.
    const Command commands[] = {
        {"edit that changes the callsign",
         [&] {
             // Each pushed function fills in the next dialog the host shows and returns true to
             // accept it. The loop checks afterwards that the script was used up.
             host.dialogScript.push_back([](Dialog& d) {
                 static_cast<QsoEditDialog&>(d).callsign = "JA1XYZ";
                 return true;
             });
             // The returned count is the number of QSOs edited. Row 1 is JA1AB at this point.
             ASSERT_EQ(editSelectedQsos(*doc, {1}), 1);
             EXPECT_EQ(doc->qso(1).callsign, "JA1XYZ");
         }},
        {"delete",
         [&] {
             // The Ok answer confirms the delete prompt. Two rows go, so the log changes length.
             host.answers = {Answer::Ok};
             ASSERT_EQ(deleteSelectedQsos(*doc, {0, 2}), 2);
         }},
        {"bulk change",
         [&] {
             host.dialogScript.push_back([](Dialog& d) {
                 auto& b = static_cast<BulkChangeDialog&>(d);
                 b.memo = {true, "bulk"};
                 return true;
             });
             ASSERT_EQ(bulkChangeSelected(*doc, {0, 1}), 2);
         }},
        {"insert in the middle",
         [&] {
             InsertDefaults defaults;
             // A Yes answer is queued for the question the insert asks before its dialog.
             host.answers = {Answer::Yes};
             host.dialogScript.push_back([](Dialog& d) {
                 auto& e = static_cast<QsoEditDialog&>(d);
                 e.callsign = "JA1INS";
                 e.band = "7";
                 e.mode = "CW";
                 e.power = "H";
                 e.year = 2005;
                 e.month = 11;
                 e.day = 3;
                 e.hour = 22;
                 return true;
             });
             // The returned count is the number of QSOs inserted at row 1. The dialog's texts give
             // band, mode and power.
             ASSERT_EQ(insertQsoDialog(*doc, 1, defaults, nullptr), 1);
         }},
        {"sort", [&] { ASSERT_TRUE(sortLog(*doc, kSortCallsign)); }},
        {"append a file", [&] { ASSERT_TRUE(doc->load((dir / "other.zlo").string(), LoadMode::Append)); }},
        {"merge a file",
         [&] {
             host.fileAnswers.push_back((dir / "other.zlo").string());
             EXPECT_GE(mergeLog(*doc), 0);
         }},
        {"duplicate deletion",
         [&] {
             // A copy of row 0 is appended and committed first, so the duplicate search has at
             // least one record to find. Its removal can leave the file as it was before the
             // command, which is why the loop skips the "file changed" check for it.
             doc->appendQso(std::make_unique<CQso>(doc->qso(0)));
             ASSERT_TRUE(doc->commit());
             std::vector<bool> selected;
             // selected gets one flag per row. The flagged indices become the rows handed to the
             // ordinary delete.
             ASSERT_GE(selectDuplicateRecords(*doc, selected), 1u);
             std::vector<int> rows;
             for (std::size_t i = 0; i < selected.size(); ++i)
                 if (selected[i])
                     rows.push_back(static_cast<int>(i));
             ASSERT_FALSE(rows.empty());
             EXPECT_EQ(deleteSelectedQsos(*doc, rows), static_cast<int>(rows.size()));
         }},
        {"contest data",
         [&] {
             host.dialogScript.push_back([](Dialog& d) {
                 static_cast<ContestDataDialog&>(d).callsign = "JA1HQ";
                 return true;
             });
             // Only the header changes here, so the disk check shows header edits are written too.
             ASSERT_TRUE(editContestData(*doc));
             EXPECT_EQ(doc->header.stationCallsign, "JA1HQ");
         }},
        {"sent number for all", [&] {
             host.dialogScript.push_back([](Dialog& d) {
                 static_cast<SentNumberDialog&>(d).sentNumber = "11M";
                 return true;
             });
             // Nothing is returned to check. The loop's disk comparison and the emptied dialog
             // script show the change ran.
             doc->bulkChangeSentNumber();
         }},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        // The file as it stood before the command. It is compared afterwards with both the new
        // file and the backup.
        const std::string before = TempDir::read(log);
        // Cleared so an answer left over from an earlier command cannot answer a question this one
        // asks.
        host.answers.clear();
        c.run();
        EXPECT_TRUE(host.dialogScript.empty());
        expectOnDisk(c.what);
        if (std::string_view(c.what) != "duplicate deletion")   // deletes the duplicate it made
            EXPECT_NE(TempDir::read(log), before);
        // The state before the command can be had back from the backup
        // (the duplicate deletion is two changes: a sort, then the delete).
        if (std::string_view(c.what) != "duplicate deletion" && std::string_view(c.what) != "merge a file")
            EXPECT_EQ(TempDir::read(bak), before);
        // And the file reads back as the log.
        CHantoDoc reread(host, settings, AppPaths(dir.path()));
        // A second document opening the file shows the bytes decode back to the same records, not
        // just that they match the serialisation.
        ASSERT_TRUE(reread.load(log.string(), LoadMode::Open));
        ASSERT_EQ(reread.count(), doc->count());
        for (std::size_t i = 0; i < doc->count(); ++i)
            EXPECT_EQ(reread.qso(i), doc->qso(i)) << i;
    }
}

TEST_F(StorageTest, TornLastRecordIsDroppedWithAMessageAndNothingBeforeIsLost)
{
    // The committed file with six records. Each tail stands for a torn write: 100 bytes, a whole
    // record's worth of zeros, and that plus three bytes. The all-zero record is also expected to
    // be dropped.
    const std::string whole = TempDir::read(log);
    for (const std::string& tail : {std::string(100, '\x41'), std::string(kRecordSize, '\0'),
                                    std::string(kRecordSize, '\0') + std::string(3, 'x')}) {
        // The file is overwritten so that it ends in the torn tail.
        dir.write("team.zlo", whole + tail);
        // Cleared so the count of one message covers only this load.
        host.messages.clear();
        CHantoDoc reread(host, settings, AppPaths(dir.path()));
        ASSERT_TRUE(reread.load(log.string(), LoadMode::Open));
        ASSERT_EQ(reread.count(), doc->count());
        for (std::size_t i = 0; i < doc->count(); ++i)
            EXPECT_EQ(reread.qso(i), doc->qso(i)) << i;
        ASSERT_EQ(host.messages.size(), 1u);
        // The message names the dropped byte count, for example "100 バイト" for the first tail.
        EXPECT_NE(host.lastMessage().find(std::to_string(tail.size()) + " バイト"), std::string::npos)
            << host.lastMessage();
        // The torn bytes are gone from the file, and the next QSO takes their place.
        EXPECT_EQ(TempDir::read(log), whole);
        // Appending after the load shows the file was cut back to whole, so the new record starts
        // where the torn bytes began.
        reread.appendQso(makeQso("JA1NXT", 40));
        ASSERT_TRUE(reread.commit());
        EXPECT_EQ(TempDir::read(log), reread.binaryLogBytes());
        // Restores the original file so the next tail starts from the same six records.
        dir.write("team.zlo", whole);
    }
}

TEST_F(StorageTest, DeletingTheLastQsoLeavesTheHeaderAlone)
{
    // The Ok answer confirms deleting every row.
    host.answers = {Answer::Ok};
    ASSERT_EQ(deleteSelectedQsos(*doc, {0, 1, 2, 3, 4, 5}), 6);
    expectOnDisk("all deleted");
    // What remains is exactly one record's size, the header block, with no records after it.
    EXPECT_EQ(TempDir::read(log).size(), kRecordSize);
}

TEST_F(StorageTest, AnUntitledLogIsNamedInTheBakFolderAtItsFirstChange)
{
    CHantoDoc fresh(host, settings, AppPaths(dir.path()));
    // Committing an untouched untitled log succeeds without naming it.
    EXPECT_TRUE(fresh.commit());   // nothing to write
    EXPECT_TRUE(fresh.isUntitled());
    fresh.appendQso(makeQso("JA1ONE", 1));
    ASSERT_TRUE(fresh.commit());
    EXPECT_FALSE(fresh.isUntitled());
    // The first change names the log inside the bak folder under the application folder.
    EXPECT_EQ(std::filesystem::path(fresh.fileName()).parent_path(), dir / "bak");
    EXPECT_EQ(TempDir::read(fresh.fileName()), fresh.binaryLogBytes());
}

TEST_F(StorageTest, TextLayoutLogIsWrittenWholeWithABinaryBackupOfTheStateBefore)
{
    const auto all = dir / "team.all";
    // The .all name selects the text layout, which this test expects to be written whole on every
    // commit.
    doc->setFileName(all.string());
    doc->appendQso(makeQso("JA1TXT", 30));
    ASSERT_TRUE(doc->commit());
    // The binary form of the state before the edit, which the backup must hold even though the log
    // itself is text.
    const std::string before = doc->binaryLogBytes();
    doc->changeQso(0, [](CQso& q) { q.memo = "text"; });
    ASSERT_TRUE(doc->commit());
    EXPECT_EQ(TempDir::read(dir / "team.bak"), before);
    // The edited memo appears in the text file, so the rewrite includes the edit.
    EXPECT_NE(TempDir::read(all).find("text"), std::string::npos);
}

// A start after a crash offers the last log as a start after a clean exit
// does: its name is in the settings file as soon as the log has one.
TEST_F(StorageTest, TheLastLogIsRecordedAsSoonAsItHasAName)
{
    // A new Settings reads the ini file from disk each time, so this sees what was written, not
    // the in-memory object.
    auto lastLog = [this] { return Settings(dir / "Hanto.ini").getString("Document", "Log", ""); };
    EXPECT_EQ(lastLog(), log.string());
    CHantoDoc fresh(host, settings, AppPaths(dir.path()));
    fresh.appendQso(makeQso("JA1NEW", 1));
    ASSERT_TRUE(fresh.commit());   // named in the bak folder
    // The untitled log's first commit names it and records that name at once.
    EXPECT_EQ(lastLog(), fresh.fileName());
    // Opening another log replaces the recorded name with the opened one.
    ASSERT_TRUE(fresh.load(log.string(), LoadMode::Open));
    EXPECT_EQ(lastLog(), log.string());
}

} // namespace
} // namespace hanto::test
