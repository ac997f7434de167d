/*
 * Runs a throwaway X desktop for end-to-end tests: Xvfb on a display it picks itself, openbox as
 * window manager, and the program under test with its own home folder. Windows are found and
 * driven with wmctrl and xdotool. `ChildProcess` wraps fork and execve, polls for exit without
 * blocking, and stops a child with SIGTERM, then SIGKILL. `runCommand` captures a tool's standard
 * output through a pipe. `DesktopSession::start` sets `display_` before openbox is started and
 * tools are run with `environment()`.
 */
#include "DesktopSession.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// The POSIX process environment, copied as the base for every child's environment.
extern char** environ;

namespace hanto::test {
namespace {

using namespace std::chrono_literals;

// Copies the current environment, then applies `changes`, where an empty value removes the
// variable. The result is "NAME=VALUE" strings sorted by name. Entries without '=' are dropped.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes)
{
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string::npos)
            all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value.empty())
            all.erase(name);
        else
            all[name] = value;
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : all)
        out.push_back(name + "=" + value);
    return out;
}

// Builds a null-terminated argv/envp array that points into `strings`. That vector must outlive
// the array and must not be changed while it is used.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (auto& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Splits text into lines and drops the empty ones.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

} // namespace

// Destroying the object stops a still-running child.
ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::start(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env,
                         const std::filesystem::path& cwd, int stdoutFd)
{
    std::vector<std::string> args = argv;
    std::vector<std::string> envs = environmentWith(env);
    auto argp = pointers(args);
    auto envp = pointers(envs);
    // The argument and environment arrays are built before the fork, so the child allocates
    // nothing before execve.
    pid_ = ::fork();
    if (pid_ < 0)
        return false;
    if (pid_ == 0) {
        ::setpgid(0, 0);
        // Exit code 126 means chdir failed and 127 means execve failed; `runCommand` rejects any
        // nonzero code.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        if (stdoutFd >= 0)
            ::dup2(stdoutFd, 1);
        // Standard input is always /dev/null. Standard output is /dev/null unless a descriptor is
        // given. Standard error is inherited.
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            if (stdoutFd < 0)
                ::dup2(null, 1);
        }
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    // Clears the previous exit status so `running` polls the new pid.
    status_.reset();
    return true;
}

bool ChildProcess::running()
{
    // Once an exit status is cached, the pid has been reaped and is never waited on again.
    if (pid_ <= 0 || status_)
        return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return false;
    }
    return true;
}

// Polls every 20 ms and returns the raw wait status, or nullopt if the child is still running at
// the deadline.
std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout)
{
    auto end = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
    return status_;
}

void ChildProcess::signal(int sig)
{
    if (running())
        ::kill(pid_, sig);
}

void ChildProcess::stop()
{
    if (!running())
        return;
    ::kill(pid_, SIGTERM);
    // SIGTERM gets 2 s to work; after that SIGKILL gets 2 s more.
    if (!waitFor(2s)) {
        ::kill(pid_, SIGKILL);
        waitFor(2s);
    }
}

std::optional<std::string> runCommand(const std::vector<std::string>& argv,
                                      const std::map<std::string, std::string>& env)
{
    int out[2];
    // O_CLOEXEC keeps both ends out of the child. The dup2 onto descriptor 1 gives the child a
    // copy without that flag.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    ChildProcess child;
    bool started = child.start(argv, env, {}, out[1]);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        // Reading ends on end of file, on an error, or after 5 s with no output.
        if (!started || ::poll(&p, 1, 5000) <= 0)
            break;
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    auto status = child.waitFor(5s);
    // Output is returned only for a normal exit with code 0. A timeout, a signal or a nonzero code
    // gives nullopt.
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        return std::nullopt;
    return text;
}

