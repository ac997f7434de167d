#pragma once
// A scripted Host for tests: answers are queued in advance, every message and
// dialog is recorded, timers fire when the test says so, the clock is settable.
#include "platform/Host.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hanto::test {

class FakeHost : public Host {
public:
    struct Shown {
        std::string text;
        Buttons buttons;
    };

    // Queued answers; an empty queue answers Ok / Yes / cancels a dialog.
    std::deque<Answer> answers;
    std::deque<std::optional<std::string>> fileAnswers;
    // Each entry handles the next dialog: fill its fields, return OK or cancel.
    std::deque<std::function<bool(Dialog&)>> dialogScript;

    std::vector<Shown> messages;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<std::string> dialogsRun;
    std::vector<std::string> notices;
    std::vector<std::string> helpPages;
    int busyDepth = 0;
    int busyCalls = 0;

    std::map<std::pair<int, TimerClient*>, int> timers;   // running timers and periods
    std::int64_t wallClock = 1131053400;   // 2005-11-03 21:30:00 as stored
    std::int64_t steadyClock = 0;

    Answer messageBox(const std::string& text, Buttons buttons, Icon, int) override;
    std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> saveFileDialog(const FileDialogRequest& request) override;
    bool runDialog(Dialog& dialog) override;
    void setBusy(bool busy) override;
    void showNotice(const std::string& text) override { notices.push_back(text); }
    void openHelp(const std::string& page) override { helpPages.push_back(page); }
    void startTimer(int id, int periodMs, TimerClient* client) override;
    void stopTimer(int id, TimerClient* client) override;
    void watchFd(int, bool, bool, FdClient*) override {}
    void unwatchFd(int, FdClient*) override {}
    std::int64_t now() const override { return wallClock; }
    std::int64_t steadyMs() const override { return steadyClock; }

    // Fires every running timer with this id.
    void fireTimer(int id);
    std::vector<std::string> messageTexts() const;
    std::string lastMessage() const { return messages.empty() ? "" : messages.back().text; }
};

} // namespace hanto::test
