/*
 * Shows the keying board in a plain text field that never edits itself. An event filter takes the
 * field's key presses and input-method commits and passes them to the board model, and render
 * copies the board's text and status back into the widgets. Ctrl combinations are claimed before
 * the main window's shortcuts can see them. Typed text reaches the board as CP932 bytes, one
 * typed() call per byte that passes the filter.
 */
#include "KeyingBoardView.h"

#include "KeyTranslation.h"
#include "Utf.h"
#include "app/MainFrame.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace hanto::ui {

KeyingBoardView::KeyingBoardView(CMainFrame& frame, QWidget* parent)
    : AssistantWindowWidget(parent), board_(frame.keyingBoard()),
      field_(new QPlainTextEdit(this)), status_(new QLabel(this))
{
    setWindowTitle(QString::fromUtf8(KeyingBoard::kTitle));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(11);
    field_->setFont(mono);
    // Undo and the context menu are off because edits come only from the board; an undo would
    // restore text the board does not hold.
    field_->setUndoRedoEnabled(false);
    field_->setContextMenuPolicy(Qt::NoContextMenu);
    field_->setTabChangesFocus(true);
    // The filter sits on the field itself, so key presses reach key() before QPlainTextEdit can
    // handle them.
    field_->installEventFilter(this);
    layout->addWidget(field_, 1);
    layout->addWidget(status_);
    resize(360, 140);
    render();
}

void KeyingBoardView::render()
{
    const QString text = fromCp932(board_.text());
    // The field is rewritten only when the text differs, so the cursor and scroll position stay
    // still on a render with no new text. After a change the view jumps to the end, where new text
    // appears.
    if (field_->toPlainText() != text) {
        field_->setPlainText(text);
        field_->moveCursor(QTextCursor::End);
        field_->verticalScrollBar()->setValue(field_->verticalScrollBar()->maximum());
    }
    status_->setText(fromUtf8(board_.status()));
}

QString KeyingBoardView::fieldText() const { return field_->toPlainText(); }
QString KeyingBoardView::statusText() const { return status_->text(); }

void KeyingBoardView::focusField()
{
    activateWindow();
    field_->setFocus();
}

bool KeyingBoardView::key(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace) {
        board_.backspace();
        return true;
    }
    const KeyEvent k = translateKey(*event);
    // The board gets the key first, then the optional onKey handler. If either one takes the key,
    // processing ends there.
    if (board_.keyPress(k) || (onKey && onKey(k)))
        return true;
    if (k.ctrl || k.alt)
        return true;   // nothing else edits the field
    // Typed CW, half-width katakana included; wider characters have no code.
    for (char c : toCp932(event->text()))
        if (static_cast<unsigned char>(c) >= 0x20 && !text::isLeadByte(static_cast<unsigned char>(c)))
            board_.typed(c);
    // Returning true for every remaining key keeps the field from inserting or deleting anything
    // on its own.
    return true;
}

bool KeyingBoardView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // Ctrl+Q, Ctrl+S and the other board keys belong to the board, not
            // to the main window's menu shortcuts.
            auto* ke = static_cast<QKeyEvent*>(event);
            // Accepting ShortcutOverride makes Qt deliver the combination as an ordinary KeyPress
            // to the field, and so to key(), instead of firing a menu shortcut.
            if (ke->modifiers() & Qt::ControlModifier) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            return key(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: {
            // Katakana from the input method: its committed text is typed CW.
            auto* ime = static_cast<QInputMethodEvent*>(event);
            for (char c : toCp932(ime->commitString()))
                if (static_cast<unsigned char>(c) >= 0x20 && !text::isLeadByte(static_cast<unsigned char>(c)))
                    board_.typed(c);
            // The event is consumed even when nothing was typed, so input-method text never lands
            // in the field directly.
            return true;
        }
        default: break;
        }
    }
    return AssistantWindowWidget::eventFilter(watched, event);
}

} // namespace hanto::ui
