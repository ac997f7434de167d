// Where an installed or unpacked program finds its data and where it writes.
#include "platform/AppPaths.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <map>

using namespace hanto;
using hanto::test::TempDir;

TEST(AppPaths, DataBesideTheExecutableWinsOverTheSharedFolder)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "usr/bin");
    std::filesystem::create_directories(dir / "usr/share/hanto/dat");
    // An installed program: nothing beside it, data under <prefix>/share/hanto.
    EXPECT_EQ(AppPaths::dataFolderFor(dir / "usr/bin"), dir / "usr/share/hanto");
    // A build folder or an unpacked copy carries dat/ beside the executable.
    std::filesystem::create_directories(dir / "usr/bin/dat");
    EXPECT_EQ(AppPaths::dataFolderFor(dir / "usr/bin"), dir / "usr/bin");
    // No data anywhere: the executable's folder, so the messages name a real place.
    std::filesystem::create_directories(dir / "opt/x");
    EXPECT_EQ(AppPaths::dataFolderFor(dir / "opt/x"), dir / "opt/x");
}

TEST(AppPaths, WorkFoldersMoveToTheUsersDataFolderWhenTheProgramFolderIsReadOnly)
{
    struct Case {
        bool writable;
        std::map<std::string, std::string> env;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {true, {{"XDG_DATA_HOME", "/home/u/data"}, {"HOME", "/home/u"}}, "/usr/share/hanto"},
        {false, {{"XDG_DATA_HOME", "/home/u/data"}, {"HOME", "/home/u"}}, "/home/u/data/hanto"},
        {false, {{"HOME", "/home/u"}}, "/home/u/.local/share/hanto"},
        {false, {{"XDG_DATA_HOME", "relative/x"}, {"HOME", "/home/u"}}, "/home/u/.local/share/hanto"},
        {false, {}, "/usr/share/hanto"},
    };
    for (const auto& c : cases) {
        auto env = [&](const char* name) {
            auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        };
        EXPECT_EQ(AppPaths::workFolderFor("/usr/share/hanto", c.writable, env), c.expected);
    }
    AppPaths split("/usr/share/hanto", "/home/u/.local/share/hanto");
    EXPECT_EQ(split.dat(), "/usr/share/hanto/dat");
    EXPECT_EQ(split.manual(), "/usr/share/hanto/manual");
    EXPECT_EQ(split.bak(), "/home/u/.local/share/hanto/bak");
    EXPECT_EQ(split.system(), "/home/u/.local/share/hanto/system");
    EXPECT_EQ(split.wav(), "/home/u/.local/share/hanto/wav");
}

TEST(AppPaths, AWritableTempFolderIsWritable)
{
    TempDir dir;
    EXPECT_TRUE(AppPaths::isWritableFolder(dir.path()));
    EXPECT_FALSE(AppPaths::isWritableFolder(dir / "missing"));
}
