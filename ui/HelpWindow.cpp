/*
 * Runs the help viewer inside the program. A text browser follows links between local page files,
 * and three tool buttons step through its history or return to the index. showPage takes the index
 * from the folder of the requested page, so the home button and the missing-page notice both point
 * to an index.html in that folder. Browser signals keep the back and forward buttons and the
 * window title in step with whatever page the browser lands on.
 */
#include "HelpWindow.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace hanto::ui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QString::fromUtf8("Hanto ヘルプ"));
    setObjectName(QStringLiteral("helpWindow"));
    browser_ = new QTextBrowser(this);
    // Pages link to each other; links out of the folder go to the desktop browser.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);

    back_ = new QToolButton(this);
    back_->setText(QString::fromUtf8("← 戻る"));
    forward_ = new QToolButton(this);
    forward_->setText(QString::fromUtf8("進む →"));
    auto* home = new QToolButton(this);
    home->setText(QString::fromUtf8("目次"));
    // Both buttons start disabled. The backwardAvailable and forwardAvailable signals below enable
    // them once the browser has history to walk.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this, [this] {
        // index_ stays empty until the first showPage call, so the home button does nothing before
        // any page has been requested.
        if (index_.isValid())
            browser_->setSource(index_);
    });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        // documentTitle comes from the page's title element. A page without one leaves only the
        // program name in the window title.
        QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QString::fromUtf8("Hanto ヘルプ")
                                       : QString::fromUtf8("Hanto ヘルプ - ") + title);
    });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    auto* bar = new QHBoxLayout;
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(home);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);
    resize(720, 640);
}

void HelpWindow::showPage(const QString& file)
{
    QFileInfo info(file);
    // index_ is set before the existence check so the missing-page notice can still link to it.
    // For example, "/x/manual/files.html" gives "/x/manual/index.html", whether or not that index
    // file exists.
    index_ = QUrl::fromLocalFile(info.absolutePath() + QStringLiteral("/index.html"));
    if (!info.isFile()) {
        showMissing(info.absoluteFilePath());
        return;
    }
    browser_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void HelpWindow::showMissing(const QString& file)
{
    // The path is HTML-escaped so characters such as < or & in it show as text instead of being
    // read as markup.
    browser_->setHtml(QString::fromUtf8("<h1>ヘルプのページが見つかりません</h1><p>%1</p>"
                                        "<p><a href=\"%2\">目次へ</a></p>")
                          .arg(file.toHtmlEscaped(), index_.toString()));
}

QUrl HelpWindow::currentPage() const { return browser_->source(); }

} // namespace hanto::ui
