// Whole stations on loopback: main frames, real clients and the built-in server
// of the first station. QSOs, edits, deletes, chat, leaving and coming back,
// upload and download travel through real sockets.
#include "LoopbackPeer.h"
#include "NetStation.h"

#include "document/ExportFlow.h"
#include "formats/FormatRegistry.h"
#include "log/BinaryLog.h"
#include "log/CQso.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace hanto::test {
namespace {

// Every station loads the same minimal profile, so all share one callsign.
const char* kIni = "[Profile]\nCallsign=JA1ZZZ\n";

// Each QSO in log order as its text line. withoutTx zeroes txNumber on a copy first, so logs that
// differ only in TX numbers compare equal.
std::vector<std::string> lines(const CHantoDoc& doc, bool withoutTx = false)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < doc.count(); ++i) {
        CQso q = doc.qso(i);
        if (withoutTx)
            q.txNumber = 0;
        out.push_back(q.toLine());
    }
    return out;
}

// Takes its argument by value, so sorting leaves the caller's vector alone; logs filled in arrival
// order are compared this way.
std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// The stations are owned through unique_ptr; run pumps every station's event loop until a
// condition holds or the time runs out.
class Group : public ::testing::Test {
protected:
    // Station 0 runs the server; every station connects to it.
    void make(int count, std::string_view ini = kIni)
    {
        for (int i = 0; i < count; ++i) {
            stations.push_back(std::make_unique<NetStation>(ini));
            stations.back()->start();
        }
        // The server starts only after every station exists; then each station, station 0
        // included, connects to it as a client.
        port = stations[0]->startServer();
        for (auto& s : stations)
            s->connectTo(port);
        // A user number at every client means the server has answered every login.
        ASSERT_TRUE(run([&] {
            for (auto& s : stations)
                if (s->client->ownUserNumber() < 0)
                    return false;
            return true;
        }));
        // A status line goes out once it has stayed the same for one tick.
        for (auto& s : stations) {
            s->frame->onTimer(CMainFrame::kKeepAliveTimer);
            s->host.fireTimer(CMainFrame::kStatusNowTimer);
        }
        // Every member list must hold every station, itself included, so each test starts from a
        // full roster.
        ASSERT_TRUE(run([&] {
            for (auto& s : stations)
                if (s->client->window().members.size() != stations.size())
                    return false;
            return true;
        }));
    }
    // Raw pointers for runStations, which takes the set of stations it pumps.
    std::vector<NetStation*> all()
    {
        std::vector<NetStation*> out;
        for (auto& s : stations)
            out.push_back(s.get());
        return out;
    }
    // Returns false if done never held within ms milliseconds (5000 by default).
    bool run(const std::function<bool()>& done, int ms = 5000) { return runStations(all(), done, ms); }
    // True once every document holds exactly qsos entries.
    bool everyoneHas(std::size_t qsos)
    {
        return run([&] {
            for (auto& s : stations)
                if (s->doc->count() != qsos)
                    return false;
            return true;
        });
    }
    // Fills the callsign and received number in the console and commits, as an operator would; the
    // received number defaults to "13M".
    void logQso(NetStation& s, const std::string& call, const std::string& number = "13M")
    {
        s.frame->console().setFieldText(ConsoleField::Callsign, call);
        s.frame->console().setFieldText(ConsoleField::ReceivedNumber, number);
        s.frame->send(QsoCommitted{});
    }

    std::vector<std::unique_ptr<NetStation>> stations;
    int port = 0;
};

