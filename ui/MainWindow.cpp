/*
 * Builds the main window around the document and the main frame, which it owns. It wires the
 * frame's callbacks and message queue to the GUI thread and hosts the log list in an MDI area,
 * with the menus, the memory bar and two status panes around it. The keyer, the assistant windows
 * and the network view are put in place after the frame's windows exist, and the destructor tears
 * them down in reverse. Every frame change runs renderFrame, which redraws the assistant windows,
 * the status panes, the memory captions and the title. Closing goes through finishClosing once: it
 * stores placements, hides every window and then calls onClosed.
 */
#include "MainWindow.h"

#include "AssistantWindowSet.h"
#include "ContestSummaryPicture.h"
#include "KeyerSetup.h"
#include "LogView.h"
#include "NetworkParts.h"
#include "SettingsSheetView.h"
#include "Utf.h"
#include "platform/Host.h"
#include "app/ContestSummary.h"
#include "app/MainFrame.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "platform/WindowGeometry.h"
#include "platform/FirstStartLayout.h"
#include "ConsoleView.h"
#include "document/ContestData.h"
#include "document/FormatMenus.h"
#include "formats/FormatRegistry.h"
#include "document/CHantoDoc.h"
#include "document/DuplicateDeletion.h"
#include "log/LogColumns.h"
#include "document/SortCommands.h"
#include "log/SortOrders.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include <filesystem>
#include <functional>

