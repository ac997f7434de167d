// The log file survives the program being killed at any moment: a child
// process logs, edits and deletes QSOs through the real document, telling the
// parent each change before it commits it and again when the commit returned;
// the parent kills it with SIGKILL at random moments, then opens the file and
// finds exactly the last committed state (or the one in flight), and a backup
// holding the state before it.
//
// HANTO_KILL_ROUNDS and HANTO_KILL_QSOS make the run longer by hand
// (bench/kill_rounds.sh); the suite runs a few short rounds.
#include "document/CHantoDoc.h"
#include "log/BinaryLog.h"
#include "platform/Settings.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace hanto::test {
namespace {

enum Kind : std::int32_t { kDone = 0, kAppend = 1, kEdit = 2, kDelete = 3 };

// One message on the pipe; small enough to arrive whole.
struct Note {
    Kind kind = kDone;
    std::int32_t place = 0;   // QSO index for edit and delete
    Record record{};
};

CQso qsoNumber(std::uint64_t n)
{
    CQso q;
    q.time = 1131053400 + static_cast<std::int64_t>(n) * 7;
    char call[16];
    std::snprintf(call, sizeof call, "JA%dK%04u", static_cast<int>(n % 10), static_cast<unsigned>(n % 10000));
    q.callsign = call;
    q.sentRst = q.receivedRst = 599;
    q.sentNumber = "10H";
    q.receivedNumber = "ZZH";   // no multiplier: no flags move between records
    q.band = static_cast<int>(n % 6);
    q.mode = static_cast<int>(n % 2);
    q.power = 3;
    q.points = 1;
    q.txNumber = static_cast<int>(n % 3);
    q.operatorName = "OP";
    return q;
}

void send(int fd, const Note& note)
{
    if (::write(fd, &note, sizeof note) != sizeof note)
        ::_exit(5);
}

// The child: opens the log and changes it for ever.
[[noreturn]] void runChild(const std::filesystem::path& folder, const std::string& file, int fd,
                           unsigned seed)
{
    FakeHost host;
    Settings settings(folder / "child.ini");
    CHantoDoc doc(host, settings, AppPaths(folder));
    if (!doc.load(file, LoadMode::Open))
        ::_exit(3);
    std::mt19937 random(seed);
    for (std::uint64_t n = seed * 100000ull;; ++n) {
        const int dice = std::uniform_int_distribution<int>(0, 99)(random);
        Note note;
        const std::size_t count = doc.count();
        if (dice < 65 || count < 2) {
            doc.appendQso(std::make_unique<CQso>(qsoNumber(n)));
            note.kind = kAppend;
            note.record = encodeQso(doc.qso(count));
        } else if (dice < 90) {
            // Edits fall mostly on the last QSOs, as in a contest.
            const std::size_t span = std::min<std::size_t>(count, dice < 80 ? 20 : count);
            const std::size_t i = count - 1 - std::uniform_int_distribution<std::size_t>(0, span - 1)(random);
            doc.changeQso(i, [n](CQso& q) {
                q.callsign = "JR" + std::to_string(n % 100000);
                q.memo = "edit " + std::to_string(n);
            });
            note.kind = kEdit;
            note.place = static_cast<std::int32_t>(i);
            note.record = encodeQso(doc.qso(i));
        } else {
            const std::size_t i = std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
            doc.deleteQso(i);
            note.kind = kDelete;
            note.place = static_cast<std::int32_t>(i);
        }
        send(fd, note);
        if (!doc.commit() || doc.isModified())
            ::_exit(4);
        send(fd, Note{});
    }
}

using State = std::vector<Record>;   // header first

State stateOf(const std::string& bytes)
{
    State s(bytes.size() / kRecordSize);
    for (std::size_t i = 0; i < s.size(); ++i)
        std::memcpy(s[i].data(), bytes.data() + i * kRecordSize, kRecordSize);
    return s;
}

State applied(State s, const Note& note)
{
    switch (note.kind) {
    case kAppend: s.push_back(note.record); break;
    case kEdit: s.at(static_cast<std::size_t>(note.place) + 1) = note.record; break;
    case kDelete: s.erase(s.begin() + note.place + 1); break;
    default: break;
    }
    return s;
}

int fromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

TEST(KillTest, TheFileAfterSigkillIsTheLastCommittedState)
{
    const int rounds = fromEnvironment("HANTO_KILL_ROUNDS", 4);
    const int qsos = fromEnvironment("HANTO_KILL_QSOS", 300);
    TempDir dir;
    const std::string file = (dir / "kill.zlo").string();
    const std::filesystem::path backup = dir / "kill.bak";
    {
        FakeHost host;
        Settings settings(dir / "make.ini");
        CHantoDoc doc(host, settings, AppPaths(dir.path()));
        for (int i = 0; i < qsos; ++i)
            doc.appendQso(std::make_unique<CQso>(qsoNumber(static_cast<std::uint64_t>(i))));
        doc.setFileName(file);
        ASSERT_TRUE(doc.commit());
    }
    std::mt19937 random(20260425);
    int changes = 0;
    double reopenMs = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        State committed = stateOf(TempDir::read(file));
        State previous;   // the state before the last committed change, once known
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runChild(dir.path(), file, fds[1], static_cast<unsigned>(round + 1));
        }
        ::close(fds[1]);
        // Let it commit some changes, then kill it at a random moment.
        const int waitFor = std::uniform_int_distribution<int>(0, 12)(random);
        std::optional<Note> inFlight;
        auto take = [&](const Note& note) {
            if (note.kind != kDone) {
                inFlight = note;
                return;
            }
            previous = committed;
            committed = applied(committed, *inFlight);
            inFlight.reset();
            ++changes;
        };
        Note note;
        for (int done = 0; done < waitFor && ::read(fds[0], &note, sizeof note) == sizeof note;) {
            take(note);
            done += note.kind == kDone;
        }
        ::usleep(std::uniform_int_distribution<unsigned>(0, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
        while (::read(fds[0], &note, sizeof note) == sizeof note)
            take(note);
        ::close(fds[0]);

        const State onDisk = stateOf(TempDir::read(file));
        const bool landed = inFlight && onDisk == applied(committed, *inFlight);
        ASSERT_TRUE(onDisk == committed || landed)
            << "the file holds " << onDisk.size() - 1 << " QSOs, committed " << committed.size() - 1;
        // The backup: the state before the last change that reached the file
        // (or, killed between the backup and the log, the log's own state).
        if (!previous.empty()) {
            const State kept = stateOf(TempDir::read(backup));
            if (landed)
                EXPECT_TRUE(kept == committed);
            else
                EXPECT_TRUE(kept == previous || kept == committed);
        }
        // And it opens as a log, nothing dropped.
        FakeHost host;
        Settings settings(dir / "check.ini");
        CHantoDoc reread(host, settings, AppPaths(dir.path()));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(reread.load(file, LoadMode::Open));
        reopenMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(reread.count() + 1, onDisk.size());
        EXPECT_TRUE(host.messages.empty()) << host.lastMessage();
    }
    std::printf("kill test: %d rounds at %d QSOs, %d committed changes checked, %.1f ms per reopen\n",
                rounds, qsos, changes, reopenMs / rounds);
}

} // namespace
} // namespace hanto::test
