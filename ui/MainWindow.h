#pragma once
// The program's main window: an MDI area holding the log window, the menus, the
// message-memory bar and the status bar. It hosts the main frame hub, drains its
// message queue on the GUI thread and draws the assistant windows.
#include "document/RecentFiles.h"
#include "platform/AppPaths.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QToolBar;

namespace hanto {
class CHantoDoc;
class CMainFrame;
class Host;
class Settings;
}

namespace hanto::ui {

class AssistantWindowSet;
class KeyerSetup;
class LogView;
class NetworkParts;
class SettingsSheetView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Host& host, Settings& settings, AppPaths paths, QWidget* parent = nullptr);
    ~MainWindow() override;

    CHantoDoc& document() { return *doc_; }
    CMainFrame& frame() { return *frame_; }
    LogView* logView() const { return logView_; }
    QMdiArea* mdiArea() const { return mdi_; }
    AssistantWindowSet& assistants() { return *assistants_; }
    QString statusText() const;

    // Opens a log through the document's load path (mode open) and remembers it.
    void openPath(const std::string& path);
    std::vector<std::string> recentFiles() const { return recent_.files(); }
    // Restores the placement saved under "Window"/"Main".
    void restorePlacement();
    // Brings the console up with the keyboard in its callsign field.
    void focusConsole();
    // Handles every message waiting in the frame's queue and redraws.
    void drainMessages();
    // Ends the program without questions (logout, shutdown, a signal): the log
    // is saved when modified, the settings written, the windows closed.
    void endSession();
    bool closed() const { return closed_; }
    // Called once the main window has closed for good; the program ends there.
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildToolsMenu();
    void buildHelpMenu();
    // The page of the window the operator is working in (the log list when it is
    // the main window itself).
    void helpOfActiveWindow();
    void buildMemoryBar();
    void rememberRecent(const std::string& path);
    void rebuildRecentMenu();
    void renderFrame();
    void updateTitle();
    // The log's file name joins the recent list once its file is on disk.
    void noteDocumentName();
    void selectLastRow();
    void deleteDuplicateRecords();
    // File, "コンテストの概要を画像で保存": asks for a PNG file and writes the
    // summary picture there.
    void saveContestSummary();
    void finishClosing();

    Host& host_;
    Settings& settings_;
    AppPaths paths_;
    std::unique_ptr<CHantoDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<KeyerSetup> keyer_;
    std::unique_ptr<NetworkParts> network_;
    AssistantWindowSet* assistants_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    QMdiSubWindow* logWindow_ = nullptr;
    LogView* logView_ = nullptr;
    SettingsSheetView* settingsView_ = nullptr;   // made on first use
    QMenu* recentMenu_ = nullptr;
    QToolBar* memoryBar_ = nullptr;
    std::array<QPushButton*, 8> memoryButtons_{};
    QLabel* statusPane_ = nullptr;
    QLabel* clockPane_ = nullptr;
    RecentFiles recent_;
    int observerId_ = 0;
    bool contestReadyPosted_ = false;
    bool drainScheduled_ = false;
    bool closed_ = false;
};

} // namespace hanto::ui