// Searches the PATH entries in order, using "/usr/bin:/bin" when PATH is unset. The first
// executable match wins.
std::optional<std::filesystem::path> findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream in(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(in, dir, ':');) {
        auto candidate = std::filesystem::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// Returns the names of the tools not found, comma-separated, or "" when all are present.
std::string DesktopSession::missingTools()
{
    std::string missing;
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl"})
        if (!findProgram(tool))
            missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing;
}

bool DesktopSession::start()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // Xvfb picks a free display itself and writes its number to the pipe.
    bool started = xvfb_.start({findProgram("Xvfb")->string(), "-displayfd", std::to_string(fds[1]),
                                "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                               {});
    ::close(fds[1]);
    std::string number;
    char c = 0;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // Reads one byte at a time, waiting up to 10 s for each, until a newline. For example,
        // "1\n" gives display ":1".
        if (!started || ::poll(&p, 1, 10000) <= 0 || ::read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty())
        return false;
    display_ = ":" + number;
    if (!windowManager_.start({findProgram("openbox")->string()}, environment()))
        return false;
    // The window manager is ready once it announces itself on the root window.
    // Its first start on a fresh machine builds the font cache, which takes
    // seconds; later starts take a few tens of milliseconds.
    for (int i = 0; i < 1500; ++i) {
        // `wmctrl -m` exits 0 once the window manager has announced itself. 1500 tries with 20 ms
        // sleeps allow about 30 s.
        if (tool({"wmctrl", "-m"}))
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

DesktopSession::~DesktopSession()
{
    // The window manager is stopped before the X server it runs on.
    windowManager_.stop();
    xvfb_.stop();
}

// Takes `argv` by value so the tool name can be replaced with its full path. A missing tool gives
// nullopt.
std::optional<std::string> DesktopSession::tool(std::vector<std::string> argv) const
{
    auto program = findProgram(argv[0]);
    if (!program)
        return std::nullopt;
    argv[0] = program->string();
    return runCommand(argv, environment());
}

HantoProcess::HantoProcess(const DesktopSession& desktop) : desktop_(desktop) {}

bool HantoProcess::start()
{
    // HANTO_HOME names the build folder here. The child gets HANTO_HOME set to its own temporary
    // home instead.
    const char* build = std::getenv("HANTO_HOME");
    if (!build)
        return false;
    std::filesystem::path buildDir(build);
    std::error_code ec;
    for (const char* folder : {"dat", "manual"})
        std::filesystem::create_directory_symlink(buildDir / folder, home_ / folder, ec);
    std::filesystem::create_directories(lockFolder(), ec);
    // owner_all gives mode 0700, the owner-only mode expected of XDG_RUNTIME_DIR.
    std::filesystem::permissions(lockFolder(), std::filesystem::perms::owner_all, ec);
    auto env = desktop_.environment();
    env["QT_QPA_PLATFORM"] = "xcb";
    env["HANTO_HOME"] = home_.path().string();
    env["XDG_RUNTIME_DIR"] = lockFolder().string();
    env["TMPDIR"] = lockFolder().string();
    // UTC makes the times the program shows independent of the host's time zone.
    env["TZ"] = "UTC";
    return process_.start({(buildDir / "hanto").string()}, env, home_.path());
}

std::vector<std::pair<std::string, std::string>> HantoProcess::windowList()
{
    // wmctrl lists the windows the window manager manages (the mapped ones) with
    // their process and their UTF-8 title: "0x00400006  0 23351  host title".
    std::vector<std::pair<std::string, std::string>> out;
    // Only lines whose pid column is the program's own are kept.
    auto text = desktop_.tool({"wmctrl", "-l", "-p"});
    if (!text)
        return out;
    for (const std::string& line : lines(*text)) {
        std::istringstream in(line);
        std::string id, desk, pid, host;
        in >> id >> desk >> pid >> host;
        if (pid != std::to_string(process_.pid()))
            continue;
        std::string title;
        std::getline(in, title);
        // Removes the spaces that separate the host column from the title.
        title.erase(0, title.find_first_not_of(' '));
        // The hexadecimal id is turned into decimal, the form `xdotool getactivewindow` prints, so
        // `activate` can compare the two.
        out.emplace_back(std::to_string(std::stoul(id, nullptr, 16)), title);
    }
    return out;
}

std::vector<std::string> HantoProcess::visibleWindows()
{
    std::vector<std::string> ids;
    for (const auto& [id, title] : windowList())
        ids.push_back(id);
    return ids;
}

std::optional<std::string> HantoProcess::waitForWindow(const std::string& title,
                                                       std::chrono::milliseconds timeout)
{
    // `title` is a regular expression matched anywhere in the window title.
    const std::regex pattern(title);
    auto end = std::chrono::steady_clock::now() + timeout;
    do {
        for (const auto& [id, name] : windowList())
            if (std::regex_search(name, pattern))
                return id;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end && process_.running());
    return std::nullopt;
}

bool HantoProcess::windowVisible(const std::string& title)
{
    return waitForWindow(title, 0ms).has_value();
}

std::optional<std::string> HantoProcess::activeWindow()
{
    auto out = desktop_.tool({"xdotool", "getactivewindow"});
    if (!out || lines(*out).empty())
        return std::nullopt;
    return lines(*out).front();
}

bool HantoProcess::activate(const std::string& windowId)
{
    desktop_.tool({"wmctrl", "-i", "-a", windowId});
    // Waits up to 100 × 20 ms = 2 s for the window to become active.
    for (int i = 0; i < 100; ++i) {
        if (activeWindow() == windowId)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

bool HantoProcess::key(const std::string& keys)
{
    // `keys` uses xdotool key syntax. The result is true when xdotool ran and exited with 0.
    return desktop_.tool({"xdotool", "key", "--clearmodifiers", keys}).has_value();
}

} // namespace hanto::test