namespace hanto::ui {
namespace {

// Menu texts are UTF-8 literals; this keeps each addAction call short.
QString u(const char* text) { return QString::fromUtf8(text); }

template <typename Slot>
QAction* addItem(QMenu* menu, QObject* receiver, const char* text, Slot slot, QKeySequence key = {})
{
    QAction* a = menu->addAction(u(text));
    // The default empty sequence means the item gets no shortcut at all.
    if (!key.isEmpty())
        a->setShortcut(key);
    // The receiver is the connection's context object, so the connection ends when the receiver is
    // destroyed.
    QObject::connect(a, &QAction::triggered, receiver, slot);
    return a;
}

// Passes the key presses of one widget to a handler that may take them.
class KeyHook : public QObject {
public:
    KeyHook(QObject* parent, std::function<bool(QKeyEvent*)> handler)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses the handler accepts are stopped; every other event passes on to the
        // watched widget.
        if (event->type() == QEvent::KeyPress && handler_(static_cast<QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent*)> handler_;
};

} // namespace

MainWindow::MainWindow(Host& host, Settings& settings, AppPaths paths, QWidget* parent)
    : QMainWindow(parent), host_(host), settings_(settings), paths_(std::move(paths)),
      doc_(std::make_unique<CHantoDoc>(host, settings, paths_)),
      frame_(std::make_unique<CMainFrame>(host, settings, paths_)),
      recent_(settings)
{
    // This runs in the body, after the document and frame have been constructed with paths_ and
    // before any log is loaded.
    paths_.createWorkFolders();
    // The frame gets the document before the network parts, which take the frame, are built.
    frame_->setDocument(doc_.get());
    network_ = std::make_unique<NetworkParts>(host, settings, paths_, *frame_);
    frame_->queue().setWakeUp([this] {
        // Posted from any thread: the drain runs later on the GUI thread.
        QMetaObject::invokeMethod(this, [this] { drainMessages(); }, Qt::QueuedConnection);
    });
    // Frame changes redraw at once through renderFrame, on the caller's thread.
    frame_->onChanged = [this] { renderFrame(); };
    frame_->onSelectLastRow = [this] { selectLastRow(); };
    // Reports whether the main window itself is the active window.
    frame_->frameHasFocus = [this] { return isActiveWindow(); };

    mdi_ = new QMdiArea(this);
    setCentralWidget(mdi_);
    logView_ = new LogView(*doc_, settings_);
    logWindow_ = mdi_->addSubWindow(logView_, Qt::SubWindow | Qt::WindowTitleHint |
                                                  Qt::WindowMinMaxButtonsHint);
    // The log list fills the MDI area from the start; the Window menu can cascade or tile it.
    logWindow_->showMaximized();
    logView_->fileOpened = [this](const std::string& path) {
        rememberRecent(path);
        updateTitle();
    };
    // Clicking a column title sorts the document by that column. The list then refreshes through
    // its own document observer.
    connect(logView_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { sortByColumn(*doc_, column); });

    statusPane_ = new QLabel(this);
    clockPane_ = new QLabel(this);
    // Stretch 1 gives the status text all the free width, and the clock stays at the right as a
    // permanent widget.
    statusBar()->addWidget(statusPane_, 1);
    statusBar()->addPermanentWidget(clockPane_);

    // Menus are built after logView_ exists, because buildHelpMenu installs a key hook on it.
    buildMenus();
    buildMemoryBar();
    // The frame's windows are created before the keyer and the assistant windows that show them.
    frame_->createWindows();
    keyer_ = std::make_unique<KeyerSetup>(*frame_, host_, settings_);
    assistants_ = new AssistantWindowSet(*frame_, settings_, this);
    // At this point only stored placements are applied; restorePlacement later fills in the
    // first-start layout for windows that have none.
    assistants_->applyPlacements();
    network_->showIn(assistants_->network());
    // Every change the log announces (opened, appended, sorted, edited) reaches
    // the score window, and the multiplier window unless the change says otherwise.
    observerId_ = doc_->addObserver([this](int hint) {
        updateTitle();
        frame_->postMessage(UM_SCORE_REFRESH, 0, 0);
        // Hint 0 marks a change that may affect multipliers; any other hint skips the multiplier
        // refresh.
        if (hint == 0)
            frame_->postMessage(UM_MULTI_REFRESH, 0, 0);
    });
    resize(900, 600);
    // First render once everything exists. renderFrame returns at once while assistants_ is still
    // null.
    renderFrame();
}

MainWindow::~MainWindow()
{
    // The observer, change callback and queue wake-up are cut first, so nothing calls back into
    // this window during teardown.
    doc_->removeObserver(observerId_);
    frame_->onChanged = nullptr;
    frame_->queue().setWakeUp(nullptr);
    // Windows that draw the frame and the log go before the objects they show.
    for (int n = 0; n < kAssistantWindowCount; ++n)
        delete assistants_->window(n);
    delete assistants_;
    network_.reset();
    delete logWindow_;
    logWindow_ = nullptr;
    logView_ = nullptr;
    // The frame's windows go before keyer_, whose destructor detaches the keyer from the frame.
    frame_->destroy();
    keyer_.reset();
    // doc_ is still alive here, since members are destroyed only after this body, so the frame can
    // let go of it before being reset.
    frame_->setDocument(nullptr);
    frame_.reset();
}

void MainWindow::buildMenus()
{
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    buildToolsMenu();
    // The network menu sits between Tools and Window and is built by NetworkParts itself.
    network_->buildMenu(menuBar(), this);
    QMenu* window = menuBar()->addMenu(u("ウィンドウ(&W)"));
    addItem(window, this, "重ねて表示(&C)", [this] { mdi_->cascadeSubWindows(); });
    addItem(window, this, "並べて表示(&T)", [this] { mdi_->tileSubWindows(); });
    buildHelpMenu();
}

void MainWindow::buildHelpMenu()
{
    QMenu* help = menuBar()->addMenu(u("ヘルプ(&H)"));
    addItem(help, this, "ﾄﾋﾟｯｸの検索(&H)", [this] { frame_->help(); });
    // Ctrl+H belongs to the window that has the keyboard: the console and the
    // other windows open their own page, so the log list takes the key itself
    // rather than through a shortcut that would reach the windows above it.
    addItem(help, this, "作業中のウィンドウのヘルプ(&W)\tCtrl+H", [this] { helpOfActiveWindow(); });
    // The hook is parented to logView_, so it is deleted together with the view.
    logView_->installEventFilter(new KeyHook(logView_, [this](QKeyEvent* key) {
        if (key->key() != Qt::Key_H || key->modifiers() != Qt::ControlModifier)
            return false;
        helpOfActiveWindow();
        return true;
    }));
    help->addSeparator();
    static const std::array<std::pair<const char*, const char*>, 4> pages = {{
        {"ログ一覧(&L)", "logview.html"},
        {"ファイルの読み込みと書き出し(&F)", "files.html"},
        {"設定(&E)", "settings.html"},
        {"運用の流れ(&O)", "operation.html"},
    }};
    // page is copied by name into each lambda, because a structured binding cannot be captured
    // directly in C++17.
    for (const auto& [text, page] : pages)
        addItem(help, this, text, [this, page = page] { host_.openHelp((paths_.manual() / page).string()); });
    QMenu* windows = help->addMenu(u("ウィンドウ(&W)"));
    // Assistant window pages are opened from the program folder, unlike the manual pages above.
    for (const auto& info : kAssistantWindows)
        addItem(windows, this, info.title,
                [this, page = info.helpPage] { host_.openHelp((paths_.programFolder() / page).string()); });
}

void MainWindow::helpOfActiveWindow()
{
    QWidget* active = QApplication::activeWindow();
    for (const auto& info : kAssistantWindows) {
        // assistants_ is checked because the function can run while it is still null.
        if (active && assistants_ && active == assistants_->window(info.number)) {
            host_.openHelp((paths_.programFolder() / info.helpPage).string());
            return;
        }
    }
    // Any other window, including the main window, or no active window at all, opens the log list
    // page.
    const char* page = settingsView_ && active == settingsView_->window() ? "settings.html" : "logview.html";
    host_.openHelp((paths_.manual() / page).string());
}

void MainWindow::buildFileMenu()
{
    QMenu* file = menuBar()->addMenu(u("ファイル(&F)"));
    addItem(file, this, "新規作成(&N)", [this] { doc_->newLog(); }, QKeySequence::New);
    addItem(file, this, "開く(&O)...", [this] {
        // Only a successful open joins the recent list; a cancelled dialog returns no path.
        if (auto opened = doc_->openLog())
            rememberRecent(*opened);
    }, QKeySequence::Open);
    addItem(file, this, "閉じる(&C)", [this] { doc_->closeLog(); });
    QAction* save = addItem(file, this, "上書き保存(&S)", [this] { doc_->save(); updateTitle(); },
                            QKeySequence::Save);
    addItem(file, this, "名前を付けて保存(&A)...", [this] {
        doc_->saveAs();
        updateTitle();   // the new name joins the recent list there
    });
    file->addSeparator();
    // Each lambda holds its own copy of its entry's run function.
    for (const auto& entry : kFileAddMenu)
        addItem(file, this, entry.text, [this, run = entry.run] { run(*doc_); });
    QMenu* exportMenu = file->addMenu(u("データ書き出し"));
    for (const FileFormat* format : exportMenuFormats())
        addItem(exportMenu, this, format->menuText, [this, format] {
            runExportEntry(*doc_, *format);
            // The title is refreshed in case the export changed the file name or the modified
            // flag.
            updateTitle();
        });
    addItem(file, this, ContestSummary::kMenuText, [this] { saveContestSummary(); });
    file->addSeparator();
    recentMenu_ = file->addMenu(u("最近使ったファイル"));
    rebuildRecentMenu();
    file->addSeparator();
    addItem(file, this, "アプリケーションの終了(&X)", [this] { close(); });
    // Save is offered only while there is something to save.
    connect(file, &QMenu::aboutToShow, this, [this, save] { save->setEnabled(doc_->isModified()); });
}

void MainWindow::buildEditMenu()
{
    QMenu* edit = menuBar()->addMenu(u("編集(&E)"));
    // Ctrl+Q is also a keying board key. That field claims Ctrl combinations through
    // ShortcutOverride, so this shortcut does not fire while the field has focus.
    addItem(edit, this, "新規QSO入力(&Q)...", [this] { logView_->insertQsos(); },
            QKeySequence(Qt::CTRL | Qt::Key_Q));
    QAction* editQso = addItem(edit, this, "QSO行編集(&Q)...", [this] { logView_->editSelected(); });
    QAction* bulk = addItem(edit, this, "選択範囲一括変更(&R)...", [this] { logView_->bulkChangeSelected(); });
    QAction* remove = addItem(edit, this, "削除(&D)", [this] { logView_->deleteSelected(); });
    QAction* all = addItem(edit, this, "すべて選択(&L)", [this] { logView_->selectAll(); },
                           QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction* find = addItem(edit, this, "検索(&F)", [this] { logView_->openFindDialog(); },
                            QKeySequence(Qt::CTRL | Qt::Key_F));
    edit->addSeparator();
    addItem(edit, this, "フォント(&F)...", [this] { logView_->chooseFont(); });
    // Commands need rows: a selection to edit or delete, a log to select or search.
    connect(edit, &QMenu::aboutToShow, this, [this, editQso, bulk, remove, all, find] {
        std::size_t rows = logView_->selectedRows().size();
        bool selected = rows > 0;
        editQso->setEnabled(selected);
        // Bulk change needs at least two rows; a single row is changed through the line edit
        // instead.
        bulk->setEnabled(rows >= 2);
        remove->setEnabled(selected);
        // Select All and Find depend on the log having records, not on a selection.
        all->setEnabled(!doc_->empty());
        find->setEnabled(!doc_->empty());
    });
}

void MainWindow::buildViewMenu()
{
    QMenu* view = menuBar()->addMenu(u("表示(&V)"));
    for (const auto& info : kAssistantWindows) {
        QAction* a = view->addAction(u(info.title));
        // Ctrl+0 to Ctrl+9 are taken: the rate window has Ctrl+R.
        a->setShortcut(info.number == kWindowRate
                           ? QKeySequence(Qt::CTRL | Qt::Key_R)
                           : QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + info.number)));
        a->setCheckable(true);
        // The number is copied so each lambda toggles its own window.
        int n = info.number;
        connect(a, &QAction::triggered, this, [this, n] { frame_->toggleWindow(n); });
        // The check mark is refreshed each time the menu opens, because the frame can show or hide
        // windows by other routes.
        connect(view, &QMenu::aboutToShow, a, [this, a, n] { a->setChecked(frame_->window(n).visible); });
    }
    view->addSeparator();
    QAction* bar = view->addAction(u("メッセージメモリバー(&M)"));
    bar->setCheckable(true);
    // The bar is shown at start, so the check starts set; toggled keeps the two in step.
    bar->setChecked(true);
    connect(bar, &QAction::toggled, this, [this](bool on) { memoryBar_->setVisible(on); });
    QMenu* sort = view->addMenu(u("ソート"));
    QMenu* byCall = sort->addMenu(u("コールサイン順"));
    // Items flagged for the call sign submenu go there; the rest go straight into the sort menu.
    for (const auto& item : kSortMenu)
        addItem(item.callsignSubmenu ? byCall : sort, this, item.text,
                [this, key = item.key] { sortLog(*doc_, key); });
}

void MainWindow::buildToolsMenu()
{
    QMenu* tools = menuBar()->addMenu(u("ツール(&T)"));
    addItem(tools, this, "コンテストデータ編集(&C)...", [this] { editContestData(*doc_); });
    addItem(tools, this, "コンテストデータのインポート(&C)...", [this] { importContestData(*doc_); });
    addItem(tools, this, "送信ナンバ一括変更(&S)...", [this] { doc_->bulkChangeSentNumber(); });
    addItem(tools, this, "ナンバ欄からマルチ欄へのコピー(&N)...", [this] { doc_->numberToMultiCommand(); });
    addItem(tools, this, "DUPE QSOの削除", [this] { deleteDuplicateRecords(); });
    tools->addSeparator();
    for (const auto& entry : kListOutputMenu)
        addItem(tools, this, entry.text, [this, run = entry.run] { run(*doc_); });
    QMenu* settings = tools->addMenu(u("出力設定"));
    for (const auto& entry : kOutputSettingsMenu) {
        QAction* a = settings->addAction(u(entry.text));
        // Entries without a run function stay in the menu but greyed out.
        if (entry.run)
            connect(a, &QAction::triggered, this, [this, run = entry.run] { run(*doc_); });
        else
            a->setEnabled(false);
    }
    tools->addSeparator();
    addItem(tools, this, "設定(&E)", [this] {
        // The frame is told first. The sheet view is created on first use and reused after that.
        frame_->openSettingsWindow();
        if (!settingsView_)
            settingsView_ = new SettingsSheetView(host_, settings_, *frame_, paths_, this);
        settingsView_->openSheet();
    });
}

void MainWindow::buildMemoryBar()
{
    memoryBar_ = addToolBar(u("メッセージメモリバー(&M)"));
    memoryBar_->setMovable(false);
    // The frame numbers the buttons from 1, so button index 0 calls memoryButton(1).
    for (int i = 0; i < 8; ++i) {
        auto* button = new QPushButton(memoryBar_);
        // NoFocus keeps the keyboard where it was, for example in the console, when a button is
        // clicked.
        button->setFocusPolicy(Qt::NoFocus);
        memoryBar_->addWidget(button);
        memoryButtons_[static_cast<std::size_t>(i)] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { frame_->memoryButton(i + 1); });
    }
}

