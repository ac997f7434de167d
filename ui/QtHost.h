#pragma once
// The Host of the running program: Qt dialogs, message boxes, timers and
// descriptor watches on the GUI thread.
#include "platform/Host.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

class QTimer;
class QSocketNotifier;

namespace hanto::ui { class HelpWindow; }

namespace hanto::ui {

// Turns a dialog model into a Qt dialog, runs it, and copies the fields back on OK.
using DialogRunner = std::function<bool(Dialog&, QWidget* parent)>;

class QtHost : public QObject, public Host {
    Q_OBJECT
public:
    explicit QtHost(QObject* parent = nullptr);
    ~QtHost() override;

    void setParentWidget(QWidget* widget) { parentWidget_ = widget; }
    void registerDialog(const std::string& name, DialogRunner runner);

    Answer messageBox(const std::string& text, Buttons buttons, Icon icon, int defaultButton) override;
    std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> saveFileDialog(const FileDialogRequest& request) override;
    bool runDialog(Dialog& dialog) override;
    void setBusy(bool busy) override;
    void showNotice(const std::string& text) override;
    void openHelp(const std::string& page) override;
    void startTimer(int timerId, int periodMs, TimerClient* client) override;
    void stopTimer(int timerId, TimerClient* client) override;
    void watchFd(int fd, bool read, bool write, FdClient* client) override;
    void unwatchFd(int fd, FdClient* client) override;
    std::int64_t now() const override;
    std::int64_t steadyMs() const override;

    // "desc|pattern|desc|pattern||" as Qt name filters.
    static QString qtFilter(const std::string& filter);
    // The help window, once a page was asked for.
    HelpWindow* helpWindow() const;

private:
    QPointer<QWidget> parentWidget_;
    QPointer<HelpWindow> help_;
    std::map<std::string, DialogRunner> dialogs_;
    std::map<std::pair<int, TimerClient*>, QTimer*> timers_;
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };
    std::map<std::pair<int, FdClient*>, Watch> watches_;
};

} // namespace hanto::ui
