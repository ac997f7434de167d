/*
 * Shows window 9 with two tabs. The first tab is the network session: a member list, a message
 * pane, a chat line and a status line. The second is the DX cluster: a status line, a connect
 * button, a fixed-width line pane and a command line. render draws the attached client's window
 * model, and renderCluster draws the cluster client. Each appends only the lines added since its
 * last drawing, found by comparing the source's running count with a count kept here.
 * scheduleRender merges any number of change notifications into one render on the next event-loop
 * pass. Key presses in the network tab's widgets pass through eventFilter, first to the client's
 * chat handling and then to onKey.
 */
#include "NetworkView.h"

#include "KeyTranslation.h"
#include "Utf.h"
#include "net/ClusterClient.h"
#include "net/NetworkClient.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace hanto::ui {

NetworkView::NetworkView(QWidget* parent)
    : AssistantWindowWidget(parent), members_(new QListWidget(this)), pane_(new QPlainTextEdit(this)),
      chat_(new QLineEdit(this)), status_(new QLabel(this)), tabs_(new QTabWidget(this)),
      clusterPane_(new QPlainTextEdit(this)), clusterCommand_(new QLineEdit(this)),
      clusterButton_(new QPushButton(this)), clusterStatus_(new QLabel(this))
{
    setWindowTitle(QString::fromUtf8("9) ネットワーク"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(tabs_);
    auto* stations = new QWidget(tabs_);
    tabs_->addTab(stations, QString::fromUtf8("ネットワーク"));
    auto* layout = new QVBoxLayout(stations);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    members_->setFixedHeight(80);
    pane_->setReadOnly(true);
    // The pane keeps at most 2000 blocks; older lines are dropped from the top.
    pane_->setMaximumBlockCount(2000);
    // The read-only message pane takes the button colour as its background.
    QPalette face = pane_->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    pane_->setPalette(face);
    chat_->setFixedHeight(22);
    status_->setFixedHeight(20);
    status_->setText(QString::fromUtf8("接続していません。"));
    layout->addWidget(members_);
    layout->addWidget(pane_, 1);
    layout->addWidget(chat_);
    layout->addWidget(status_);
    // The filter on these three widgets routes their key presses through eventFilter.
    chat_->installEventFilter(this);
    members_->installEventFilter(this);
    pane_->installEventFilter(this);

    auto* cluster = new QWidget(tabs_);
    tabs_->addTab(cluster, QString::fromUtf8("クラスタ"));
    auto* clusterLayout = new QVBoxLayout(cluster);
    clusterLayout->setContentsMargins(2, 2, 2, 2);
    clusterLayout->setSpacing(2);
    auto* top = new QHBoxLayout;
    clusterStatus_->setText(QString::fromUtf8("クラスタに接続していません。"));
    top->addWidget(clusterStatus_, 1);
    clusterButton_->setText(QString::fromUtf8("接続"));
    top->addWidget(clusterButton_);
    clusterLayout->addLayout(top);
    clusterPane_->setReadOnly(true);
    // The pane holds as many lines as the cluster client keeps, so the two stay in step.
    clusterPane_->setMaximumBlockCount(static_cast<int>(net::ClusterClient::kPaneLines));
    clusterPane_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    clusterPane_->setFont(fixed);
    clusterLayout->addWidget(clusterPane_, 1);
    clusterCommand_->setPlaceholderText(QString::fromUtf8("コマンド (SH/DX, DX 7012.0 JA2XYZ 599)"));
    clusterLayout->addWidget(clusterCommand_);
    connect(clusterCommand_, &QLineEdit::returnPressed, this, &NetworkView::sendClusterCommand);
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        // This runs on the next event-loop pass, after the tab switch has been handled.
        QTimer::singleShot(0, this, [this] { clusterPane_->horizontalScrollBar()->setValue(0); });
    });
    connect(clusterButton_, &QPushButton::clicked, this, [this] {
        if (!cluster_)
            return;
        if (cluster_->active())
            cluster_->disconnect();
        else
            cluster_->connect();
        // Redraws at once so the button text and status follow the toggle.
        renderCluster();
    });
    resize(360, 300);
}

void NetworkView::attachCluster(net::ClusterClient* cluster)
{
    cluster_ = cluster;
    // With the shown count reset to 0, the next renderCluster appends every line the client still
    // holds.
    clusterShown_ = 0;
    clusterPane_->clear();
    renderCluster();
}

QString NetworkView::clusterStatusText() const { return clusterStatus_->text(); }

void NetworkView::sendClusterCommand()
{
    if (!cluster_ || clusterCommand_->text().trimmed().isEmpty())
        return;
    // The text is cleared only when sending succeeds, so a failed command stays in the field to
    // send again.
    if (cluster_->send(toUtf8(clusterCommand_->text().trimmed())))
        clusterCommand_->clear();
    renderCluster();
}

