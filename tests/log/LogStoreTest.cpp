// The log file follows the log one change at a time: appends and in-place
// writes for the common changes, a whole new file for the rest, and a backup
// that always holds the file as it was before the last change.
#include "log/LogStore.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace hanto::test {
namespace {

// One record-sized block of a single repeated byte, so file contents can be checked letter by
// letter.
Record recordOf(char fill)
{
    Record r{};
    r.fill(static_cast<std::uint8_t>(fill));
    return r;
}

// Concatenates one record-sized block per letter, the expected file image for that sequence of
// records.
std::string bytesOf(std::initializer_list<char> fills)
{
    std::string out;
    for (char f : fills)
        out += std::string(kRecordSize, f);
    return out;
}

// The inode shows whether a change wrote into the same file or put a new file in its place; a
// failed stat leaves the zeroed 0.
ino_t inodeOf(const std::filesystem::path& p)
{
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
}

TEST(LogStore, EveryChangeLandsAndTheBackupHoldsTheStateBeforeIt)
{
    TempDir dir;
    const auto log = dir / "team.zlo";
    const auto bak = dir / "team.bak";
    LogStore store;
    // replace writes the whole log, header first; passing nullptr asks for no error text.
    ASSERT_TRUE(store.replace(log, bytesOf({'H', 'a'}), nullptr));
    // A new file has nothing before it: its backup starts as a copy.
    EXPECT_EQ(TempDir::read(bak), bytesOf({'H', 'a'}));

    // Writes lists record indexes with new contents. Index 0 is the header, an index equal to
    // records() appends, and a lower index overwrites in place.
    struct Step {
        const char* what;
        LogStore::Writes writes;   // empty: a whole new file
        std::string whole;
        std::string after;
        bool sameFile;             // written in place, no new file
    };
    // In "edit and append" the file holds 5 records, so 5 and 6 append in turn and 1 is
    // overwritten, whatever order the list gives.
    const Step steps[] = {
        {"append", {{2, recordOf('b')}}, {}, bytesOf({'H', 'a', 'b'}), true},
        {"append two", {{3, recordOf('c')}, {4, recordOf('d')}}, {}, bytesOf({'H', 'a', 'b', 'c', 'd'}), true},
        {"edit in place", {{2, recordOf('B')}}, {}, bytesOf({'H', 'a', 'B', 'c', 'd'}), true},
        {"header and a record", {{0, recordOf('h')}, {1, recordOf('A')}}, {}, bytesOf({'h', 'A', 'B', 'c', 'd'}), true},
        {"delete (whole file)", {}, bytesOf({'h', 'A', 'c', 'd'}), bytesOf({'h', 'A', 'c', 'd'}), false},
        {"append after a rewrite", {{4, recordOf('e')}}, {}, bytesOf({'h', 'A', 'c', 'd', 'e'}), true},
        {"edit and append", {{5, recordOf('E')}, {1, recordOf('x')}, {6, recordOf('f')}}, {},
         bytesOf({'h', 'x', 'c', 'd', 'e', 'E', 'f'}), true},
        {"two rewrites in a row", {}, bytesOf({'h', 'f'}), bytesOf({'h', 'f'}), false},
        {"", {}, bytesOf({'h'}), bytesOf({'h'}), false},
        {"append to the header alone", {{1, recordOf('g')}}, {}, bytesOf({'h', 'g'}), true},
    };
    std::string before = bytesOf({'H', 'a'});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Read before the change, so sameFile compares the inode across it.
        const ino_t inode = inodeOf(log);
        std::string error;
        if (step.writes.empty())
            ASSERT_TRUE(store.replace(log, step.whole, &error)) << error;
        else
            ASSERT_TRUE(store.write(step.writes, &error)) << error;
        EXPECT_EQ(TempDir::read(log), step.after);
        // records() counts whole records and must follow every append and every rewrite.
        EXPECT_EQ(store.records(), step.after.size() / kRecordSize);
        EXPECT_EQ(inodeOf(log) == inode, step.sameFile);
        // The backup must equal the file as it was before this step, which the loop carries in
        // before.
        EXPECT_EQ(TempDir::read(bak), before);
        before = step.after;
    }
}

TEST(LogStore, BackupIsOneChangeBehindBetweenChanges)
{
    TempDir dir;
    const auto log = dir / "a.zlo";
    const auto bak = dir / "a.bak";
    LogStore store;
    ASSERT_TRUE(store.replace(log, bytesOf({'H'}), nullptr));
    std::vector<std::string> states{TempDir::read(log)};
    for (int i = 1; i <= 6; ++i) {
        // Each write appends record i, since i equals the record count before it.
        ASSERT_TRUE(store.write({{static_cast<std::size_t>(i), recordOf(static_cast<char>('0' + i))}}, nullptr));
        states.push_back(TempDir::read(log));
        // After change i the backup holds the state before it.
        EXPECT_EQ(TempDir::read(bak), states[static_cast<std::size_t>(i - 1)]) << i;
    }
}

