#pragma once
// The real program on a real X server: Xvfb with the openbox window manager,
// driven by xdotool and wmctrl as an operator's keyboard and window manager
// would drive it. Tests skip when a tool is missing.
#include "TempDir.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace hanto::test {

// A child process with its own environment and working folder.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `argv` with the parent's environment changed by `env` (an empty
    // value removes the variable). `stdoutFd` receives the child's standard output.
    bool start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::filesystem::path& cwd = {}, int stdoutFd = -1);
    pid_t pid() const { return pid_; }
    bool running();
    // Waits until the child ends; its exit status, or nothing on timeout.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    void signal(int sig);
    // Ends the child (SIGTERM, then SIGKILL) if it still runs.
    void stop();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a command and returns its standard output, or nothing when it failed.
std::optional<std::string> runCommand(const std::vector<std::string>& argv,
                                      const std::map<std::string, std::string>& env = {});
std::optional<std::filesystem::path> findProgram(const std::string& name);

// One X server with a window manager for a test suite.
class DesktopSession {
public:
    // Empty when every tool is there; otherwise what is missing.
    static std::string missingTools();
    bool start();
    ~DesktopSession();
    const std::string& display() const { return display_; }
    std::map<std::string, std::string> environment() const { return {{"DISPLAY", display_}}; }
    // xdotool / wmctrl on this display.
    std::optional<std::string> tool(std::vector<std::string> argv) const;

private:
    ChildProcess xvfb_;
    ChildProcess windowManager_;
    std::string display_;
};

// The program started in a fresh home folder (dat/ and manual/ from the build).
class HantoProcess {
public:
    explicit HantoProcess(const DesktopSession& desktop);
    bool start();
    ChildProcess& process() { return process_; }
    const TempDir& home() const { return home_; }
    std::filesystem::path iniPath() const { return home_ / "Hanto.ini"; }
    std::filesystem::path lockFolder() const { return home_ / "run"; }
    // The id of the program's visible window whose title contains `title`, waiting
    // up to `timeout` for it.
    std::optional<std::string> waitForWindow(const std::string& title,
                                             std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool windowVisible(const std::string& title);
    std::vector<std::string> visibleWindows();
    // Id (decimal) and title of every window of the program on screen.
    std::vector<std::pair<std::string, std::string>> windowList();
    std::optional<std::string> activeWindow();
    bool activate(const std::string& windowId);
    bool key(const std::string& keys);

private:
    const DesktopSession& desktop_;
    TempDir home_;
    ChildProcess process_;
};

} // namespace hanto::test