void MainWindow::saveContestSummary()
{
    if (doc_->empty()) {
        host_.messageBox("データがありません。", Buttons::Ok, Icon::Information);
        return;
    }
    FileDialogRequest request;
    request.title = "コンテストの概要を画像で保存";
    request.filter = "PNG画像 (*.png)|*.png||";
    request.defaultExtension = "png";
    request.defaultName = pictureNameBeside(doc_->fileName(), "_summary");
    const auto path = host_.saveFileDialog(request);
    // Cancelling the dialog returns no path, and nothing is saved.
    if (!path)
        return;
    // Waiting refreshes (the score after the last change) first.
    drainMessages();
    // If the PNG cannot be written, save returns false and the operator is shown the path.
    if (!renderContestSummary(gatherContestSummary(*frame_)).save(fromUtf8(*path), "PNG"))
        host_.messageBox("ファイル " + *path + " を保存できませんでした。", Buttons::Ok, Icon::Error);
}

void MainWindow::deleteDuplicateRecords()
{
    // One flag per record; selected rows beyond the document's count are ignored.
    std::vector<bool> selected(doc_->count(), false);
    auto* selection = logView_->selectionModel();
    for (const QModelIndex& index : selection->selectedRows())
        if (static_cast<std::size_t>(index.row()) < selected.size())
            selected[static_cast<std::size_t>(index.row())] = true;
    // The flags as they stand after this call decide exactly which rows the list selects.
    selectDuplicateRecords(*doc_, selected);
    logView_->clearSelection();
    QItemSelection rows;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (!selected[i])
            continue;
        int r = static_cast<int>(i);
        // Each row is selected across all columns, so selectedRows counts it as a whole row.
        rows.select(logView_->model()->index(r, 0), logView_->model()->index(r, kLogColumnCount - 1));
    }
    // The whole set is selected in one call instead of row by row.
    selection->select(rows, QItemSelectionModel::Select);
}

