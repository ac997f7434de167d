#pragma once
// A Host for command-line tools: messages go to a text stream, questions are
// answered with OK / Yes, dialogs are cancelled, nothing waits for a person.
#include "platform/Host.h"

#include <ostream>

namespace hanto {

class ConsoleHost : public Host {
public:
    explicit ConsoleHost(std::ostream& messages) : messages_(messages) {}

    Answer messageBox(const std::string& text, Buttons buttons, Icon, int) override;
    std::optional<std::string> openFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> saveFileDialog(const FileDialogRequest&) override { return {}; }
    bool runDialog(Dialog&) override { return false; }
    void setBusy(bool) override {}
    void showNotice(const std::string& text) override { messages_ << text << '\n'; }
    void openHelp(const std::string&) override {}
    void startTimer(int, int, TimerClient*) override {}
    void stopTimer(int, TimerClient*) override {}
    void watchFd(int, bool, bool, FdClient*) override {}
    void unwatchFd(int, FdClient*) override {}
    std::int64_t now() const override;
    std::int64_t steadyMs() const override;

    int messagesShown() const { return shown_; }

private:
    std::ostream& messages_;
    int shown_ = 0;
};

} // namespace hanto
