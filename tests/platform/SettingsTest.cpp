/*
 * Tests the INI-backed Settings store and the platform helpers around it. Reading is covered
 * first: case-blind section and key names, defaults, and CP932 text. Writing is covered next: it
 * keeps foreign sections and comments, and a Batch delays the file until its scope ends. A store
 * with no file is checked as well. Window geometry is tested as a five-field string saved under
 * [Window]. The system log is checked for its file name and minute-stamped lines. Program folders
 * follow HANTO_HOME, and a lock lets only one instance per folder through. Each test works in its
 * own TempDir.
 */
#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/SystemLog.h"
#include "platform/WindowGeometry.h"
#include "text/Cp932.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace hanto;
using hanto::test::TempDir;

TEST(Settings, ReadsSectionsKeysAndDefaults)
{
    TempDir dir;
    // The file mixes CRLF and bare LF endings, a comment, a blank line, spaces around "=", a
    // lower-case section name, CP932 text and a value that is not a number.
    auto file = dir.write("Hanto.ini", "; comment kept\r\n[Profile]\r\nCallsign=JA1ZLO\r\n"
                                       "Prov = 10 \r\n\r\n[category]\nTest=" +
                                           text::toCp932("ALLJAコンテスト") + "\nBad=x12\n");
    Settings s(file);
    EXPECT_EQ(s.getString("Profile", "Callsign", "N0CALL"), "JA1ZLO");
    EXPECT_EQ(s.getString("PROFILE", "callsign"), "JA1ZLO");   // names ignore case
    // " 10 " reads as 10, so the spaces around the key and the value are trimmed.
    EXPECT_EQ(s.getInt("Profile", "Prov", 0), 10);
    // The key is present but not numeric, so it reads as 0 and not as the caller's 7.
    EXPECT_EQ(s.getInt("Category", "Bad", 7), 0);              // not a number reads as 0
    EXPECT_EQ(s.getInt("Category", "Missing", 7), 7);
    EXPECT_EQ(s.getString("Nowhere", "Key", "dflt"), "dflt");
    EXPECT_EQ(text::fromCp932(s.getString("Category", "Test")), "ALLJAコンテスト");
}

TEST(Settings, WritingKeepsUnknownKeysAndComments)
{
    TempDir dir;
    auto file = dir.write("Hanto.ini", "; keep me\r\n[Future]\r\nSomething=1\r\n[Profile]\r\n"
                                       "Callsign=JA1ZLO\r\n\r\n");
    {
        Settings s(file);
        s.setString("Profile", "Callsign", "JA2XYZ");
        s.setString("Profile", "Name", text::toCp932("山田"));
        s.setInt("Network", "Port", 1024);
        // A newline inside a value would split the file's line. It reads back as "line1 line2", so
        // the newline is stored as a space.
        s.setString("Profile", "Address", "line1\nline2");
    }
    std::string text = TempDir::read(file);
    EXPECT_NE(text.find("; keep me\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Future]\r\nSomething=1\r\n"), std::string::npos);
    // The new Name key is placed inside the existing [Profile] section, right after Callsign, with
    // the file's CRLF ending.
    EXPECT_NE(text.find("Callsign=JA2XYZ\r\nName="), std::string::npos);
    Settings again(file);
    EXPECT_EQ(again.getInt("Network", "Port", 0), 1024);
    EXPECT_EQ(again.getString("Profile", "Name"), text::toCp932("山田"));
    EXPECT_EQ(again.getString("Profile", "Address"), "line1 line2");
    EXPECT_EQ(again.getString("Future", "Something"), "1");
}

// Settings kept in memory only (a conversion's) hold every key written, the
// first section's included.
TEST(Settings, InMemorySettingsKeepTheFirstSectionWritten)
{
    // Constructed without a path, the store keeps values only in memory.
    Settings settings;
    settings.setString("Category", "CfgFile", "/data/fd.cfg");
    settings.setString("Profile", "Call", "JA1ZLO");
    settings.setInt("Category", "TX", 2);
    EXPECT_EQ(settings.getString("Category", "CfgFile", "none"), "/data/fd.cfg");
    EXPECT_EQ(settings.getString("Profile", "Call", "none"), "JA1ZLO");
    EXPECT_EQ(settings.getInt("Category", "TX", 0), 2);
    EXPECT_TRUE(settings.hasKey("category", "cfgfile"));
}

TEST(Settings, BatchWritesOnceAtTheEnd)
{
    TempDir dir;
    Settings s(dir / "Hanto.ini");
    {
        Settings::Batch batch(s);
        s.setInt("A", "x", 1);
        // Inside the batch, nothing has been written to disk yet, not even the file itself.
        EXPECT_FALSE(std::filesystem::exists(dir / "Hanto.ini"));
        s.setInt("A", "y", 2);
    }
    Settings again(dir / "Hanto.ini");
    EXPECT_EQ(again.getInt("A", "y", 0), 2);
}