void MainWindow::drainMessages()
{
    // Messages are processed before the redraw, so the screen shows their outcome.
    frame_->processMessages();
    renderFrame();
}

void MainWindow::renderFrame()
{
    // After closing nothing may show the windows again.
    if (!assistants_ || closed_)
        return;
    assistants_->render();
    const MainStatusBar& bar = frame_->statusBar();
    statusPane_->setText(fromUtf8(bar.pane0));
    clockPane_->setText(fromUtf8(bar.clock));
    const MemoryBar& memories = frame_->memoryBar();
    for (std::size_t i = 0; i < memoryButtons_.size(); ++i)
        memoryButtons_[i]->setText(fromUtf8(memories.captions[i]));
    // The title is refreshed on every render, so the modified mark follows each change.
    updateTitle();
}

QString MainWindow::statusText() const { return statusPane_->text(); }

void MainWindow::selectLastRow()
{
    if (doc_->empty())
        return;
    // The empty check above keeps this from becoming -1.
    int last = static_cast<int>(doc_->count()) - 1;
    logView_->clearSelection();
    logView_->selectRow(last);
    // The last row is at the bottom of the table, so scrolling to the bottom brings it into view.
    logView_->scrollToBottom();
}

void MainWindow::openPath(const std::string& path)
{
    // Only a successful load joins the recent list; the title is refreshed either way.
    if (doc_->load(path, LoadMode::Open))
        rememberRecent(path);
    updateTitle();
}