TEST_F(Group, AQsoAtOneStationReachesEveryLog)
{
    make(4);
    // The TX number is set before the commit, so the test can check that 3 survives the trip
    // through the server.
    stations[2]->frame->console().setTxNumber(3);
    logQso(*stations[2], "JA1ABC");
    ASSERT_TRUE(everyoneHas(1));
    // Its own copy came back from the server too: shared, with the TX number
    // as logged, on disk and in the Cabrillo line.
    ASSERT_TRUE(run([&] { return stations[2]->doc->qso(0).shared; }));
    for (auto& s : stations) {
        const CQso& q = s->doc->qso(0);
        EXPECT_EQ(q.callsign, "JA1ABC");
        EXPECT_EQ(q.txNumber, 3);
        EXPECT_TRUE(q.shared);
        // The file on disk equals the in-memory binary form byte for byte, so each received QSO
        // was also written out.
        EXPECT_EQ(TempDir::read(s->doc->fileName()), s->doc->binaryLogBytes());
        std::string cabrillo = exportBytes(*s->doc, kExportCabrillo);
        const std::size_t at = cabrillo.find("JA1ABC");
        ASSERT_NE(at, std::string::npos) << cabrillo;
        // The text runs from the start of the export through the JA1ABC record, whose last field
        // is the TX number, with or without a trailing CR.
        const std::string line = cabrillo.substr(0, cabrillo.find('\n', at));
        EXPECT_TRUE(line.ends_with(" 3\r") || line.ends_with(" 3")) << line;
    }
    EXPECT_EQ(stations[1]->client->window().members.size(), 4u);
}

// A raw client's junk record reaches no station and no log; the sender hears
// why, and the next good record goes through.
TEST_F(Group, AMalformedRecordFromARawClientGoesNowhere)
{
    // The raw client joins as a third user and is not one of the stations.
    make(2);
    RawClient raw;
    ASSERT_TRUE(raw.connect(port));
    ASSERT_TRUE(raw.send("2\t7\tCW\tCQ\tRAW\t12:00\t10.0.0.9 0.1.0.0\r\n"));
    // A loaded machine may take a while to accept and greet the client; the
    // other stations' status lines may reach it before its number does.
    auto uid = raw.readLine(10000);
    // Status lines from the other stations may come first; they are skipped until the number
    // arrives.
    while (uid && !uid->starts_with("i UID "))
        uid = raw.readLine(10000);
    ASSERT_TRUE(uid && uid->starts_with("i UID ")) << uid.value_or("(nothing)");
    // Cuts the number out of "i UID n\r\n": 6 bytes of prefix and 2 of CR LF, so "i UID 2\r\n"
    // gives "2".
    const std::string me = uid->substr(6, uid->size() - 8);
    // A time far too long and a callsign of stray characters, then an empty Q: and a short D:;
    // none of these may be relayed.
    ASSERT_TRUE(raw.send("Q: 99999999999999999999,J@#,x,y,z,,,,,,99,99,99,99,99,,\r\n"));
    ASSERT_TRUE(raw.send("Q:\r\nD: 1,2,3\r\n"));
    const std::string good = "1131085800,JA1GOOD,599,10M,599,13M,13,1,,0,2,0,3,1,4,OP,after the junk";
    ASSERT_TRUE(raw.send("Q: " + good + "\r\n"));
    ASSERT_TRUE(everyoneHas(1));
    // A condition that never holds just pumps every loop for 200 ms, giving any stray record time
    // to show up.
    runStations(all(), [] { return false; }, 200);
    for (auto& s : stations) {
        ASSERT_EQ(s->doc->count(), 1u);
        EXPECT_EQ(s->doc->qso(0).callsign, "JA1GOOD");
        // The size on disk checks that nothing from the junk was written beside the good record.
        EXPECT_EQ(TempDir::read(s->doc->fileName()).size(), 2 * kRecordSize);
    }
    // Everything the raw client hears up to the relay of the good record must include a T: line
    // under its own number and no relay of the junk Q: or D:.
    const std::string heard = raw.readUntil(me + " Q: " + good);
    EXPECT_NE(heard.find(me + " T: "), std::string::npos) << heard;
    EXPECT_EQ(heard.find(me + " Q: 9999"), std::string::npos) << heard;
    EXPECT_EQ(heard.find(me + " D: "), std::string::npos) << heard;
    // The server's user log names the refused sender.
    const std::string userLog = TempDir::read(stations[0]->server->userLogPath());
    EXPECT_NE(userLog.find("Refused " + me), std::string::npos) << userLog;
}