TEST(WindowGeometry, ParseFormatAndRestore)
{
    // Four fields are refused, because the visible flag is required as the fifth.
    EXPECT_FALSE(WindowGeometry::parse("10,10,300,200"));
    EXPECT_FALSE(WindowGeometry::parse(""));
    auto g = WindowGeometry::parse("10,10,300,200,0");
    ASSERT_TRUE(g);
    // The width is right minus left, 300 − 10 = 290. The height is 200 − 10 = 190.
    EXPECT_EQ(g->width(), 290);
    EXPECT_EQ(g->height(), 190);
    EXPECT_EQ(g->visible, 0);
    EXPECT_EQ(g->format(), "10,10,300,200,0");

    TempDir dir;
    Settings s(dir / "Hanto.ini");
    WindowGeometry current{1, 2, 3, 4, 1};
    auto restored = restoreWindowGeometry(s, "Score", current);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->format(), "1,2,3,4,0");   // the default is the current place, hidden
    saveWindowGeometry(s, "Score", WindowGeometry{5, 6, 105, 206, 1});
    // Saving writes the five comma-separated fields under [Window], keyed by the window's name.
    EXPECT_EQ(s.getString("Window", "Score"), "5,6,105,206,1");
    s.setString("Window", "Multi", "10,10,300,200");
    // A stored value with four fields fails to parse, so restore gives nothing.
    EXPECT_FALSE(restoreWindowGeometry(s, "Multi", current));
}

TEST(SystemLog, OneStampedLinePerWrite)
{
    TempDir dir;
    // TZ is set to UTC so that local-time stamps are fixed. It is removed at the end so other
    // tests see the usual zone.
    setenv("TZ", "UTC", 1);
    tzset();
    std::time_t start = 1131053400;   // 2005-11-03 21:30:00 UTC
    SystemLog log(dir.path(), start);
    // The name is the start time as month, day, hour, minute and second, followed by "s.log". Here
    // that is 11 03 21 30 00.
    EXPECT_EQ(log.path().filename(), "1103213000s.log");
    EXPECT_TRUE(log.write("I: started", start));
    // start + 65 s is 21:31:05. Lines carry only hours and minutes, so it is stamped 21:31.
    EXPECT_TRUE(log.write("Q: 1,JA1ABC", start + 65));
    EXPECT_EQ(TempDir::read(log.path()), "21:30 I: started\n21:31 Q: 1,JA1ABC\n");
    // The log's folder does not exist, so write reports failure instead of creating it.
    SystemLog nowhere(dir / "missing", start);
    EXPECT_FALSE(nowhere.write("x", start));
    unsetenv("TZ");
    tzset();
}

TEST(AppPaths, FoldersFollowHantoHome)
{
    TempDir dir;
    // HANTO_HOME is set only for the first fromEnvironment call and cleared right after, so the
    // second call falls back without it.
    setenv("HANTO_HOME", dir.path().c_str(), 1);
    AppPaths paths = AppPaths::fromEnvironment();
    unsetenv("HANTO_HOME");
    EXPECT_EQ(paths.programFolder(), dir.path());
    EXPECT_EQ(paths.dat(), dir / "dat");
    paths.createWorkFolders();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "bak"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "system"));
    AppPaths exe = AppPaths::fromEnvironment();
    EXPECT_TRUE(std::filesystem::exists(exe.programFolder()));
}

TEST(SingleInstance, SecondCopyIsRefusedUntilTheFirstEnds)
{
    TempDir dir;
    // The first holder lives in a unique_ptr, so reset can release its hold in the middle of the
    // test.
    auto first = std::make_unique<SingleInstance>(dir.path());
    EXPECT_TRUE(first->acquired());
    {
        SingleInstance second(dir.path());
        EXPECT_FALSE(second.acquired());
    }
    first.reset();
    SingleInstance third(dir.path());
    EXPECT_TRUE(third.acquired());
}

// A store without a file (the converter's) keeps what is written to it.
TEST(Settings, AStoreInMemoryKeepsItsValues)
{
    Settings memory;
    memory.setString("Profile", "Callsign", "JA1ZLO");
    memory.setInt("Window", "Width", 640);
    EXPECT_EQ(memory.getString("Profile", "Callsign"), "JA1ZLO");
    EXPECT_EQ(memory.getInt("Window", "Width", 0), 640);
    EXPECT_TRUE(memory.hasKey("profile", "callsign"));
}
