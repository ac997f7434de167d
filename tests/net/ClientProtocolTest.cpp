// The client's handling of every server and station line, its member list,
// chat keys and time correction, fed line by line.
#include "FakeHost.h"
#include "NetStation.h"
#include "RecordingSink.h"
#include "TempDir.h"
#include "ZoneScope.h"

#include "net/NetworkClient.h"
#include "platform/Settings.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace hanto::test {
namespace {

using net::ChatKey;
using net::NetworkClient;

// Each test gets a fresh temporary directory, a settings file with TimeAdj on, and a client built
// on the fake host, the recording sink and the fake clock setter, so nothing carries over between
// tests.
class ClientProtocol : public ::testing::Test {
protected:
    ClientProtocol()
    {
        ::setenv("TZ", "JST-9", 1);
        ::tzset();
        // The directory is created before the client, which gets its paths rooted at the temporary
        // directory.
        std::filesystem::create_directories(dir / "system");
        dir.write("Hanto.ini", "[Network]\nTimeAdj=1\n");
        settings.open(dir / "Hanto.ini");
        client = std::make_unique<NetworkClient>(host, settings, AppPaths(dir.path()), sink, nullptr, &clock);
    }
    // Collects each member entry's text in list order, which is the order the tests compare
    // against.
    std::vector<std::string> memberTexts() const
    {
        std::vector<std::string> out;
        for (const auto& m : client->window().members)
            out.push_back(m.text);
        return out;
    }
    std::string log() const
    {
        // Reads the network log in binary so the CP932 bytes compare exactly as the client wrote
        // them.
        std::ifstream in(client->logPath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempDir dir;
    FakeHost host;
    Settings settings;
    RecordingSink sink;
    FakeClockSetter clock;
    std::unique_ptr<NetworkClient> client;
};

TEST_F(ClientProtocol, MembersStayInBandOrderAndAreReplaced)
{
    client->handleLine("i MBR 0 3\t3.5\tCW\tCQ\tOP0\t12:00\t10.0.0.1 0.1.0.0\r\n");
    client->handleLine("i MBR 1 1\t1.9\tCW\tsp\tOP1\t12:00\t10.0.0.2\r\n");
    client->handleLine("i MBR 2 2\t3.5\tSSB\tCQ\tOP2\t12:00\t10.0.0.3\r\n");
    // A station line "5 I: 2 ..." enters user 5 on band 2. Its text, like every entry's, ends with
    // ":" and the user number.
    client->handleLine("5 I: 2\t3.501.00\tCW\tsp\tOP5\t12:01\t10.0.0.6\r\n");
    // Entries are ordered by band index: 1, then 2, 2, then 3. Within band 2, user 5's entry,
    // which came later, sits ahead of user 2's.
    EXPECT_EQ(memberTexts(), (std::vector<std::string>{"1.9\tCW\tsp\tOP1\t12:00\t10.0.0.2:1",
                                                       "3.501.00\tCW\tsp\tOP5\t12:01\t10.0.0.6:5",
                                                       "3.5\tSSB\tCQ\tOP2\t12:00\t10.0.0.3:2",
                                                       "3.5\tCW\tCQ\tOP0\t12:00\t10.0.0.1:0"}));
    // The item data packs band over user: 2 * 65536 + 5 = 131077 for user 5 on band 2.
    EXPECT_EQ(client->window().members[1].itemData(), 2 * 65536 + 5);
    // The band status is the first three fields of user 5's entry, the first one listed on band 2,
    // with tabs turned to spaces.
    EXPECT_EQ(client->bandStatus()[2], "3.501.00 CW sp");
    // Each entry on the band gives one line with tabs as spaces. The address and user number are
    // left off.
    EXPECT_EQ(client->membersOnBand(2), "3.501.00 CW sp OP5 12:01\n3.5 SSB CQ OP2 12:00\n");
    EXPECT_EQ(client->membersOnBand(5), "18\n");
    // A station's own status coming back replaces its entry without a second "Connect:".
    const std::size_t paneLines = client->window().pane.size();
    client->handleLine("5 I: 1\t1.9\tCW\tCQ\tOP5\t12:02\t10.0.0.6\r\n");
    EXPECT_EQ(client->window().pane.size(), paneLines);
    // User 5 has moved to band 1 and now heads the list, ahead of user 1's older entry there.
    EXPECT_EQ(client->window().members.front().user, 5);
    // An MBR line for a user already listed replaces that user's entry. The count stays at four,
    // and user 2 now leads band 1.
    client->handleLine("i MBR 2 1\t1.9\tFM\tCQ\tOP2\t12:05\t10.0.0.3\r\n");
    EXPECT_EQ(client->window().members.size(), 4u);
    EXPECT_EQ(client->window().members.front().user, 2);
    client->handleLine("i BYE 2\r\n");
    EXPECT_EQ(client->window().members.size(), 3u);
    // BYE removes the entry, and the pane logs it with the entry's last text, with tabs as spaces
    // and ":2" appended.
    EXPECT_TRUE(client->window().pane.back().ends_with("Disconnect: 1.9 FM CQ OP2 12:05 10.0.0.3:2"));
}

TEST_F(ClientProtocol, RecordLinesGoToTheFrameAndJunkIsIgnored)
{
    // A comma-separated QSO record that the client accepts. It is reused unchanged for every
    // record kind below.
    const std::string record = "1131085800,JA1ABC,599,10M,599,13M,13,1,,0,1,0,2,1,2,OP,memo";
    const std::vector<std::string> passed = {
        "3 Q: " + record + "\r\n", "3 A: " + record + "\r\n", "3 B: " + record + "\r\n",
        "3 L: " + record + "\r\n", "3 D: " + record + "\r\n", "3 W: 1,101\r\n", "3 WC: 1,101\r\n",
        "3 M: 1\t7012340\tCW\tJA1ABC\t13M\r\n"};
    // Each line in the passed list maps to one NetKind in the expected list, in the same order.
    for (const auto& line : passed)
        client->handleLine(line);
    // Record lines that do not make a valid QSO are refused like junk.
    const std::vector<std::string> ignored = {"ERR\r\n", "", "\r\n", "x Q: 1,2\r\n", "3 ZZ: 1\r\n",
                                              std::string("3 \0Q: a\r\n", 9), "i\r\n", "i UID x\r\n",
                                              "i MBR\r\n", "SOCKET_ERROR(short)\n", "SOCKET_ERROR\n",
                                              "3 A: x\r\n", "3 B: x\r\n", "3 L: x\r\n", "3 D: x\r\n",
                                              "3 Q:\r\n", "3 Q: 1,2\r\n",
                                              "3 Q: 99999999999999999999,J@#,x,y,z,,,,,,99,99,99,99,99,,\r\n"};
    for (const auto& line : ignored)
        client->handleLine(line);
    // Each passed line reaches the frame as its kind and the rest of the line.
    const std::vector<std::pair<NetKind, std::string>> expected = {
        {NetKind::Qso, record}, {NetKind::AfterImage, record}, {NetKind::BeforeImage, record},
        {NetKind::Lock, record}, {NetKind::Delete, record}, {NetKind::Wanted, "1,101"},
        {NetKind::WantedCleared, "1,101"},
        {NetKind::Spot, "1\t7012340\tCW\tJA1ABC\t13M"}};
    // Only the passed lines reach the sink. Every ignored line, including a NUL inside the kind, a
    // non-numeric user and an overflowing time, posts nothing.
    ASSERT_EQ(sink.sent.size(), passed.size());
    const auto lines = sink.sentOf<NetLine>();
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i].user, 3) << passed[i];
        EXPECT_EQ(lines[i].kind, expected[i].first) << passed[i];
        EXPECT_EQ(lines[i].record, expected[i].second) << passed[i];
    }
    // The "i UID x" line has no number, so the own user number keeps its unset value of -1.
    EXPECT_EQ(client->ownUserNumber(), -1);
    // Each refused record is in the network log with its reason.
    const std::string written = log();
    // The refused over-long record is logged with its fields intact, so its text can be searched
    // for here.
    EXPECT_NE(written.find("J@#,x,y,z"), std::string::npos) << written;
    EXPECT_NE(written.find("refused 3 D: "), std::string::npos) << written;
}

