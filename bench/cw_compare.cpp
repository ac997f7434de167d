// hanto_cw_compare: the program's keyer beside Debian's cwdaemon, keying the
// same text at the same speed on a pseudo-terminal's DTR line, one after the
// other in rounds (so both see the same machine), idle and under two busy
// processes. Every DTR change of both is stamped by the same preloaded
// ioctl() shim (cw_modemline_shim.cpp) and each mark and space is compared
// with its ideal length. Run by hand through bench/cw_vs_cwdaemon.sh.
//
//   hanto_cw_compare --shim PATH [--rounds N] [--wpm W] [--text T] [--out DIR]
//                    [--conditions idle,busy]
//   hanto_cw_compare key DEVICE PRIORITY WPM TEXT    (one run of Hanto's keyer)
//
// The program's keyer runs in a process of its own, as cwdaemon does, through
// the keyer station and the serial-line output exactly as the settings'
// serial keying drives it; once with "Priority" 1 (normal scheduling) and
// once with 3 (real-time FIFO where allowed).
#include "CwElementStats.h"
#include "keyer/CwClock.h"
#include "keyer/HidDevice.h"
#include "keyer/KeyerStation.h"
#include "keyer/SerialKeyLine.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace hanto;

namespace {

constexpr const char* kDefaultText = "CQ TEST DE JA1ZZZ JA1ZZZ TEST 5NN 10H TU";
constexpr int kCwdaemonPort = 16789;

// ---- one run of the program's keyer ---------------------------------------------

class NoHid : public HidBackend {
public:
    std::vector<HidDeviceInfo> enumerate(std::uint16_t, std::uint16_t) override { return {}; }
    std::unique_ptr<HidDevice> open(const HidDeviceInfo&) override { return nullptr; }
};

class NullSink : public EventSink {
public:
    void send(const Event&) override {}
    void post(Event) override {}
};

int keyOnce(const std::string& device, int priority, int wpm, const std::string& text)
{
    NullSink frame;
    MonotonicClock clock;
    KeyerStation station(frame, clock, std::make_unique<NoHid>());
    station.setSerialOpener(&SerialKeyLine::open);
    station.choosePort(device);
    if (!station.outputError().empty()) {
        std::fprintf(stderr, "%s\n", station.outputError().c_str());
        return 1;
    }
    CwParams p;
    p.setWpm(wpm);
    p.setPriority(priority);
    station.setParams(p);
    station.setPriority(priority);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    station.sendText(text, false);
    while (station.isSending())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
}

// ---- the harness ------------------------------------------------------------------

struct Stamp {
    std::int64_t ns;
    std::int32_t lines;
    std::int32_t fd;
};

// The DTR edges in a stamp file: changes only, from the first key-down.
std::vector<std::int64_t> readKeyEdges(const std::string& path)
{
    std::vector<std::int64_t> edges;
    std::ifstream in(path, std::ios::binary);
    std::uint64_t count = 0;
    if (!in.read(reinterpret_cast<char*>(&count), sizeof count))
        return edges;
    in.seekg(64);
    bool down = false;
    for (std::uint64_t i = 0; i < count; ++i) {
        Stamp s{};
        if (!in.read(reinterpret_cast<char*>(&s), sizeof s))
            break;
        const bool dtr = (s.lines & TIOCM_DTR) != 0;
        if (dtr == down || (edges.empty() && !dtr)) {
            down = dtr;
            continue;
        }
        down = dtr;
        edges.push_back(s.ns);
    }
    return edges;
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, bool quiet)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const auto& e : extraEnv)
        env.push_back(e);
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool waitExit(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

// A pseudo-terminal kept open (both sides) while a keyer uses its slave.
struct Pty {
    int master = -1, slave = -1;
    std::string path;
    Pty()
    {
        char name[128] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = name;
    }
    ~Pty()
    {
        ::close(slave);
        ::close(master);
    }
};

bool sendUdp(int sock, const std::string& bytes)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kCwdaemonPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return sendto(sock, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(bytes.size());
}

// cwdaemon keys the text; its reply request tells when it has gone out.
bool runCwdaemon(const std::string& shim, const std::string& stampFile, int wpm, const std::string& text)
{
    Pty pty;
    if (pty.path.empty())
        return false;
    const std::string device = pty.path.substr(std::strlen("/dev/"));
    const pid_t pid = spawn({"cwdaemon", "-n", "-d", device, "-x", "n", "-p", std::to_string(kCwdaemonPort),
                             "-s", std::to_string(wpm), "-y", "n"},
                            {"LD_PRELOAD=" + shim, "HANTO_STAMP_FILE=" + stampFile}, true);
    if (pid < 0)
        return false;
    const int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Ready once it answers an echo request; started processes are not timed.
    bool ready = false;
    for (int i = 0; i < 100 && !ready; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sendUdp(sock, "\x1bh" "ready");
        sendUdp(sock, " ");
        pollfd p{sock, POLLIN, 0};
        if (poll(&p, 1, 1000) > 0) {
            char buffer[256];
            ready = recv(sock, buffer, sizeof buffer, 0) > 0;
        }
    }
    bool done = false;
    if (ready) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sendUdp(sock, "\x1bh" "done");
        sendUdp(sock, text);
        pollfd p{sock, POLLIN, 0};
        if (poll(&p, 1, 120000) > 0) {
            char buffer[256];
            done = recv(sock, buffer, sizeof buffer, 0) > 0;
        }
    }
    sendUdp(sock, "\x1b" "5");
    ::close(sock);
    waitExit(pid, std::chrono::seconds(5));
    return done;
}