void NetworkView::renderCluster()
{
    if (!cluster_)
        return;
    clusterStatus_->setText(fromUtf8(cluster_->status()));
    clusterButton_->setText(QString::fromUtf8(cluster_->active() ? "切断" : "接続"));
    const auto& lines = cluster_->pane();
    // Example: if paneAdded is 150, clusterShown_ is 100 and 30 lines are kept, then added is 50
    // and fresh is 30, so all 30 kept lines are appended. If added is 5, only indices 25 to 29 are
    // appended.
    const std::uint64_t added = cluster_->paneAdded() - clusterShown_;
    const std::size_t fresh = static_cast<std::size_t>(std::min<std::uint64_t>(added, lines.size()));
    for (std::size_t i = lines.size() - fresh; i < lines.size(); ++i)
        clusterPane_->appendPlainText(QString::fromUtf8(lines[i].data(), static_cast<int>(lines[i].size())));
    // Lines start at the left edge, however long the last one was.
    if (fresh > 0)
        clusterPane_->horizontalScrollBar()->setValue(0);
    // Records the running total, not the list size, so lines dropped from the client's list are
    // not counted twice.
    clusterShown_ = cluster_->paneAdded();
}

void NetworkView::attach(net::NetworkClient* client)
{
    client_ = client;
    paneShown_ = 0;
    pane_->clear();
    render();
}

QString NetworkView::statusText() const { return status_->text(); }

void NetworkView::scheduleRender()
{
    // Further calls before the queued render runs do nothing.
    if (renderScheduled_)
        return;
    renderScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        renderScheduled_ = false;
        render();
    });
}

void NetworkView::render()
{
    // The cluster tab is drawn even when no network client is attached.
    renderCluster();
    if (!client_)
        return;
    const net::NetworkWindow& w = client_->window();
    status_->setText(fromUtf8(w.status));
    QStringList rows;
    for (const auto& m : w.members)
        rows << fromCp932(m.text).replace('\t', "  ");
    // The member list is rebuilt only when the count or any row text differs, which leaves an
    // unchanged list as it is.
    bool same = rows.size() == members_->count();
    for (int i = 0; same && i < rows.size(); ++i)
        same = members_->item(i)->text() == rows[i];
    if (!same) {
        members_->clear();
        members_->addItems(rows);
        // Each row's index matches w.members, because rows were built in the same order. The
        // member's item data is stored under Qt::UserRole.
        for (int i = 0; i < members_->count(); ++i)
            members_->item(i)->setData(Qt::UserRole, static_cast<qlonglong>(w.members[static_cast<std::size_t>(i)].itemData()));
    }
    // The pane only grows: append what came since the last drawing.
    const std::uint64_t added = w.paneAdded - paneShown_;
    const std::size_t fresh = static_cast<std::size_t>(std::min<std::uint64_t>(added, w.pane.size()));
    for (std::size_t i = w.pane.size() - fresh; i < w.pane.size(); ++i)
        pane_->appendPlainText(fromUtf8(w.pane[i]));
    paneShown_ = w.paneAdded;
}

bool NetworkView::chatKey(const KeyEvent& key)
{
    if (!client_)
        return false;
    // The client decides what the key does with the current chat text, and the line is updated to
    // match its answer.
    switch (client_->chatKey(key, toUtf8(chat_->text()))) {
    case net::ChatKey::Sent:
    case net::ChatKey::Cleared: chat_->clear(); return true;
    case net::ChatKey::CaretToStart: chat_->home(false); return true;
    case net::ChatKey::CaretToEnd: chat_->end(false); return true;
    case net::ChatKey::ToConsole:
    // These outcomes are consumed here; the view itself does nothing more with them.
    case net::ChatKey::ToCallsign: return true;
    case net::ChatKey::None: return false;
    }
    return false;
}

bool NetworkView::eventFilter(QObject* watched, QEvent* event)
{
    // Events other than key presses go straight to the base filter.
    if (event->type() != QEvent::KeyPress)
        return AssistantWindowWidget::eventFilter(watched, event);
    const KeyEvent key = translateKey(*static_cast<QKeyEvent*>(event));
    if (watched == chat_ && chatKey(key))
        return true;
    // Escape in the member list or the message pane moves the keyboard to the chat line.
    if (watched != chat_ && key.key == Key::Escape) {
        chat_->setFocus();
        return true;
    }
    // Enter types into the chat line only; elsewhere the shared keys apply.
    if (watched == chat_ && key.key == Key::Enter)
        return false;
    // Keys that nothing above claimed go to the shared handler when one is set, and otherwise to
    // the base filter.
    if (onKey && onKey(key))
        return true;
    return AssistantWindowWidget::eventFilter(watched, event);
}

} // namespace hanto::ui