TEST_F(ClientProtocol, ChatLinesBecomeMessagesAndUrgentOnesPopUp)
{
    // "T!" marks an urgent chat. The tab inside the text splits the message.
    client->handleLine("3 T!: 7 OP3 > " + text::toCp932("至急\t14MHzへ") + "\r\n");
    ASSERT_EQ(sink.sent.size(), 1u);
    const auto chats = sink.sentOf<NetChat>();
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_TRUE(chats[0].urgent);
    // The tab becomes CRLF in the posted message text.
    EXPECT_EQ(text::fromCp932(chats[0].text), "7 OP3 > 至急\r\n14MHzへ");
    const auto& pane = client->window().pane;
    // In the pane the tab starts a new line. The header and first part end the second-last line,
    // and the rest is the last line.
    EXPECT_TRUE(pane[pane.size() - 2].ends_with("7 OP3 > 至急"));
    EXPECT_EQ(pane.back(), "14MHzへ");
    // The log stores the chat in CP932, not in the decoded form.
    EXPECT_NE(log().find(text::toCp932("14MHzへ")), std::string::npos);
}

TEST_F(ClientProtocol, ChatKeys)
{
    KeyEvent k;
    k.key = Key::Letter;
    k.ctrl = true;
    // The Ctrl letters paired with the action each one yields. Ctrl+K and Ctrl+W both clear, and
    // Ctrl+B has no action.
    const std::vector<std::pair<char, ChatKey>> ctrl = {
        {'A', ChatKey::CaretToStart}, {'E', ChatKey::CaretToEnd}, {'K', ChatKey::Cleared},
        {'W', ChatKey::Cleared}, {'B', ChatKey::None}};
    for (auto [letter, action] : ctrl) {
        k.letter = letter;
        EXPECT_EQ(client->chatKey(k, ""), action) << letter;
    }
    KeyEvent altZ;
    altZ.key = Key::Letter;
    altZ.letter = 'Z';
    altZ.alt = true;
    // Alt+Z both returns ToCallsign and posts a focus request for the console's callsign control.
    EXPECT_EQ(client->chatKey(altZ, ""), ChatKey::ToCallsign);
    ASSERT_TRUE(std::holds_alternative<FocusWindow>(sink.posted.back()));
    EXPECT_EQ(std::get<FocusWindow>(sink.posted.back()).window, Window::Console);
    EXPECT_EQ(std::get<FocusWindow>(sink.posted.back()).control, Control::Callsign);
    KeyEvent escape;
    escape.key = Key::Escape;
    EXPECT_EQ(client->chatKey(escape, ""), ChatKey::ToConsole);
    ASSERT_TRUE(std::holds_alternative<ReturnToConsole>(sink.posted.back()));
    EXPECT_EQ(std::get<ReturnToConsole>(sink.posted.back()).from, Window::Network);
    KeyEvent enter;
    enter.key = Key::Enter;
    enter.shift = true;
    EXPECT_EQ(client->chatKey(enter, "hi"), ChatKey::Sent);   // not connected: nothing goes out
    // Enter posts a new FocusWindow, since the previous last post was Escape's ReturnToConsole.
    EXPECT_TRUE(std::holds_alternative<FocusWindow>(sink.posted.back()));
}

