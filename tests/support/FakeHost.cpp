/*
 * Implements the scripted host. Each call records what it was asked, then takes the next queued
 * answer, falling back to a default when the queue is empty.
 */
#include "FakeHost.h"

namespace hanto::test {

Answer FakeHost::messageBox(const std::string& text, Buttons buttons, Icon, int)
{
    messages.push_back({text, buttons});
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // With no queued answer, Yes/No button sets get Yes and every other set gets Ok.
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

std::optional<std::string> FakeHost::openFileDialog(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    // An empty queue answers as if the user cancelled the dialog.
    if (fileAnswers.empty())
        return std::nullopt;
    auto a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

std::optional<std::string> FakeHost::saveFileDialog(const FileDialogRequest& request)
{
    // Saving shares the open dialog's queue and request record.
    return openFileDialog(request);
}

bool FakeHost::runDialog(Dialog& dialog)
{
    dialogsRun.push_back(dialog.dialogName());
    // Without a script step, the dialog counts as cancelled.
    if (dialogScript.empty())
        return false;
    auto step = std::move(dialogScript.front());
    dialogScript.pop_front();
    return step(dialog);
}

void FakeHost::setBusy(bool busy)
{
    // busyDepth tracks nesting, while busyCalls counts only the times busy was turned on.
    busyDepth += busy ? 1 : -1;
    if (busy)
        ++busyCalls;
}

void FakeHost::startTimer(int id, int periodMs, TimerClient* client) { timers[{id, client}] = periodMs; }

void FakeHost::stopTimer(int id, TimerClient* client) { timers.erase({id, client}); }

void FakeHost::fireTimer(int id)
{
    // The matching clients are gathered first, so an onTimer that starts or stops timers does not
    // change the map during the loop.
    std::vector<TimerClient*> clients;
    for (auto& [key, period] : timers)
        if (key.first == id)
            clients.push_back(key.second);
    for (auto* c : clients)
        c->onTimer(id);
}

std::vector<std::string> FakeHost::messageTexts() const
{
    std::vector<std::string> texts;
    for (const auto& m : messages)
        texts.push_back(m.text);
    return texts;
}

} // namespace hanto::test
