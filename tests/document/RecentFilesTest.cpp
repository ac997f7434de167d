// The recent-file list without a window: what Hanto.ini holds after each log the
// operator keeps, and what a new start reads back.
#include "TempDir.h"

#include "document/RecentFiles.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hanto::test {
namespace {

// Each fixture has its own temporary folder and Hanto.ini, so no test sees another's list.
struct RecentFixture {
    TempDir dir;
    Settings settings{dir / "Hanto.ini"};

    // Writes a one-byte file and returns its path; noteLogName only takes a name whose file
    // exists.
    std::string logFile(const char* name) { return dir.write(name, "x").string(); }
    // Reads entry n of the stored list; entries are numbered from 1.
    std::string stored(int n) const
    {
        return settings.getString("Recent File List", "File" + std::to_string(n));
    }
};

TEST(RecentFilesList, NewestFirstAtMostThreeAndNoRepeats)
{
    RecentFixture f;
    RecentFiles recent(f.settings);
    std::string a = f.logFile("a.zlo"), b = f.logFile("b.zlo"), c = f.logFile("c.zlo"),
                d = f.logFile("d.zlo");
    // a, b, c, a, d: the second a moves to the front instead of appearing twice, and when d
    // arrives b, the oldest, falls off to keep three.
    for (const auto& file : {a, b, c, a, d})
        recent.remember(file);
    EXPECT_EQ(recent.files(), (std::vector<std::string>{d, a, c}));
    EXPECT_EQ(f.stored(1), d);
    EXPECT_EQ(f.stored(2), a);
    EXPECT_EQ(f.stored(3), c);
}

TEST(RecentFilesList, ARelativeNameIsStoredAbsolute)
{
    RecentFixture f;
    f.logFile("rel.zlo");
    std::error_code ec;
    auto before = std::filesystem::current_path();
    // The relative name resolves in the temp folder; the old directory is restored before any
    // assertion could return early.
    std::filesystem::current_path(f.dir.path());
    RecentFiles recent(f.settings);
    recent.remember("rel.zlo");
    std::filesystem::current_path(before, ec);
    ASSERT_EQ(recent.files().size(), 1u);
    EXPECT_TRUE(std::filesystem::path(recent.files().front()).is_absolute());
    EXPECT_EQ(std::filesystem::path(recent.files().front()).filename(), "rel.zlo");
}

TEST(RecentFilesList, TheFirstNameAgainWritesNothing)
{
    RecentFixture f;
    RecentFiles recent(f.settings);
    std::string a = f.logFile("a.zlo");
    EXPECT_TRUE(recent.remember(a));
    // With the ini removed, remembering the name that is already first returns false and writes no
    // new file.
    std::filesystem::remove(f.dir / "Hanto.ini");
    EXPECT_FALSE(recent.remember(a));
    EXPECT_FALSE(std::filesystem::exists(f.dir / "Hanto.ini"));
}

TEST(RecentFilesList, ANewStartReadsTheStoredList)
{
    RecentFixture f;
    std::string a = f.logFile("a.zlo"), b = f.logFile("b.zlo");
    {
        RecentFiles recent(f.settings);
        recent.remember(a);
        recent.remember(b);
    }
    // A separate Settings on the same file reads back the list the first object stored, newest
    // first.
    Settings reread(f.dir / "Hanto.ini");
    RecentFiles again(reread);
    EXPECT_EQ(again.files(), (std::vector<std::string>{b, a}));
}

// A log named before its file exists (the .zlo beside an opened Cabrillo file)
// joins once a save wrote it, and only once.
TEST(RecentFilesList, ALogNameJoinsOnceItsFileIsOnDisk)
{
    RecentFixture f;
    RecentFiles recent(f.settings);
    std::string name = (f.dir / "contest.zlo").string();
    // false while the file is missing; true once it exists; false again once it is already listed;
    // an empty name is never taken.
    EXPECT_FALSE(recent.noteLogName(name));
    EXPECT_TRUE(recent.files().empty());
    f.logFile("contest.zlo");
    EXPECT_TRUE(recent.noteLogName(name));
    EXPECT_FALSE(recent.noteLogName(name));
    EXPECT_EQ(recent.files(), std::vector<std::string>{name});
    EXPECT_FALSE(recent.noteLogName(""));
}

} // namespace
} // namespace hanto::test
