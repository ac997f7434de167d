/*
 * Implements the Host interface with Qt. Message boxes, file pickers and registered model dialogs
 * run modally over parentWidget_, while notices and the help window show without blocking. Timers
 * and descriptor watches live in maps keyed by id or descriptor together with the client, so two
 * clients using one id get separate entries, and each calls back into its client on the GUI
 * thread. Starting or watching again with the same key reuses or replaces the entry, and stopping
 * or unwatching removes it with deferred deletion.
 */
#include "QtHost.h"

#include "HelpWindow.h"
#include "Utf.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <chrono>

namespace hanto::ui {

QtHost::QtHost(QObject* parent) : QObject(parent) {}

QtHost::~QtHost()
{
    // Timers and notifiers still in the maps are deleted here; those already stopped were erased
    // from the maps and left to deleteLater.
    for (auto& [key, timer] : timers_)
        delete timer;
    for (auto& [key, watch] : watches_) {
        delete watch.read;
        delete watch.write;
    }
}

void QtHost::registerDialog(const std::string& name, DialogRunner runner)
{
    // A second registration under the same name replaces the first.
    dialogs_[name] = std::move(runner);
}

Answer QtHost::messageBox(const std::string& text, Buttons buttons, Icon icon, int defaultButton)
{
    QMessageBox box(parentWidget_);
    box.setWindowTitle(QStringLiteral("Hanto"));
    box.setText(fromUtf8(text));
    static const std::map<Icon, QMessageBox::Icon> icons = {
        {Icon::None, QMessageBox::NoIcon},          {Icon::Information, QMessageBox::Information},
        {Icon::Warning, QMessageBox::Warning},      {Icon::Error, QMessageBox::Critical},
        {Icon::Question, QMessageBox::Question}};
    // at throws std::out_of_range for an Icon value missing from the table.
    box.setIcon(icons.at(icon));
    std::vector<QMessageBox::StandardButton> order;
    switch (buttons) {
    case Buttons::Ok: order = {QMessageBox::Ok}; break;
    case Buttons::OkCancel: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case Buttons::YesNo: order = {QMessageBox::Yes, QMessageBox::No}; break;
    case Buttons::YesNoCancel: order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
    }
    QMessageBox::StandardButtons set;
    for (auto b : order)
        set |= b;
    box.setStandardButtons(set);
    // defaultButton counts positions in order: with YesNoCancel, 1 makes No the default, and a
    // negative or too large index leaves Qt's own choice.
    if (defaultButton >= 0 && defaultButton < static_cast<int>(order.size()))
        box.setDefaultButton(order[static_cast<std::size_t>(defaultButton)]);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: return Answer::Cancel;
    }
}

QString QtHost::qtFilter(const std::string& filter)
{
    QStringList parts = fromUtf8(filter).split('|');
    QStringList filters;
    // Traced: "Text (*.txt)|*.txt;*.log|All|*.*||" splits into six parts. Pair 0 gives "Text
    // (*.txt *.log)", pair 2 gives "All (*.*)", and the empty description at 4 ends the loop,
    // giving "Text (*.txt *.log);;All (*.*)". An unpaired last part is never read.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        QString description = parts[i];
        // A parenthesised pattern list already in the description is cut off, so the patterns do
        // not appear twice.
        int paren = description.indexOf(" (");
        if (paren >= 0)
            description.truncate(paren);
        filters << description + " (" + patterns + ")";
    }
    return filters.join(";;");
}

std::optional<std::string> QtHost::openFileDialog(const FileDialogRequest& request)
{
    QString path = QFileDialog::getOpenFileName(parentWidget_, fromUtf8(request.title),
                                                fromUtf8(request.defaultName), qtFilter(request.filter));
    if (path.isEmpty())
        return std::nullopt;
    return toUtf8(path);
}

std::optional<std::string> QtHost::saveFileDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(parentWidget_, fromUtf8(request.title), QString(), qtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt appends this suffix when the chosen name has none.
    dialog.setDefaultSuffix(fromUtf8(request.defaultExtension));
    if (!request.defaultName.empty())
        dialog.selectFile(fromUtf8(request.defaultName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toUtf8(dialog.selectedFiles().first());
}

bool QtHost::runDialog(Dialog& dialog)
{
    auto it = dialogs_.find(dialog.dialogName());
    // An unregistered dialog name returns false, the same answer a cancelled dialog gives.
    if (it == dialogs_.end())
        return false;
    return it->second(dialog, parentWidget_);
}

void QtHost::setBusy(bool busy)
{
    // Override cursors stack, so each setBusy(true) needs a matching setBusy(false).
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtHost::showNotice(const std::string& text)
{
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Hanto"), fromUtf8(text),
                                QMessageBox::Ok, parentWidget_);
    // The box deletes itself on close and show returns at once, so the caller does not wait for
    // OK.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void QtHost::openHelp(const std::string& page)
{
    // Asked from a modal dialog, the help window must belong to that dialog:
    // a window outside it would show the page but take no scrolling or keys
    // while the dialog is open.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = parentWidget_;
    // When an owning dialog is destroyed it takes the window with it and help_ turns null, so a
    // fresh window is made. Passing the current flags keeps the window top-level when it moves to
    // another owner.
    if (!help_)
        help_ = new HelpWindow(owner);
    else if (help_->parentWidget() != owner)
        help_->setParent(owner, help_->windowFlags());
    help_->showPage(fromUtf8(page));
    help_->show();
    help_->raise();
    help_->activateWindow();
}

HelpWindow* QtHost::helpWindow() const { return help_; }

void QtHost::startTimer(int timerId, int periodMs, TimerClient* client)
{
    auto key = std::make_pair(timerId, client);
    // The reference creates a null entry on first use. Later calls with the same id and client
    // restart the existing timer with the new period, without connecting a second time.
    QTimer*& timer = timers_[key];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [client, timerId] { client->onTimer(timerId); });
    }
    timer->start(periodMs);
}

void QtHost::stopTimer(int timerId, TimerClient* client)
{
    auto it = timers_.find({timerId, client});
    if (it == timers_.end())
        return;
    it->second->stop();
    // deleteLater lets a client stop its timer from inside its own onTimer call.
    it->second->deleteLater();
    timers_.erase(it);
}

void QtHost::watchFd(int fd, bool read, bool write, FdClient* client)
{
    // Any earlier watch of this descriptor by this client is dropped first, so a call replaces
    // rather than adds; with read and write both false an empty entry is still stored.
    unwatchFd(fd, client);
    Watch watch;
    if (read) {
        watch.read = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(watch.read, &QSocketNotifier::activated, this,
                [client, fd] { client->onFdReady(fd, true, false); });
    }
    if (write) {
        watch.write = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        connect(watch.write, &QSocketNotifier::activated, this,
                [client, fd] { client->onFdReady(fd, false, true); });
    }
    watches_[{fd, client}] = watch;
}

void QtHost::unwatchFd(int fd, FdClient* client)
{
    auto it = watches_.find({fd, client});
    if (it == watches_.end())
        return;
    for (QSocketNotifier* n : {it->second.read, it->second.write}) {
        if (n) {
            // Disabling stops any further activation before the deferred deletion runs.
            n->setEnabled(false);
            n->deleteLater();
        }
    }
    watches_.erase(it);
}

// Returns wall-clock seconds since the Unix epoch; steadyMs below is monotonic and fits the
// measuring of intervals.
std::int64_t QtHost::now() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t QtHost::steadyMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace hanto::ui