// The mend: the clock is set when the process may; otherwise the message says
// it was not, instead of claiming a correction.
TEST_F(ClientProtocol, TimeCorrection)
{
    client->connect("127.0.0.1", 1, "login");   // reads TimeAdj; the connection itself fails later
    clock.allowed = true;
    // The fields are year, month, a third field, day, hour, minute, second and milliseconds. They
    // are read as UTC, which gives 1131021000.
    client->handleLine("i TIME 2005,11,4,3,12,30,0,250\r\n");
    ASSERT_EQ(clock.set.size(), 1u);
    EXPECT_EQ(clock.set[0], 1131021000);   // 2005-11-03 12:30:00 UTC
    // The value in parentheses is the clock's reading before the correction, shown in Japan time.
    EXPECT_TRUE(client->window().pane.back().ends_with("info 時刻補正しました(補正前06:30)。"))
        << client->window().pane.back();
    clock.allowed = false;
    client->handleLine("i TIME 2005,11,4,3,12,30,0,250\r\n");
    // With setting refused, the clock setter records no second call, and the message states the
    // reason instead.
    EXPECT_EQ(clock.set.size(), 1u);
    EXPECT_TRUE(client->window().pane.back().ends_with("info 時刻補正できませんでした(時刻を設定する権限がありません)。"));
    // Month 13 is out of range, so the message names the server's time as invalid.
    client->handleLine("i TIME 2005,13,4,3,12,30,0,250\r\n");
    EXPECT_TRUE(client->window().pane.back().ends_with("(サーバの時刻が不正です)。"));
}

// Window 9's times are the Japan time every other clock shows, also on a
// machine whose zone is UTC.
TEST_F(ClientProtocol, PaneTimesAreJapanTimeOnAUtcMachine)
{
    // The zone stays UTC only while this scope lives.
    ZoneScope zone("UTC");
    client->handleLine("3 T: 7 OP3 > hello\r\n");
    ASSERT_FALSE(client->window().pane.empty());
    // Pane stamps are Japan time: the test clock's reading shows as 06:30 even though the local
    // zone is UTC.
    EXPECT_TRUE(client->window().pane.back().starts_with("06:30 ")) << client->window().pane.back();
    client->connect("127.0.0.1", 1, "login");
    clock.allowed = true;
    client->handleLine("i TIME 2005,11,4,3,12,30,0,250\r\n");
    EXPECT_TRUE(client->window().pane.back().ends_with("(補正前06:30)。")) << client->window().pane.back();
}

TEST_F(ClientProtocol, TimeLinesAreIgnoredWithoutTimeAdj)
{
    // TimeAdj is turned off before connect, because connect is where the setting is read.
    settings.setInt("Network", "TimeAdj", 0);
    client->connect("127.0.0.1", 1, "login");
    const std::size_t pane = client->window().pane.size();
    clock.allowed = true;
    client->handleLine("i TIME 2005,11,4,3,12,30,0,250\r\n");
    EXPECT_TRUE(clock.set.empty());
    // A TIME line without TimeAdj neither sets the clock nor adds a pane line.
    EXPECT_EQ(client->window().pane.size(), pane);
}

} // namespace
} // namespace hanto::test