void MainWindow::rememberRecent(const std::string& path)
{
    // remember reports whether the list changed, and the menu is rebuilt only then.
    if (recent_.remember(path))
        rebuildRecentMenu();
}

void MainWindow::rebuildRecentMenu()
{
    recentMenu_->clear();
    int n = 1;
    for (const auto& path : recent_.files()) {
        // The third entry, for example, reads "&3 path", so the digit 3 is its accelerator.
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(fromUtf8(path)));
        // Recent files open through the same load path as File > Open.
        connect(a, &QAction::triggered, this, [this, path] { openPath(path); });
    }
    // With no recent files the submenu stays visible but disabled.
    recentMenu_->setEnabled(!recent_.files().empty());
}

void MainWindow::noteDocumentName()
{
    // Because updateTitle calls this, a name set by Save As or an export joins the recent list
    // without each command doing it.
    if (recent_.noteLogName(doc_->fileName()))
        rebuildRecentMenu();
}

void MainWindow::updateTitle()
{
    noteDocumentName();
    // An untitled log shows a fixed name; otherwise the title shows only the file name, without
    // its folder.
    QString name = doc_->isUntitled()
                       ? u("無題")
                       : fromUtf8(std::filesystem::path(doc_->fileName()).filename().string());
    if (logWindow_)
        logWindow_->setWindowTitle(name);
    // For example "contest.log* - Hanto" while there are unsaved changes.
    setWindowTitle(name + (doc_->isModified() ? "*" : "") + " - Hanto");
}

