#include "NetworkView.h"

#include "KeyTranslation.h"
#include "Utf.h"
#include "net/NetworkClient.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace hanto::ui {

NetworkView::NetworkView(QWidget* parent)
    : AssistantWindowWidget(parent), members_(new QListWidget(this)), pane_(new QPlainTextEdit(this)),
      chat_(new QLineEdit(this)), status_(new QLabel(this))
{
    setWindowTitle(QString::fromUtf8("9) ネットワーク"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    members_->setFixedHeight(80);
    pane_->setReadOnly(true);
    pane_->setMaximumBlockCount(2000);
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
    chat_->installEventFilter(this);
    members_->installEventFilter(this);
    pane_->installEventFilter(this);
    resize(360, 300);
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
    if (!client_)
        return;
    const net::NetworkWindow& w = client_->window();
    status_->setText(fromUtf8(w.status));
    QStringList rows;
    for (const auto& m : w.members)
        rows << fromCp932(m.text).replace('\t', "  ");
    bool same = rows.size() == members_->count();
    for (int i = 0; same && i < rows.size(); ++i)
        same = members_->item(i)->text() == rows[i];
    if (!same) {
        members_->clear();
        members_->addItems(rows);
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
    switch (client_->chatKey(key, toUtf8(chat_->text()))) {
    case net::ChatKey::Sent:
    case net::ChatKey::Cleared: chat_->clear(); return true;
    case net::ChatKey::CaretToStart: chat_->home(false); return true;
    case net::ChatKey::CaretToEnd: chat_->end(false); return true;
    case net::ChatKey::ToConsole:
    case net::ChatKey::ToCallsign: return true;
    case net::ChatKey::None: return false;
    }
    return false;
}

bool NetworkView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return AssistantWindowWidget::eventFilter(watched, event);
    const KeyEvent key = translateKey(*static_cast<QKeyEvent*>(event));
    if (watched == chat_ && chatKey(key))
        return true;
    if (watched != chat_ && key.key == Key::Escape) {
        chat_->setFocus();
        return true;
    }
    // Enter types into the chat line only; elsewhere the shared keys apply.
    if (watched == chat_ && key.key == Key::Enter)
        return false;
    if (onKey && onKey(key))
        return true;
    return AssistantWindowWidget::eventFilter(watched, event);
}

} // namespace hanto::ui
