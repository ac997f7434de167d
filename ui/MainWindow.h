#pragma once
// The program's main window: an MDI area holding the log window, the menus of
// the file and tools commands, the recent-file list and the saved geometry.
#include "app/AppPaths.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace hanto {
class CHantoDoc;
class Host;
class Settings;
}

namespace hanto::ui {

class LogView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Host& host, Settings& settings, AppPaths paths, QWidget* parent = nullptr);
    ~MainWindow() override;

    CHantoDoc& document() { return *doc_; }
    LogView* logView() const { return logView_; }
    QMdiArea* mdiArea() const { return mdi_; }

    // Opens a log through the document's load path (mode open) and remembers it.
    void openPath(const std::string& path);
    std::vector<std::string> recentFiles() const { return recent_; }
    // Restores the placement saved under "Window"/"Main".
    void restorePlacement();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void rememberRecent(const std::string& path);
    void rebuildRecentMenu();
    void updateTitle();
    void savePlacement();

    Host& host_;
    Settings& settings_;
    AppPaths paths_;
    std::unique_ptr<CHantoDoc> doc_;
    QMdiArea* mdi_ = nullptr;
    QMdiSubWindow* logWindow_ = nullptr;
    LogView* logView_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::vector<std::string> recent_;
    int observerId_ = 0;
};

} // namespace hanto::ui
