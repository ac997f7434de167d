// The built-in server with plain sockets as its users: greeting, relay, the
// directed and requested lines, leaving, a full house, hostile input, a user
// who stops reading, and stopping while users sit connected.
#include "LoopbackPeer.h"
#include "TempDir.h"

#include "net/RelayServer.h"
#include "platform/EventQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/socket.h>

namespace hanto::test {
namespace {

using net::RelayServer;

// Posts from the server's threads land in a thread-safe queue.
struct QueueSink : EventSink {
    EventQueue queue;
    void send(const Event&) override {}
    void post(Event e) override { queue.post(std::move(e)); }
};

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string login(int band, const std::string& op)
{
    return std::to_string(band) + "\t" + "7\tCW\tCQ\t" + op + "\t12:00\t10.0.0." + op.substr(2) + " 0.1.0.0\r\n";
}

class Server : public ::testing::Test {
protected:
    Server() : server(dir.path(), &sink) { port = server.start(0) ? server.port() : 0; }
    ~Server() override { server.shutdown(); }

    // Connects a user who logs in and reads the greeting up to its own "i MBR".
    std::unique_ptr<RawClient> join(const std::string& op, int band = 2)
    {
        auto c = std::make_unique<RawClient>();
        EXPECT_TRUE(c->connect(port));
        EXPECT_TRUE(c->send(login(band, op)));
        auto uid = c->readLine();
        EXPECT_TRUE(uid && uid->starts_with("i UID ")) << uid.value_or("(nothing)");
        const std::string me = "i MBR " + uid->substr(6, uid->size() - 8) + " ";
        std::string greeting = c->readUntil(me);
        EXPECT_NE(greeting.find(me), std::string::npos);
        // Earlier users see nothing of the newcomer until it speaks.
        return c;
    }
    // The next line other than a member listing: a greeting lists whoever has
    // logged in by the time it is built, which may be a later user too.
    static std::optional<std::string> next(RawClient& c, int ms = 2000)
    {
        for (;;) {
            auto line = c.readLine(ms);
            if (!line || !line->starts_with("i MBR "))
                return line;
        }
    }
    bool waitFor(const std::function<bool()>& done, int ms = 3000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    TempDir dir;
    QueueSink sink;
    RelayServer server;
    int port = 0;
};

TEST_F(Server, GreetsWithNumberTimeAndMembers)
{
    auto first = join("OP0", 1);
    RawClient second;
    ASSERT_TRUE(second.connect(port));
    ASSERT_TRUE(second.send(login(3, "OP1")));
    EXPECT_EQ(second.readLine(), "i UID 1\r\n");
    auto time = second.readLine();
    ASSERT_TRUE(time);
    EXPECT_TRUE(time->starts_with("i TIME 20")) << *time;
    EXPECT_EQ(std::count(time->begin(), time->end(), ','), 7);
    EXPECT_EQ(second.readLine(), "i MBR 0 " + login(1, "OP0"));
    EXPECT_EQ(second.readLine(), "i MBR 1 " + login(3, "OP1"));
    EXPECT_EQ(server.userCount(), 2);
    EXPECT_TRUE(waitFor([&] { return readFile(server.serverLogPath()).find("new user 1") != std::string::npos; }));
    EXPECT_NE(readFile(server.serverLogPath()).find("OnStart"), std::string::npos);
}

TEST_F(Server, RelaysToEveryoneWithTheSendersNumber)
{
    std::vector<std::unique_ptr<RawClient>> users;
    for (int i = 0; i < 3; ++i)
        users.push_back(join("OP" + std::to_string(i)));
    ASSERT_TRUE(users[2]->send("T: 7 OP2 > hello all\r\n"));
    for (auto& u : users)
        EXPECT_EQ(next(*u), "2 T: 7 OP2 > hello all\r\n");
    ASSERT_TRUE(users[0]->send("I: 2\t7.012.34\tCW\tsp\tOP0\t12:01\t10.0.0.0\r\n"));
    for (auto& u : users)
        EXPECT_EQ(next(*u), "0 I: 2\t7.012.34\tCW\tsp\tOP0\t12:01\t10.0.0.0\r\n");
    // A newcomer's member list holds the latest status, not the login line.
    auto late = std::make_unique<RawClient>();
    ASSERT_TRUE(late->connect(port));
    ASSERT_TRUE(late->send(login(4, "OP3")));
    const std::string greeting = late->readUntil("i MBR 3");
    EXPECT_NE(greeting.find("i MBR 0 2\t7.012.34\tCW\tsp\tOP0\t12:01\t10.0.0.0\r\n"), std::string::npos);
}

// The mend: the record goes on whole after the target number, blanks and all.
TEST_F(Server, DirectedRecordsGoToOneUserWhole)
{
    auto asking = join("OP0");
    auto serverStation = join("OP1");
    ASSERT_TRUE(asking->send("G: -1\r\n"));
    ASSERT_TRUE(waitFor([&] { return !sink.queue.empty(); }));
    auto e = sink.queue.tryPop();
    ASSERT_TRUE(e);
    ASSERT_TRUE(std::holds_alternative<LogRequested>(*e));
    EXPECT_EQ(std::get<LogRequested>(*e).user, 0);
    const std::string record = "1131085800,JA1ABC,599,10M,599,13M,13,1,,0,1,0,2,1,0,Taro Yamada,memo with blanks, commas";
    ASSERT_TRUE(serverStation->send("Q2: 0 " + record + "\r\n"));
    EXPECT_EQ(next(*asking), "0 Q: " + record + "\r\n");
    ASSERT_TRUE(serverStation->send("T: done\r\n"));
    EXPECT_EQ(next(*serverStation), "1 T: done\r\n");   // nothing directed came back to the sender
    ASSERT_TRUE(serverStation->send("Q2: 17 " + record + "\r\n"));   // a free slot: dropped
    EXPECT_EQ(next(*asking), "1 T: done\r\n");
}

TEST_F(Server, ByeEndsTheUserAndTheSlotIsReused)
{
    auto a = join("OP0");
    auto b = join("OP1");
    ASSERT_TRUE(a->send("I: BYE\r\n"));
    EXPECT_EQ(next(*a), "i END\r\n");
    EXPECT_TRUE(a->waitClosed());
    EXPECT_EQ(next(*b), "i BYE 0\r\n");
    ASSERT_TRUE(waitFor([&] { return server.userCount() == 1; }));
    RawClient again;
    ASSERT_TRUE(again.connect(port));
    ASSERT_TRUE(again.send(login(2, "OP9")));
    EXPECT_EQ(again.readLine(), "i UID 0\r\n");
    EXPECT_TRUE(waitFor([&] { return readFile(server.userLogPath()).find("left.") != std::string::npos; }));
    EXPECT_EQ(readFile(server.userLogPath()).find('\t'), std::string::npos);   // tabs are blanks in the user log
}

TEST_F(Server, TheTwentyFirstGetsErr)
{
    std::vector<std::unique_ptr<RawClient>> users;
    for (int i = 0; i < RelayServer::kSlots; ++i)
        users.push_back(join("OP" + std::to_string(i)));
    RawClient extra;
    ASSERT_TRUE(extra.connect(port));
    extra.send(login(1, "OP99"));
    EXPECT_EQ(extra.readLine(), "ERR\r\n");
    EXPECT_TRUE(extra.waitClosed());
    EXPECT_EQ(server.userCount(), RelayServer::kSlots);
    EXPECT_TRUE(waitFor([&] { return readFile(server.serverLogPath()).find("refused.") != std::string::npos; }));
    ASSERT_TRUE(users[19]->send("T: still here\r\n"));
    EXPECT_EQ(next(*users[0]), "19 T: still here\r\n");
}

TEST_F(Server, HostileInputLeavesOthersUndisturbed)
{
    auto good = join("OP0");
    auto bad = join("OP1");
    std::string junk(200000, 'x');   // far over the line limit, then a line feed
    junk += "\r\n";
    junk += std::string("NUL\0in the middle\r\n", 19);
    junk += "\r\n\r\n   \r\nZZ: unknown\r\n";
    ASSERT_TRUE(bad->send(junk));
    EXPECT_EQ(next(*good), std::string("1 NUL\0in the middle\r\n", 21));
    EXPECT_EQ(next(*good), "1 ZZ: unknown\r\n");
    ASSERT_TRUE(bad->send("Q: half a li"));
    bad->close();   // vanishes mid-line
    EXPECT_EQ(next(*good), "i BYE 1\r\n");
    ASSERT_TRUE(good->send("T: alive\r\n"));
    EXPECT_EQ(next(*good), "0 T: alive\r\n");
    const std::string userLog = readFile(server.userLogPath());
    EXPECT_NE(userLog.find("line over 65536 bytes dropped"), std::string::npos);
    EXPECT_NE(userLog.find("unfinished line dropped"), std::string::npos);
}

// The mend: a user who stops reading is dropped once its backlog passes the
// bound; the relay to everyone else never waits for it.
TEST_F(Server, AStalledUserIsDroppedAndTheOthersGoOn)
{
    server.setOutputBound(256 * 1024);
    auto stalled = join("OP0");
    int small = 4096;
    ::setsockopt(stalled->fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    auto talker = join("OP1");
    auto listener = join("OP2");
    const std::string line = "T: " + std::string(3000, 'y') + "\r\n";
    int heard = 0;
    bool byeHeard = false;
    std::thread reader([&] {
        while (heard < 4000) {
            auto got = next(*listener, 5000);
            if (got && *got == "i BYE 0\r\n") {
                byeHeard = true;
                continue;
            }
            if (!got || *got != "1 " + line)
                break;
            ++heard;
        }
    });
    std::string burst;
    for (int i = 0; i < 4000; ++i)
        burst += line;
    std::thread writer([&] { talker->send(burst); });
    std::thread drain([&] {
        for (int i = 0; i < 4000; ++i)
            if (!next(*talker, 5000))
                break;
    });
    writer.join();
    drain.join();
    reader.join();
    EXPECT_EQ(heard, 4000);
    EXPECT_TRUE(byeHeard);
    ASSERT_TRUE(waitFor([&] { return server.userCount() == 2; }));
    EXPECT_TRUE(waitFor([&] {
        return readFile(server.userLogPath()).find("output backlog over 262144 bytes, user dropped") != std::string::npos;
    }));
    ASSERT_TRUE(talker->send("T: after\r\n"));
    EXPECT_EQ(next(*listener), "1 T: after\r\n");
}

TEST_F(Server, StoppingNeverWaitsForUsers)
{
    auto reading = join("OP0");
    auto stalled = join("OP1");
    RawClient silent;   // connected, never logs in: its thread sits in a read
    ASSERT_TRUE(silent.connect(port));
    ASSERT_TRUE(waitFor([&] { return server.userCount() == 3; }));
    const auto before = std::chrono::steady_clock::now();
    server.shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(next(*reading), "i END\r\n");
    EXPECT_TRUE(reading->waitClosed());
    EXPECT_TRUE(silent.waitClosed());
    EXPECT_EQ(server.userCount(), 0);
    // And it starts again on the same folder.
    ASSERT_TRUE(server.start(0));
    port = server.port();
    auto back = join("OP2");
    EXPECT_EQ(server.userCount(), 1);
}

} // namespace
} // namespace hanto::test
