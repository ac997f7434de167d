// The assistant windows as the main frame manages them: creation with their
// placements, show, hide and focus commands, minimise and restore, closing.
#include "app/MainFrame.h"

#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "document/CHantoDoc.h"
#include "net/NetworkLink.h"

namespace hanto {
namespace {

// The order in which the windows are created.
constexpr int kCreationOrder[] = {kWindowSuperCheck, kWindowConsole, kWindowCheckMulti,
                                  kWindowCheckCall,  kWindowPartial, kWindowMulti,
                                  kWindowScore,      kWindowBandMap, kWindowNetwork,
                                  kWindowKeying,     kWindowRate};

} // namespace

void CMainFrame::createWindows()
{
    if (created_)
        return;
    created_ = true;
    writeSystemLog("I: Main::CreateWindows");
    if (auto g = WindowGeometry::parse(readText(settings_, keys::MainWindowPlacement)))
        mainGeometry_ = *g;
    autoResizeBar_ = readFlag(settings_, keys::AutoResizeBar);
    memoryBar_.layout(clientWidth);
    radio_.start(paths_.system(), static_cast<std::time_t>(host_.now()));
    for (int n : kCreationOrder) {
        WindowState& w = windows_[static_cast<std::size_t>(n)];
        const auto& info = kAssistantWindows[static_cast<std::size_t>(n)];
        w.geometry = WindowGeometry::parse(readText(settings_, keys::WindowPlacement.key(info.settingsKey)));
        // Without a stored placement only the console shows, so that a first
        // start has somewhere to type.
        w.visible = w.geometry ? w.geometry->visible != 0 : n == kWindowConsole;
        if (n == kWindowBandMap)
            bandMap_.create();
        if (n == kWindowConsole) {
            console_.create();
            // The map is read once; its problems are worth a message only when
            // it is to be drawn.
            if (auto error = console_.map.load(paths_.dat() / "map.dat");
                error && console_.mapEnabled())
                host_.messageBox(*error, Buttons::Ok, Icon::Error);
        }
    }
    memoryBar_.readCaptions(settings_, console_.mode(), console_.runModeCq());
    host_.startTimer(kClockTimer, 200, this);
    clockTick();
    rigPttNoCw_ = readFlag(settings_, keys::RigPttNoCw);
    currentBandOnly_ = readFlag(settings_, keys::BandMapCurrentBandOnly);
    changed();
}

bool CMainFrame::close()
{
    if (server_ && server_->isRunning() && server_->userCount() > 1 &&
        host_.messageBox("サーバへ接続中のユーザがいます。終了しますか?", Buttons::YesNoCancel,
                         Icon::Question, 1) != Answer::Yes)
        return false;
    if (doc_ && !doc_->saveModified())
        return false;
    if (net_ && net_->isActive())
        endNetwork();
    return true;
}

void CMainFrame::endSession()
{
    if (net_ && net_->isActive())
        endNetwork();
    // An untitled log goes to the bak folder under its time name, so nothing
    // typed is lost even when nobody can be asked for a file name.
    if (doc_ && doc_->isModified() && !doc_->empty())
        doc_->save();
}

void CMainFrame::destroy()
{
    if (!created_)
        return;
    created_ = false;
    host_.stopTimer(kStatusNowTimer, this);
    host_.stopTimer(kClockTimer, this);
    host_.stopTimer(kKeepAliveTimer, this);
    host_.stopTimer(kReconnectTimer, this);
    host_.stopTimer(kDeferredSaveTimer, this);
    host_.stopTimer(kTransferTimer, this);
    Settings::Batch batch(settings_);
    write(settings_, keys::MainWindowPlacement, mainGeometry_.format());
    write(settings_, keys::AutoResizeBar, autoResizeBar_);
    for (const auto& info : kAssistantWindows) {
        const WindowState& w = windows_[static_cast<std::size_t>(info.number)];
        WindowGeometry g = w.geometry.value_or(WindowGeometry{});
        g.visible = w.visible ? 1 : 0;
        write(settings_, keys::WindowPlacement.key(info.settingsKey), g.format());
    }
    console_.close();
    keying_.close();
    popup_.close();
    bandMap_.destroy();
    radio_.stop();
}

void CMainFrame::showWindow(int number, bool show)
{
    if (number < 0 || number >= kAssistantWindowCount)
        return;
    windows_[static_cast<std::size_t>(number)].visible = show;
    if (show) {
        activeWindow_ = number;
        activationRequested_ = true;
    } else if (activeWindow_ == number)
        activeWindow_ = -1;
    changed();
}

void CMainFrame::toggleWindow(int number)
{
    if (number < 0 || number >= kAssistantWindowCount)
        return;
    showWindow(number, !windows_[static_cast<std::size_t>(number)].visible);
}

std::intptr_t CMainFrame::onFocusConsole(const Message&)
{
    activeWindow_ = windows_[kWindowConsole].visible ? kWindowConsole : -1;
    activationRequested_ = activeWindow_ >= 0;
    changed();
    return 0;
}

std::intptr_t CMainFrame::onFocusWindow(const Message& m)
{
    int number = -1;
    if (m.wParam >= 0 && m.wParam < kAssistantWindowCount)
        number = static_cast<int>(m.wParam);
    else if (m.wParam == kDialogConsole || m.wParam == kDialogKeying || m.wParam == kDialogNetwork ||
             m.wParam == kDialogBandMap)
        number = *windowNumberOfDialog(static_cast<int>(m.wParam));
    if (number < 0)
        return 0;
    // The rate window has nothing to type into: its key shows or hides it and
    // leaves the keyboard where it was, so a glance at the rate costs no typing.
    if (number == kWindowRate) {
        const bool show = !windows_[kWindowRate].visible;
        windows_[kWindowRate].visible = show;
        if (!show && activeWindow_ == kWindowRate)
            activeWindow_ = -1;
        changed();
        return 0;
    }
    WindowState& w = windows_[static_cast<std::size_t>(number)];
    w.visible = true;
    activeWindow_ = number;
    activationRequested_ = true;
    if (m.wParam >= kAssistantWindowCount) {
        w.focusControl = static_cast<int>(m.lParam);
        if (number == kWindowConsole)
            console_.setFocus(fieldOfControl(static_cast<int>(m.lParam)));
    }
    changed();
    return 0;
}

int CMainFrame::takeActivationRequest()
{
    if (!activationRequested_)
        return -1;
    activationRequested_ = false;
    return activeWindow_;
}

void CMainFrame::minimized()
{
    hiddenByMinimise_.clear();
    for (int n = 0; n < kAssistantWindowCount; ++n) {
        WindowState& w = windows_[static_cast<std::size_t>(n)];
        if (w.visible) {
            hiddenByMinimise_.push_back(n);
            w.visible = false;
        }
    }
    changed();
}

void CMainFrame::restored()
{
    if (autoResizeBar_)
        memoryBar_.layout(clientWidth);
    for (int n : hiddenByMinimise_)
        windows_[static_cast<std::size_t>(n)].visible = true;
    hiddenByMinimise_.clear();
    changed();
}

void CMainFrame::activatedFromOutside()
{
    if (windows_[kWindowConsole].visible && onEscapeToFrame)
        onEscapeToFrame();
    changed();
}

void CMainFrame::memoryButton(int n)
{
    if (n >= 1 && n <= MemoryBar::kButtons)
        console_.sendMemory(n, false);
}

bool CMainFrame::assistantKey(int windowNumber, const KeyEvent& key)
{
    if (windowNumber < 0 || windowNumber >= kAssistantWindowCount)
        return false;
    const int dialogId = kAssistantWindows[static_cast<std::size_t>(windowNumber)].dialogId;
    if (key.key == Key::Enter || key.key == Key::Escape) {
        postMessage(UM_FOCUS_CONSOLE, dialogId, key.key == Key::Enter ? 1 : 2);
        return true;
    }
    if (!key.ctrl || key.alt)
        return false;
    // Ctrl+R stands for the rate window's number, which has no digit.
    if (key.key == Key::Digit || (key.is('R') && !key.shift)) {
        const int target = key.key == Key::Digit ? key.letter - '0' : kWindowRate;
        if (target == windowNumber)
            showWindow(windowNumber, false);
        else
            postMessage(UM_FOCUS_WINDOW, target, 0);
        return true;
    }
    if (key.is('H')) {
        postMessage(UM_HELP, dialogId, 0);
        return true;
    }
    return false;
}

// Every QSO that enters, leaves or changes in the log reaches the rate window
// as it happens; only a newly attached log is read through once.
void CMainFrame::followLogForRates()
{
    rate_.clear();
    if (!doc_)
        return;
    for (const auto& q : doc_->qsos())
        rate_.added(*q);
    doc_->setQsoListener([this](CHantoDoc::QsoEvent event, const CQso* q) {
        switch (event) {
        case CHantoDoc::QsoEvent::Added: rate_.added(*q); break;
        case CHantoDoc::QsoEvent::Removed: rate_.removed(*q); break;
        case CHantoDoc::QsoEvent::Changed: rate_.changed(*q); break;
        case CHantoDoc::QsoEvent::Cleared: rate_.clear(); break;
        }
    });
    refreshRates();
}

void CMainFrame::refreshRates()
{
    if (doc_)
        rate_.setUtc(doc_->header.utc);
    rate_.refresh(RateWindow::logTime(host_.now(), rate_.utc()));
}

void CMainFrame::openSettingsWindow()
{
    settingsOpen_ = true;
    changed();
}

} // namespace hanto
