// Entries on a station pass the same record check as the network's lines: the
// edit and insert dialogs and appended or merged files never bring in a record
// that the team's other stations would refuse.
#include "console/InsertQsoCommand.h"
#include "document/CHantoDoc.h"
#include "document/DocumentDialogs.h"
#include "log/BinaryLog.h"
#include "platform/Settings.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace hanto::test {
namespace {

CQso goodQso(const std::string& call, int minute)
{
    CQso q(1131053400 + minute * 60, call, 599, "10H", 599, "ZZH", "", 0, "", 0, 2, 0, 3, 1, 1, "OP", "");
    return q;
}

class RecordEntryTest : public ::testing::Test {
protected:
    TempDir dir;
    FakeHost host;
    Settings settings{dir / "Hanto.ini"};
    CHantoDoc doc{host, settings, AppPaths(dir.path())};

    void SetUp() override
    {
        doc.appendQso(std::make_unique<CQso>(goodQso("JA1AAA", 0)));
        doc.setFileName((dir / "log.zlo").string());
        ASSERT_TRUE(doc.commit());
    }
};

TEST_F(RecordEntryTest, TheEditDialogRefusesARecordNoLogMayHold)
{
    const CQso before = doc.qso(0);
    // OK with a bad callsign: told why, shown again; then cancelled.
    host.dialogScript.push_back([](Dialog& d) {
        static_cast<QsoEditDialog&>(d).callsign = "JA1 A@";
        return true;
    });
    host.dialogScript.push_back([](Dialog& d) {
        EXPECT_EQ(static_cast<QsoEditDialog&>(d).callsign, "JA1 A@");
        return false;
    });
    EXPECT_FALSE(doc.editQso(0));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.lastMessage().find("コールサイン"), std::string::npos) << host.lastMessage();
    // The cancel leaves the record as it was, in the log and in the file.
    EXPECT_EQ(doc.qso(0), before);
    EXPECT_EQ(TempDir::read(dir / "log.zlo"), doc.binaryLogBytes());

    // Points and TX number beyond a byte are refused the same way.
    for (auto bad : std::vector<std::function<void(QsoEditDialog&)>>{
             [](QsoEditDialog& e) { e.points = 300; }, [](QsoEditDialog& e) { e.txNumber = 256; }}) {
        host.messages.clear();
        host.dialogScript.push_back([bad](Dialog& d) {
            bad(static_cast<QsoEditDialog&>(d));
            return true;
        });
        EXPECT_FALSE(doc.editQso(0));
        EXPECT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(doc.qso(0), before);
    }
}

TEST_F(RecordEntryTest, TheInsertDialogRefusesABadCallsign)
{
    InsertDefaults defaults;
    host.dialogScript.push_back([](Dialog& d) {
        auto& e = static_cast<QsoEditDialog&>(d);
        e.callsign = "J@#";
        e.band = "7";
        e.mode = "CW";
        e.power = "H";
        e.year = 2005;
        e.month = 11;
        e.day = 3;
        return true;
    });
    EXPECT_EQ(insertQsoDialog(doc, std::nullopt, defaults, nullptr), 0);
    EXPECT_EQ(doc.count(), 1u);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.front().text.find("使えない文字"), std::string::npos) << host.messages.front().text;
}

TEST_F(RecordEntryTest, AppendedAndMergedFilesLeaveOutBadRecords)
{
    CQso blank;   // no band, no mode, no points: a blank record
    blank.time = 1131053400;
    blank.callsign = "JA1BLK";
    CQso badCall = goodQso("JA1#X", 5);
    LogHeader header;
    std::vector<std::unique_ptr<CQso>> qsos;
    qsos.push_back(std::make_unique<CQso>(goodQso("JA1NEW", 3)));
    qsos.push_back(std::make_unique<CQso>(blank));
    qsos.push_back(std::make_unique<CQso>(badCall));
    const auto file = dir.write("other.zlo", encodeBinaryLog(header, qsos));
    for (LoadMode mode : {LoadMode::Append, LoadMode::Merge}) {
        host.messages.clear();
        ASSERT_TRUE(doc.load(file.string(), mode));
        EXPECT_EQ(doc.qso(doc.count() - 1).callsign, "JA1NEW");
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.lastMessage().find("2個のレコード"), std::string::npos) << host.lastMessage();
    }
    EXPECT_EQ(doc.count(), 2u);   // the merge found JA1NEW there already
    EXPECT_EQ(TempDir::read(dir / "log.zlo"), doc.binaryLogBytes());
    // The log's own file is taken as it is: opening it drops nothing.
    host.messages.clear();
    ASSERT_TRUE(doc.load(file.string(), LoadMode::Open));
    EXPECT_EQ(doc.count(), 3u);
}

} // namespace
} // namespace hanto::test