TEST(LogStore, AttachCutsATornTailAndKeepsTheBackupOfTheLastSession)
{
    TempDir dir;
    // Three whole records plus 100 bytes of a fourth that is cut short.
    const auto log = dir.write("a.zlo", bytesOf({'H', 'a', 'b'}) + std::string(100, 'z'));
    dir.write("a.bak", bytesOf({'H', 'a'}));
    LogStore store;
    std::string error;
    // attach takes the record count to keep, 3 here, truncates the file to it and leaves the
    // backup from the last session untouched.
    ASSERT_TRUE(store.attach(log, 3, &error)) << error;
    EXPECT_EQ(TempDir::read(log), bytesOf({'H', 'a', 'b'}));
    EXPECT_EQ(TempDir::read(dir / "a.bak"), bytesOf({'H', 'a'}));
    // The first change after opening brings the backup to the state as opened.
    ASSERT_TRUE(store.write({{3, recordOf('c')}}, &error)) << error;
    EXPECT_EQ(TempDir::read(log), bytesOf({'H', 'a', 'b', 'c'}));
    EXPECT_EQ(TempDir::read(dir / "a.bak"), bytesOf({'H', 'a', 'b'}));
}

TEST(LogStore, RecordsMustFollowOnWithoutAGap)
{
    TempDir dir;
    LogStore store;
    ASSERT_TRUE(store.replace(dir / "a.zlo", bytesOf({'H'}), nullptr));
    std::string error;
    // With only the header (1 record), index 3 would leave 1 and 2 missing, so the whole write is
    // refused and the file stays unchanged.
    EXPECT_FALSE(store.write({{3, recordOf('x')}}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(TempDir::read(dir / "a.zlo"), bytesOf({'H'}));
    // Given out of order they still follow on.
    ASSERT_TRUE(store.write({{2, recordOf('b')}, {1, recordOf('a')}}, &error)) << error;
    EXPECT_EQ(TempDir::read(dir / "a.zlo"), bytesOf({'H', 'a', 'b'}));
}

TEST(LogStore, AFullDiskLeavesTheFileAsItWas)
{
    TempDir dir;
    LogStore store;
    ASSERT_TRUE(store.replace(dir / "a.zlo", bytesOf({'H', 'a', 'b'}), nullptr));
    // Ignoring SIGXFSZ makes writing past RLIMIT_FSIZE fail with an error instead of ending the
    // test process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The limit admits 4 records and 10 bytes. Appending c alone would fit, but c and d need 5
    // records, so the check below shows no half-done append is left in the file.
    small.rlim_cur = 4 * kRecordSize + 10;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    const bool appended = store.write({{3, recordOf('c')}, {4, recordOf('d')}}, &error);
    // Restored right after the write, so the reads and the retry below run without the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(appended);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(TempDir::read(dir / "a.zlo"), bytesOf({'H', 'a', 'b'}));
    // The count stays at 3, matching the file, so the retry appends at the same indexes.
    EXPECT_EQ(store.records(), 3u);
    // With room again the same change goes through.
    ASSERT_TRUE(store.write({{3, recordOf('c')}, {4, recordOf('d')}}, &error)) << error;
    EXPECT_EQ(TempDir::read(dir / "a.zlo"), bytesOf({'H', 'a', 'b', 'c', 'd'}));
}

TEST(LogStore, BackupNames)
{
    // The backup keeps the stem and takes .bak whatever the log's extension; a .bak path itself
    // gets an empty path.
    EXPECT_EQ(LogStore::backupOf("/x/contest.zlo"), "/x/contest.bak");
    EXPECT_EQ(LogStore::backupOf("/x/contest.hnt"), "/x/contest.bak");
    EXPECT_EQ(LogStore::backupOf("/x/contest.bak"), "");
}

TEST(BinaryLayout, WholeRecordsLeaveOutATornOrUnwrittenTail)
{
    const std::string r = std::string(kRecordSize, 'r');
    const std::string zero(kRecordSize, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t whole;
    };
    // wholeRecordsLength drops a torn tail and then trailing all-zero records. With 2 good
    // records, 2 zero records and 7 stray zero bytes, it drops the 7 bytes and both zero records
    // and returns 2 records. A file shorter than one record keeps its length; a zero record
    // followed by data stays, and so does a lone zero header.
    const Case cases[] = {
        {"shorter than a header", std::string(100, 'h'), 100},
        {"header alone", r, kRecordSize},
        {"torn record", r + r + std::string(100, 'x'), 2 * kRecordSize},
        {"whole records", r + r + r, 3 * kRecordSize},
        {"unwritten last record", r + r + zero, 2 * kRecordSize},
        {"two unwritten and a torn one", r + r + zero + zero + std::string(7, '\0'), 2 * kRecordSize},
        {"a zero record inside stays", r + zero + r, 3 * kRecordSize},
        {"a zero header stays", zero, kRecordSize},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wholeRecordsLength(c.bytes), c.whole) << c.what;
}

TEST(BinaryLayout, SharedMarkLivesInAnUnusedByte)
{
    CQso q;
    q.time = 1131053400;
    q.callsign = "JA1ABC";
    q.txNumber = 3;
    q.shared = true;
    Record r = encodeQso(q);
    // kShared is its own byte, so setting the mark leaves the TX number byte at 3.
    EXPECT_EQ(r[binlayout::kTxNumber], 3);
    EXPECT_EQ(r[binlayout::kShared], 1);
    CQso back = decodeQso(std::string_view(reinterpret_cast<const char*>(r.data()), r.size()));
    EXPECT_TRUE(back.shared);
    EXPECT_EQ(back.txNumber, 3);
    q.shared = false;
    EXPECT_EQ(encodeQso(q)[binlayout::kShared], 0);
}

} // namespace
} // namespace hanto::test
