#include "MainWindow.h"

#include "LogView.h"
#include "Utf.h"
#include "app/Host.h"
#include "app/Settings.h"
#include "app/WindowGeometry.h"
#include "formats/ExportFlow.h"
#include "log/CHantoDoc.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

#include <filesystem>

namespace hanto::ui {
namespace {

constexpr int kRecentCount = 3;
const char* kRecentSection = "Recent File List";

QString u(const char* text) { return QString::fromUtf8(text); }

} // namespace

MainWindow::MainWindow(Host& host, Settings& settings, AppPaths paths, QWidget* parent)
    : QMainWindow(parent), host_(host), settings_(settings), paths_(std::move(paths)),
      doc_(std::make_unique<CHantoDoc>(host, settings, paths_))
{
    paths_.createWorkFolders();
    mdi_ = new QMdiArea(this);
    setCentralWidget(mdi_);
    logView_ = new LogView(*doc_, settings_);
    logWindow_ = mdi_->addSubWindow(logView_, Qt::SubWindow | Qt::WindowTitleHint |
                                                  Qt::WindowMinMaxButtonsHint);
    logWindow_->showMaximized();
    for (int i = 1; i <= kRecentCount; ++i) {
        std::string file = settings_.getString(kRecentSection, "File" + std::to_string(i));
        if (!file.empty())
            recent_.push_back(file);
    }
    buildMenus();
    statusBar()->showMessage(u("レディ"));
    observerId_ = doc_->addObserver([this](int) { updateTitle(); });
    updateTitle();
    resize(900, 600);
}

MainWindow::~MainWindow()
{
    doc_->removeObserver(observerId_);
    // The log window goes before the document it shows.
    delete logWindow_;
    logWindow_ = nullptr;
    logView_ = nullptr;
}

void MainWindow::buildMenus()
{
    auto add = [this](QMenu* menu, const char* text, auto slot, QKeySequence key = {}) {
        QAction* a = menu->addAction(u(text));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = menuBar()->addMenu(u("ファイル(&F)"));
    add(file, "新規作成(&N)", [this] { doc_->newLog(); }, QKeySequence::New);
    add(file, "開く(&O)...", [this] { doc_->openLog(); if (!doc_->isUntitled()) rememberRecent(doc_->fileName()); },
        QKeySequence::Open);
    add(file, "閉じる(&C)", [this] { doc_->closeLog(); });
    QAction* save = add(file, "上書き保存(&S)", [this] { doc_->save(); updateTitle(); },
                        QKeySequence::Save);
    add(file, "名前を付けて保存(&A)...", [this] { doc_->saveAs(); updateTitle(); });
    file->addSeparator();
    add(file, "アペンド(&A)...", [this] { doc_->appendLog(); });
    QMenu* exportMenu = file->addMenu(u("データ書き出し"));
    add(exportMenu, "zLog for Windowsﾊﾞｲﾅﾘファイル(&Z)", [this] { runExport(*doc_, kExportZlogBinary); updateTitle(); });
    add(exportMenu, "zLog for Windowsテキストファイル(&A)", [this] { runExport(*doc_, kExportZlogWinText); updateTitle(); });
    add(exportMenu, "zLog for DOS ﾃｷｽﾄﾌｧｲﾙ(&T)", [this] { runExport(*doc_, kExportZlogDosText); updateTitle(); });
    file->addSeparator();
    recentMenu_ = file->addMenu(u("最近使ったファイル"));
    rebuildRecentMenu();
    file->addSeparator();
    add(file, "アプリケーションの終了(&X)", [this] { close(); });
    // Save is offered only while there is something to save.
    connect(file, &QMenu::aboutToShow, this, [this, save] { save->setEnabled(doc_->isModified()); });

    QMenu* tools = menuBar()->addMenu(u("ツール(&T)"));
    add(tools, "送信ナンバ一括変更(&S)...", [this] { doc_->bulkChangeSentNumber(); });
    add(tools, "ナンバ欄からマルチ欄へのコピー(&N)...", [this] { doc_->numberToMultiCommand(); });

    QMenu* window = menuBar()->addMenu(u("ウィンドウ(&W)"));
    add(window, "重ねて表示(&C)", [this] { mdi_->cascadeSubWindows(); });
    add(window, "並べて表示(&T)", [this] { mdi_->tileSubWindows(); });
}

void MainWindow::openPath(const std::string& path)
{
    if (doc_->load(path, LoadMode::Open) && !doc_->isUntitled())
        rememberRecent(path);
    updateTitle();
}

void MainWindow::rememberRecent(const std::string& path)
{
    std::erase(recent_, path);
    recent_.insert(recent_.begin(), path);
    if (recent_.size() > kRecentCount)
        recent_.resize(kRecentCount);
    Settings::Batch batch(settings_);
    for (int i = 0; i < kRecentCount; ++i)
        settings_.setString(kRecentSection, "File" + std::to_string(i + 1),
                            i < static_cast<int>(recent_.size()) ? recent_[static_cast<std::size_t>(i)] : "");
    rebuildRecentMenu();
}

void MainWindow::rebuildRecentMenu()
{
    recentMenu_->clear();
    int n = 1;
    for (const auto& path : recent_) {
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(fromUtf8(path)));
        // Recent files open through the same load path as File > Open.
        connect(a, &QAction::triggered, this, [this, path] { openPath(path); });
    }
    recentMenu_->setEnabled(!recent_.empty());
}

void MainWindow::updateTitle()
{
    QString name = doc_->isUntitled()
                       ? u("無題")
                       : fromUtf8(std::filesystem::path(doc_->fileName()).filename().string());
    if (logWindow_)
        logWindow_->setWindowTitle(name);
    setWindowTitle(name + (doc_->isModified() ? "*" : "") + " - Hanto");
}

void MainWindow::restorePlacement()
{
    auto g = WindowGeometry::parse(settings_.getString("Window", "Main", "0,0,0,0,1"));
    if (g && g->width() > 0 && g->height() > 0)
        setGeometry(g->left, g->top, g->width(), g->height());
}

void MainWindow::savePlacement()
{
    QRect r = normalGeometry();
    saveWindowGeometry(settings_, "Main",
                       WindowGeometry{r.left(), r.top(), r.right() + 1, r.bottom() + 1,
                                      isMaximized() ? 3 : (isMinimized() ? 2 : 1)});
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!doc_->saveModified()) {
        event->ignore();
        return;
    }
    savePlacement();
    if (logView_)
        logView_->saveColumnWidths();
    event->accept();
}

} // namespace hanto::ui