void MainWindow::restorePlacement()
{
    // Each window without a stored placement takes its place in the first-start
    // layout; stored placements win from the second start on.
    QScreen* screen = QGuiApplication::primaryScreen();
    // A fixed rectangle stands in when Qt reports no primary screen.
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 740);
    const FirstStartLayout layout =
        firstStartLayout(ScreenArea{free.left(), free.top(), free.width(), free.height()});
    // Only a placement the operator left decides; without one the first-start
    // layout places the main window too.
    auto g = WindowGeometry::parse(readStoredText(settings_, keys::MainWindowPlacement).value_or(""));
    if (!g)
        g = layout.main;
    // A geometry with zero width or height leaves the window where it is.
    if (g->width() > 0 && g->height() > 0)
        setGeometry(g->left, g->top, g->width(), g->height());
    for (int n = 0; n < kAssistantWindowCount; ++n) {
        WindowState& w = frame_->window(n);
        // Windows that already have a geometry keep it; only the others take their slot in the
        // layout and its visibility flag.
        if (w.geometry)
            continue;
        w.geometry = layout.windows[static_cast<std::size_t>(n)];
        // A nonzero visible field in the layout slot shows the window.
        w.visible = w.geometry->visible != 0;
    }
    assistants_->applyPlacements();
    renderFrame();
}

void MainWindow::focusConsole()
{
    // When the console is hidden, nothing is raised and focus stays where it was.
    if (!frame_->window(kWindowConsole).visible)
        return;
    QWidget* console = assistants_->window(kWindowConsole);
    console->raise();
    console->activateWindow();
    // Focus goes to the callsign field when the console has one.
    if (QLineEdit* call = assistants_->console()->edit(ConsoleField::Callsign))
        call->setFocus(Qt::ActiveWindowFocusReason);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The first showing of the log runs the contest start-up.
    if (!contestReadyPosted_) {
        // showEvent runs on every showing, for example after a restore; the flag makes sure the
        // message is posted once.
        contestReadyPosted_ = true;
        frame_->postMessage(UM_CONTEST_READY, 0, 0);
    }
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Every window-state change tells the frame, and a maximize counts as restored.
    if (isMinimized())
        frame_->minimized();
    else
        frame_->restored();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The frame keeps its own copy of the window width, updated on every resize.
    frame_->clientWidth = width();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Once finishClosing has run, any later close is accepted at once without asking the frame
    // again.
    if (closed_) {
        event->accept();
        return;
    }
    // A false answer from the frame cancels the close and keeps the window open.
    if (!frame_->close()) {
        event->ignore();
        return;
    }
    finishClosing();
    event->accept();
}

void MainWindow::endSession()
{
    if (closed_)
        return;
    // A session end does not ask: the frame ends its session, the same closing steps run, and the
    // window is hidden instead of closed.
    frame_->endSession();
    finishClosing();
    hide();
}

void MainWindow::finishClosing()
{
    // The flag is set first, so renderFrame and any later closeEvent already see the window as
    // closed.
    closed_ = true;
    // normalGeometry gives the unmaximized rectangle. Adding 1 turns Qt's inclusive right and
    // bottom edges into exclusive ones, so a window at left 0 and 800 wide has right 799 and
    // stores 800. The state is stored as 3 for maximized, 2 for minimized and 1 otherwise.
    QRect r = normalGeometry();
    frame_->mainGeometry() = WindowGeometry{r.left(), r.top(), r.right() + 1, r.bottom() + 1,
                                            isMaximized() ? 3 : (isMinimized() ? 2 : 1)};
    assistants_->storePlacements();
    // The frame's windows are destroyed only after their placements have been stored.
    frame_->destroy();
    if (logView_)
        logView_->saveColumnWidths();
    // The tool windows and the notice would otherwise stay on screen and keep
    // the program running after its main window has gone.
    for (int n = 0; n < kAssistantWindowCount; ++n)
        assistants_->window(n)->hide();
    assistants_->hidePopup();
    // onClosed runs last, after every window has been hidden.
    if (onClosed)
        onClosed();
}

} // namespace hanto::ui