bool runHanto(const std::string& self, const std::string& shim, const std::string& stampFile, int priority,
              int wpm, const std::string& text)
{
    Pty pty;
    if (pty.path.empty())
        return false;
    const pid_t pid = spawn({self, "key", pty.path, std::to_string(priority), std::to_string(wpm), text},
                            {"LD_PRELOAD=" + shim, "HANTO_STAMP_FILE=" + stampFile}, false);
    return pid > 0 && waitExit(pid, std::chrono::seconds(120));
}

// Two processes that keep a core each busy, each ending by itself after
// `limit` even if this program dies first.
std::vector<pid_t> startBusyLoad(int count, unsigned limitSeconds)
{
    std::vector<pid_t> pids;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(limitSeconds);
            volatile unsigned long spin = 0;
            for (;;)
                spin = spin + 1;
        }
        if (pid > 0)
            pids.push_back(pid);
    }
    return pids;
}

void stopBusyLoad(const std::vector<pid_t>& pids)
{
    for (pid_t pid : pids) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

long stealTicks()
{
    std::ifstream in("/proc/stat");
    std::string cpu;
    long v[8] = {};
    in >> cpu;
    for (long& x : v)
        in >> x;
    return v[7];
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::string(argv[1]) == "key")
        return keyOnce(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);

    std::string shim, out = "/tmp/hanto-cw-compare", text = kDefaultText, conditions = "idle,busy";
    int rounds = 4, wpm = 40;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--shim")
            shim = argv[i + 1];
        else if (a == "--rounds")
            rounds = std::atoi(argv[i + 1]);
        else if (a == "--wpm")
            wpm = std::atoi(argv[i + 1]);
        else if (a == "--text")
            text = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
        else if (a == "--conditions")
            conditions = argv[i + 1];
    }
    if (shim.empty() || rounds < 1 || wpm < 5 || wpm > 50) {
        std::fprintf(stderr, "usage: %s --shim PATH [--rounds N] [--wpm W] [--text T] [--out DIR] "
                             "[--conditions idle,busy]\n", argv[0]);
        return 2;
    }
    mkdir(out.c_str(), 0755);
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 2;

    // cwdaemon (libcw) spaces words by 10 units rather than 7, steadily and on
    // purpose; its word spaces are compared with that length.
    struct Keyer {
        const char* name;
        int priority;   // 0 for cwdaemon
        int wordUnits;
    };
    const Keyer keyers[] = {{"Hanto, Priority 1", 1, 7}, {"Hanto, Priority 3", 3, 7}, {"cwdaemon", 0, 10}};

    std::printf("text \"%s\" at %d WPM, %d rounds per condition, %zu key periods a text\n", text.c_str(),
                wpm, rounds, bench::idealPeriodsUs(text, wpm).size());
    std::printf("error = |length - ideal| of each mark and space (cwdaemon's word spaces: 10 units); "
                "shortened: over 0.5 ms short; merged: under half its length, or edges missing\n\n");
    bench::printStatsHeader(stdout);
    for (const std::string& condition : split(conditions, ',')) {
        const long stealBefore = stealTicks();
        const auto started = std::chrono::steady_clock::now();
        std::vector<pid_t> load;
        if (condition == "busy")
            load = startBusyLoad(2, static_cast<unsigned>(rounds * 3 * 40 + 60));
        std::map<std::string, std::vector<bench::ElementErrors>> runs;
        int failures = 0;
        for (int r = 0; r < rounds; ++r) {
            for (const Keyer& k : keyers) {
                const std::string file = out + "/" + condition + "-" + std::to_string(k.priority) + "-" +
                                         std::to_string(r) + ".stamps";
                const bool ok = k.priority == 0 ? runCwdaemon(shim, file, wpm, text)
                                                : runHanto(self, shim, file, k.priority, wpm, text);
                if (!ok) {
                    ++failures;
                    std::fprintf(stderr, "%s: %s round %d did not finish\n", condition.c_str(), k.name, r);
                    continue;
                }
                runs[k.name].push_back(
                    bench::elementErrors(readKeyEdges(file), bench::idealPeriodsUs(text, wpm, k.wordUnits)));
            }
        }
        stopBusyLoad(load);
        for (const Keyer& k : keyers)
            bench::printStats(stdout, condition.c_str(), k.name, bench::summarise(runs[k.name]));
        if (failures)
            std::printf("%-12s %d runs did not finish\n", condition.c_str(), failures);
        // Time the hypervisor gave neither core to this machine: no priority
        // inside it can make up for that.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%-12s %.0f s, steal %.2f s, load average %.1f\n", condition.c_str(), seconds,
                    static_cast<double>(stealTicks() - stealBefore) / static_cast<double>(sysconf(_SC_CLK_TCK)),
                    loadAverage());
        std::fflush(stdout);
    }
    return 0;
}
