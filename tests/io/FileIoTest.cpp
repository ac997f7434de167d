// Crash-safe writes leave nothing behind: temporaries of writes that died with
// the program go at the next write of the same file.
#include "io/FileIo.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace hanto::test {
namespace {

std::set<std::string> namesIn(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

TEST(FileIo, StaleTemporariesOfTheTargetGoAtItsNextWrite)
{
    TempDir dir;
    // Left by killed saves of log.zlo, and files that only look similar.
    for (const char* name : {".log.zlo.a1B2c3", ".log.zlo.ZZZZZZ", ".log.zlo.short", ".log.zlo.toolong7",
                             ".log.zlo.ab-d_f", ".other.zlo.a1B2c3", "log.zlo.a1B2c3", ".log.bak.a1B2c3"})
        dir.write(name, std::string(1000, 'x'));
    std::filesystem::create_directory(dir / ".log.zlo.dir123");

    ASSERT_TRUE(io::writeFileAtomically(dir / "log.zlo", "new log"));
    EXPECT_EQ(TempDir::read(dir / "log.zlo"), "new log");
    EXPECT_EQ(namesIn(dir.path()),
              (std::set<std::string>{"log.zlo", ".log.zlo.short", ".log.zlo.toolong7", ".log.zlo.ab-d_f",
                                     ".other.zlo.a1B2c3", "log.zlo.a1B2c3", ".log.bak.a1B2c3",
                                     ".log.zlo.dir123"}));
    // The backup's own leftovers go with the backup's next write.
    EXPECT_EQ(io::removeStaleTemporaries(dir / "log.bak"), 1u);
    EXPECT_EQ(io::removeStaleTemporaries(dir / "log.bak"), 0u);
}

} // namespace
} // namespace hanto::test