TEST_F(Group, EditsAndDeletesPropagate)
{
    make(3);
    logQso(*stations[0], "JA1ABC");
    logQso(*stations[0], "JA2XYZ");
    ASSERT_TRUE(everyoneHas(2));
    NetStation& editor = *stations[1];
    CQso& q = editor.doc->qso(0);
    const std::string before = q.toLine();
    // The lock goes out first, and the test waits until it reaches station 2 before the edit is
    // sent.
    editor.frame->send(QsoLocked{before});
    ASSERT_TRUE(run([&] { return stations[2]->doc->qso(0).isLocked(); }));
    // q refers into the editor's document, so this changes the local record; LogEdited then
    // carries both the old and the new line.
    q.receivedNumber = "20M";
    q.memo = "corrected";
    editor.frame->send(LogEdited{before, q.toLine()});
    ASSERT_TRUE(run([&] {
        for (auto& s : stations)
            if (s->doc->qso(0).memo != "corrected" || s->doc->qso(0).receivedNumber != "20M")
                return false;
        return true;
    }));
    // The delete goes through station 2's document rather than its frame and still reaches
    // everyone; index 1 is JA2XYZ, so JA1ABC remains.
    stations[2]->doc->deleteQso(1);
    ASSERT_TRUE(everyoneHas(1));
    for (auto& s : stations)
        EXPECT_EQ(s->doc->qso(0).callsign, "JA1ABC");
}

TEST_F(Group, ChatAndUrgentChat)
{
    make(3);
    stations[1]->client->setPrompt("7 OP1 > ");
    // A two-line chat with false for not urgent: the first line ends with the prompt and text, the
    // second stands alone, and no popup opens.
    stations[1]->client->sendChat("こんにちは\n二行目", false);
    ASSERT_TRUE(run([&] {
        for (auto& s : stations)
            if (s->frame->console().statusBar().simpleText.find("こんにちは") == std::string::npos)
                return false;
        return true;
    }));
    const auto& pane = stations[2]->client->window().pane;
    ASSERT_GE(pane.size(), 2u);
    EXPECT_TRUE(pane[pane.size() - 2].ends_with("7 OP1 > こんにちは")) << pane[pane.size() - 2];
    EXPECT_EQ(pane.back(), "二行目");
    EXPECT_FALSE(stations[0]->frame->popup().visible());

    // With true, the popup opens at every station, the sender's included.
    stations[2]->client->sendChat("QRV 14MHz", true);
    ASSERT_TRUE(run([&] {
        for (auto& s : stations)
            if (!s->frame->popup().visible())
                return false;
        return true;
    }));
    EXPECT_EQ(stations[0]->frame->popup().title(), "緊急メッセージ");
    EXPECT_TRUE(stations[0]->frame->popup().text().ends_with("> QRV 14MHz")) << stations[0]->frame->popup().text();
}

TEST_F(Group, LeavingShowsByeAndTheSlotIsGivenAgain)
{
    make(3);
    const int leaving = stations[2]->client->ownUserNumber();
    stations[2]->frame->disconnectCommand();
    // The disconnect takes effect at once: the client is inactive before any loop runs.
    EXPECT_FALSE(stations[2]->client->isActive());
    ASSERT_TRUE(run([&] { return stations[0]->client->window().members.size() == 2; }));
    const auto& pane = stations[0]->client->window().pane;
    EXPECT_TRUE(std::any_of(pane.begin(), pane.end(),
                            [](const std::string& l) { return l.find("Disconnect: ") != std::string::npos; }));
    EXPECT_FALSE(stations[2]->frame->reconnectPending());   // the operator's own choice
    // The server frees the slot only after its loop has seen the user leave; reconnecting then
    // gives the same number back.
    ASSERT_TRUE(run([&] { return stations[0]->server->userCount() == 2; }));
    stations[2]->connectTo(port);
    ASSERT_TRUE(run([&] { return stations[2]->client->ownUserNumber() >= 0; }));
    EXPECT_EQ(stations[2]->client->ownUserNumber(), leaving);
}

TEST_F(Group, TwentyStationsAndTheTwentyFirstIsTurnedAway)
{
    make(20);
    NetStation extra(kIni);
    extra.start();
    extra.connectTo(port);
    stations.push_back(nullptr);   // keep the loop over the group only
    stations.pop_back();
    std::vector<NetStation*> everyone = all();
    everyone.push_back(&extra);
    // The extra station is pumped only through everyone; the full server answers ERR and closes,
    // which leaves the client inactive.
    ASSERT_TRUE(runStations(everyone, [&] { return !extra.client->isActive(); }));
    EXPECT_EQ(extra.client->ownUserNumber(), -1);
    EXPECT_FALSE(extra.frame->reconnectPending());   // "ERR" is no reason to hammer a full server
    EXPECT_EQ(stations[0]->server->userCount(), 20);
}

