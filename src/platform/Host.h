#pragma once
// The only way the core reaches the user and the operating system. The Qt shell
// implements it with real dialogs and timers; tests implement it with a scripted
// fake whose answers are queued in advance and whose clock the test drives.
#include <cstdint>
#include <optional>
#include <string>

namespace hanto {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No };

// A dialog is a plain model: fields the dialog shows and edits. The Host runs it
// (the Qt shell draws it, the fake Host answers from its script) and returns true
// for OK, false for cancel.
class Dialog {
public:
    virtual ~Dialog() = default;
    // A stable name that lets a Host pick the matching window.
    virtual const char* dialogName() const = 0;
};

struct FileDialogRequest {
    std::string title;         // UTF-8
    std::string filter;        // "description|pattern|description|pattern||"
    std::string defaultExtension;
    std::string defaultName;
};

// Receives timer ticks and descriptor readiness on the GUI thread.
class TimerClient {
public:
    virtual ~TimerClient() = default;
    virtual void onTimer(int timerId) = 0;
};

class FdClient {
public:
    virtual ~FdClient() = default;
    virtual void onFdReady(int fd, bool readable, bool writable) = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Texts are UTF-8. `defaultButton` is 0 for the first button, 1 for the second.
    virtual Answer messageBox(const std::string& text, Buttons buttons = Buttons::Ok,
                              Icon icon = Icon::None, int defaultButton = 0) = 0;
    virtual std::optional<std::string> openFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFileDialog(const FileDialogRequest& request) = 0;
    virtual bool runDialog(Dialog& dialog) = 0;

    virtual void setBusy(bool busy) = 0;
    virtual void showNotice(const std::string& text) = 0;
    virtual void openHelp(const std::string& page) = 0;

    virtual void startTimer(int timerId, int periodMs, TimerClient* client) = 0;
    virtual void stopTimer(int timerId, TimerClient* client) = 0;
    virtual void watchFd(int fd, bool read, bool write, FdClient* client) = 0;
    virtual void unwatchFd(int fd, FdClient* client) = 0;

    // Wall clock in seconds since 1970 (UTC) and a steady clock in milliseconds.
    virtual std::int64_t now() const = 0;
    virtual std::int64_t steadyMs() const = 0;
};

// Shows a busy cursor for the life of the scope.
class BusyCursor {
public:
    explicit BusyCursor(Host& host) : host_(host) { host_.setBusy(true); }
    ~BusyCursor() { host_.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Host& host_;
};

} // namespace hanto