TEST_F(Group, ReconnectCountdownWithAuto)
{
    // The server station first, so the others can be told its port before they start.
    stations.push_back(std::make_unique<NetStation>(kIni));
    stations[0]->start();
    port = stations[0]->startServer();
    // The auto station can be told the port only after startServer returns.
    const std::string ini = std::string(kIni) + "[Network]\nAuto=1\nAddress=127.0.0.1\nPort=" + std::to_string(port) + "\n";
    stations.push_back(std::make_unique<NetStation>(ini));
    stations[1]->start();   // "Auto" connects at start-up
    stations[0]->connectTo(port);
    ASSERT_TRUE(run([&] { return stations[1]->client->ownUserNumber() >= 0 && stations[0]->client->ownUserNumber() >= 0; }));

    // Stopping the server drops every user; the auto station, logged in until then, must start its
    // countdown.
    stations[0]->server->shutdown();
    ASSERT_TRUE(run([&] { return stations[1]->frame->reconnectPending(); }));
    EXPECT_FALSE(stations[1]->client->isActive());
    const auto& pane = stations[1]->client->window().pane;
    EXPECT_TRUE(std::any_of(pane.begin(), pane.end(),
                            [](const std::string& l) { return l.ends_with("info サーバから切断されました。"); }));
    ASSERT_TRUE(stations[0]->server->start(port));
    // After 20 reconnect ticks the status shows one tick left and nothing has connected; the 21st
    // tick starts the connection.
    for (int i = 0; i < 20; ++i)
        stations[1]->host.fireTimer(CMainFrame::kReconnectTimer);
    EXPECT_EQ(stations[1]->client->window().status, "サーバへ再接続する準備をしています...(1)");
    EXPECT_FALSE(stations[1]->client->isActive());
    stations[1]->host.fireTimer(CMainFrame::kReconnectTimer);
    ASSERT_TRUE(run([&] { return stations[1]->client->ownUserNumber() >= 0; }));
    EXPECT_FALSE(stations[1]->frame->reconnectPending());
}

// A server killed without "i END" is a lost connection once logged in.
TEST_F(Group, AServerThatVanishesStartsTheCountdown)
{
    stations.push_back(std::make_unique<NetStation>(kIni));
    stations[0]->start();
    // The listener stands in for a server: it sends only a user number and then closes.
    Listener fakeServer;
    const std::string ini = std::string(kIni) + "[Network]\nAuto=1\nAddress=127.0.0.1\nPort=" +
                            std::to_string(fakeServer.port()) + "\n";
    stations[0] = std::make_unique<NetStation>(ini);
    stations[0]->start();
    // accept waits for the auto station, which began connecting in start().
    RawClient peer(fakeServer.accept());
    ASSERT_TRUE(run([&] { return stations[0]->client->isConnected(); }));
    peer.send("i UID 4\r\n");
    ASSERT_TRUE(run([&] { return stations[0]->client->ownUserNumber() == 4; }));
    peer.close();
    ASSERT_TRUE(run([&] { return stations[0]->frame->reconnectPending(); }));
}

// record sets fixed reports and numbers and converts the operator and memo to CP932, the form in
// which operatorName is read back later.
class Transfer : public Group {
protected:
    static CQso record(const std::string& call, std::int64_t time, int band, int tx, const std::string& op,
                       const std::string& memo)
    {
        return CQso(time, call, 599, "10M", 599, "13M", "13", 1, "", 0, band, 0, 2, 1, tx, text::toCp932(op),
                    text::toCp932(memo));
    }
};

TEST_F(Transfer, DownloadBringsTheServerStationsLogWhole)
{
    make(3);
    NetStation& server = *stations[0];
    // A name with blanks and a memo with a comma check that each comma-separated record arrives
    // whole.
    server.doc->appendQso(std::make_unique<CQso>(record("JA1ABC", 1131085800, 1, 0, "山田 太郎", "メモ あり, カンマ")));
    server.doc->appendQso(std::make_unique<CQso>(record("JA2XYZ/1", 1131085900, 2, 0, "OP 2", "  blanks  ")));
    for (int i = 0; i < 200; ++i)
        server.doc->appendQso(std::make_unique<CQso>(record("JA3A" + std::to_string(i), 1131086000 + i, 3, 0, "鈴木 花子", "表示")));
    // 202 QSOs in slices of 50 make five slices (50, 50, 50, 50, 2); busyDepth back at 0 shows the
    // busy state ended after the last one.
    server.frame->transferSlice = 50;   // several slices, each from the event loop
    NetStation& asking = *stations[1];
    asking.frame->downloadLog();
    ASSERT_TRUE(run([&] { return asking.doc->count() == server.doc->count(); }));
    EXPECT_EQ(lines(*asking.doc), lines(*server.doc));
    EXPECT_EQ(stations[2]->doc->count(), 0u);   // directed to the asking station only
    EXPECT_EQ(server.host.busyDepth, 0);
}

TEST_F(Transfer, UploadSendsUnsharedQsosOfTheBandOnce)
{
    make(2);
    NetStation& up = *stations[1];
    const int band = up.frame->console().band();
    // Of the four QSOs, only JA1ABC and JA1JKL are on the console's band and unshared, so the
    // server receives exactly those two, in that order.
    up.doc->appendQso(std::make_unique<CQso>(record("JA1ABC", 1131085800, band, 2, "佐藤 一郎", "メモ 1")));
    CQso shared = record("JA1DEF", 1131085860, band, 0, "OP", "shared");
    shared.shared = true;   // came back from the server earlier
    up.doc->appendQso(std::make_unique<CQso>(shared));
    up.doc->appendQso(std::make_unique<CQso>(record("JA1GHI", 1131085920, band + 1, 2, "OP", "other band")));
    up.doc->appendQso(std::make_unique<CQso>(record("JA1JKL", 1131085980, band, 2, "OP", "two")));
    up.frame->uploadLog();
    EXPECT_EQ(up.frame->statusBar().pane0, "アップロード完了。");
    // qso(3) turns shared only when its echo from the server returns.
    ASSERT_TRUE(run([&] { return stations[0]->doc->count() == 2 && up.doc->qso(3).shared; }));
    EXPECT_EQ(up.doc->qso(3).txNumber, 2);   // kept as logged
    EXPECT_EQ(stations[0]->doc->qso(0).toLine(), up.doc->qso(0).toLine());
    EXPECT_EQ(stations[0]->doc->qso(1).toLine(), up.doc->qso(3).toLine());
    EXPECT_EQ(text::fromCp932(stations[0]->doc->qso(0).operatorName), "佐藤 一郎");
    // A second upload finds nothing left to share on this band.
    up.frame->uploadLog();
    runStations(all(), [] { return false; }, 200);
    EXPECT_EQ(stations[0]->doc->count(), 2u);
}

// Twenty stations log and send their status at contest rates for a fixed number
// of rounds; every log ends the same, nothing lost or doubled.
TEST_F(Group, LoadTwentyStationsEndWithTheSameLog)
{
    make(20);
    // 20 stations times 12 rounds make 240 QSOs; each callsign "JA<i>R<round>" is unique, so 240
    // distinct lines prove that nothing was doubled.
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < stations.size(); ++i) {
            logQso(*stations[i], "JA" + std::to_string(i) + "R" + std::to_string(round));
            stations[i]->frame->onTimer(CMainFrame::kKeepAliveTimer);
        }
        for (auto& s : stations)
            s->host.wallClock += 7;
        // Only 20 ms per round, so later rounds start while earlier traffic is still in flight.
        runStations(all(), [] { return false; }, 20);
    }
    const std::size_t total = stations.size() * kRounds;
    ASSERT_TRUE(everyoneHas(total));
    // Arrival order differs between stations, so the logs are compared sorted.
    const auto reference = sorted(lines(*stations[0]->doc));
    EXPECT_EQ(std::set<std::string>(reference.begin(), reference.end()).size(), total);
    for (auto& s : stations)
        EXPECT_EQ(sorted(lines(*s->doc)), reference);
}

} // namespace
} // namespace hanto::test
