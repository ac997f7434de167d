/*
 * Mirrors a ConsoleWindow model in Qt widgets and sends input back to it. The constructor builds
 * six fields, the band tips, the map and the status bar, then sets console_.onChanged so that
 * every model change calls render. render copies texts, selections, focus, style and status from
 * the model into the widgets. Edits, caret moves and selections go the other way through
 * syncFromEdit, and keys and clicks through eventFilter. rendering_ is set during render so the
 * signals its own widget updates raise are not sent back to the model.
 */
#include "ConsoleView.h"

#include <algorithm>

#include "ConsoleMapView.h"
#include "KeyTranslation.h"
#include "Utf.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace hanto::ui {
namespace {

// CP932 byte offsets of the model as character positions of the edit control.
int charIndex(const std::string& cp932, std::size_t byteOffset)
{
    // A lead byte and the byte after it count as one character. Example: "JA" and one double-byte
    // character make 4 bytes; byte offset 4 gives character 3.
    int chars = 0;
    for (std::size_t i = 0; i < cp932.size() && i < byteOffset; ++chars)
        i += text::isLeadByte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
    return chars;
}

std::size_t byteOffset(const std::string& cp932, int charPos)
{
    std::size_t i = 0;
    for (int c = 0; c < charPos && i < cp932.size(); ++c)
        i += text::isLeadByte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
    // The inverse of charIndex; the min keeps a lead byte in the last position from pointing one
    // past the end.
    return std::min(i, cp932.size());
}

QLineEdit* makeEdit(bool bold, int maxChars)
{
    auto* e = new QLineEdit;
    if (bold) {
        QFont f(QStringLiteral("Arial"), 10);
        f.setWeight(QFont::DemiBold);
        e->setFont(f);
    }
    // Zero sets no limit here, so Qt's default length applies.
    if (maxChars > 0)
        e->setMaxLength(maxChars);
    return e;
}

} // namespace

ConsoleView::ConsoleView(ConsoleWindow& console, QWidget* parent)
    : QWidget(parent, Qt::Tool), console_(console)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 2);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    auto* call = makeEdit(true, 0);
    auto* recvRst = makeEdit(false, 3);
    auto* number = makeEdit(true, 0);
    auto* memo = makeEdit(false, static_cast<int>(ConsoleWindow::kMemoLimit));
    auto* sentRst = makeEdit(false, 3);
    operatorBox_ = new QComboBox;
    operatorBox_->setEditable(true);
    memo->setToolTip(QString::fromUtf8("QSOのメモ"));
    // The input method is off for the call, RST and number fields; only the operator and memo
    // fields take Japanese input.
    for (QLineEdit* e : {call, recvRst, number, sentRst})
        e->setAttribute(Qt::WA_InputMethodEnabled, false);

    // Labels carry the Alt+letter that jumps to their field.
    auto label = [](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text));
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("&Callsign", call), 0, 0);
    grid->addWidget(label("&Recv", recvRst), 0, 1);
    grid->addWidget(call, 1, 0);
    grid->addWidget(recvRst, 1, 1);
    grid->addWidget(number, 1, 2);
    grid->addWidget(label("&Operator", operatorBox_), 2, 0);
    grid->addWidget(label("&Memo", memo), 2, 1);
    grid->addWidget(label("&Sent", sentRst), 2, 2);
    grid->addWidget(operatorBox_, 3, 0);
    grid->addWidget(memo, 3, 1);
    grid->addWidget(sentRst, 3, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 3);

    bandTips_ = new QLabel;
    bandTips_->setWordWrap(true);
    layout->addWidget(bandTips_);
    map_ = new ConsoleMapView(console_.map);
    layout->addWidget(map_, 1);

    auto* bar = new QHBoxLayout;
    simpleStatus_ = new QLabel;
    bar->addWidget(simpleStatus_);
    // Each pane, and the simple status label after the loop, reports its clicks through
    // eventFilter.
    for (auto& pane : panes_) {
        pane = new QLabel;
        pane->setFixedWidth(50);
        pane->setFrameShape(QFrame::StyledPanel);
        pane->installEventFilter(this);
        bar->addWidget(pane);
    }
    simpleStatus_->installEventFilter(this);
    bar->addStretch();
    layout->addLayout(bar);

    // The operator field is the combo box's own line edit, so it syncs like the plain fields; edit
    // and fieldOf search this list.
    fields_ = {{ConsoleField::Callsign, call},      {ConsoleField::ReceivedRst, recvRst},
               {ConsoleField::ReceivedNumber, number}, {ConsoleField::Operator, operatorBox_->lineEdit()},
               {ConsoleField::Memo, memo},          {ConsoleField::SentRst, sentRst}};
    for (auto& f : fields_) {
        f.edit->installEventFilter(this);
        ConsoleField field = f.field;
        // Typing, caret moves and selection changes all reach the model, so its text and selection
        // follow every change.
        connect(f.edit, &QLineEdit::textEdited, this, [this, field] { syncFromEdit(field); });
        connect(f.edit, &QLineEdit::cursorPositionChanged, this, [this, field] { syncFromEdit(field); });
        connect(f.edit, &QLineEdit::selectionChanged, this, [this, field] { syncFromEdit(field); });
    }
    connect(operatorBox_, &QComboBox::activated, this, [this](int index) {
        if (!rendering_)
            console_.selectOperator(index);
    });
    // Widths from the font, so the longest usual entries show whole: a portable
    // call, a power-letter number, a 20-character memo in kanji.
    auto fit = [](QLineEdit* e, const QString& sample) {
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(sample) + 16);
    };
    fit(call, QStringLiteral("JA1ABC/1W"));
    fit(number, QStringLiteral("10000MW"));
    fit(recvRst, QStringLiteral("5999"));
    fit(sentRst, QStringLiteral("5999"));
    fit(memo, QString(20, QChar(0x6F22)));
    operatorBox_->setMinimumWidth(operatorBox_->fontMetrics().horizontalAdvance(QStringLiteral("JA1ABCDEFG")) + 40);
    // Panes get at least 50 pixels, or the width of "1200MHz" plus 12 when that is wider; this
    // replaces the 50 set in the loop above.
    const int paneWidth = std::max(50, panes_[0]->fontMetrics().horizontalAdvance(QStringLiteral("1200MHz")) + 12);
    for (auto* pane : panes_)
        pane->setFixedWidth(paneWidth);
    console_.onChanged = [this] { render(); };
    // At least 620 pixels wide, wider when the fields' minimum widths need more.
    resize(std::max(620, sizeHint().width()), 300);
    render();
}

QLineEdit* ConsoleView::edit(ConsoleField field) const
{
    for (const auto& f : fields_)
        if (f.field == field)
            return f.edit;
    // nullptr for ConsoleField::None or a field without an editor; render relies on this when the
    // model has no focused field.
    return nullptr;
}

QString ConsoleView::statusText() const
{
    // The simple text is taken whenever the label shows or the model is in simple mode, so this
    // also works before the window is shown; otherwise the four pane texts are joined with '|'.
    if (simpleStatus_->isVisible() || console_.statusBar().simple)
        return simpleStatus_->text();
    QStringList panes;
    for (auto* p : panes_)
        panes << p->text();
    return panes.join('|');
}

ConsoleField ConsoleView::fieldOf(QObject* watched) const
{
    for (const auto& f : fields_)
        if (f.edit == watched)
            return f.field;
    return ConsoleField::None;
}

void ConsoleView::syncFromEdit(ConsoleField field)
{
    if (rendering_)
        return;
    QLineEdit* e = edit(field);
    std::string text = toCp932(e->text());
    // Only a real change of text is sent, so a caret move alone leaves the model's text as it is.
    if (text != console_.field(field).text)
        console_.setFieldText(field, text);
    // Without a selection both ends are the caret, so the model gets an empty selection there.
    int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    int end = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
    // The caret may sit at either end of a selection; the model keeps it at the end.
    const std::string& now = console_.field(field).text;
    // Offsets are measured in the model's text as it is stored after setFieldText.
    console_.select(field, byteOffset(now, start), byteOffset(now, end));
}

bool ConsoleView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The four panes report clicks by index, with Shift passed on as a flag.
        for (int i = 0; i < 4; ++i) {
            if (watched == panes_[static_cast<std::size_t>(i)]) {
                auto* me = static_cast<QMouseEvent*>(event);
                console_.clickStatusPane(i, me->modifiers() & Qt::ShiftModifier);
                return true;
            }
        }
        if (watched == simpleStatus_) {
            console_.clickStatusBar();
            return true;
        }
    }
    // Objects other than the six field editors go on to Qt's normal handling.
    ConsoleField field = fieldOf(watched);
    if (field == ConsoleField::None)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Focus moved by mouse or Tab is reported to the model, but not while render moves it.
        if (!rendering_ && console_.focus() != field)
            console_.setFocus(field);
        break;
    case QEvent::ShortcutOverride:
        // The console's own keys come before the main window's menu shortcuts
        // (Ctrl+N spots to the band map here, it does not start a new log).
        if (console_.claimsKey(translateKey(*static_cast<QKeyEvent*>(event)))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        KeyEvent key = translateKey(*ke);
        // Keys the core handles are consumed, so the line edit never sees them; the model changes
        // the text and render redraws it.
        if (coreHandlesKey(key)) {
            console_.keyPress(key);
            return true;
        }
        // Japanese text from the input method goes in as typed text.
        if (!ke->text().isEmpty() && ke->text()[0].unicode() >= 0x80) {
            console_.insertText(toCp932(ke->text()));
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        KeyEvent key = translateKey(*static_cast<QKeyEvent*>(event));
        // Releases always reach the model and are not consumed.
        console_.keyUp(key);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ConsoleView::render()
{
    // Held for the whole redraw, so the signals raised by setText, setSelection and
    // setCursorPosition do not call syncFromEdit.
    rendering_ = true;
    setWindowTitle(fromUtf8(console_.title().empty() ? ConsoleWindow::kTitle : console_.title()));
    // Operator names first: filling the list must not overwrite the typed operator.
    const auto& ops = console_.operators();
    // The list is rebuilt only when the number of operators changes.
    if (operatorBox_->count() != static_cast<int>(ops.size())) {
        operatorBox_->clear();
        for (const auto& op : ops)
            operatorBox_->addItem(fromCp932(op.name));
    }
    for (const auto& f : fields_) {
        const EditField& model = console_.field(f.field);
        QString text = fromCp932(model.text);
        // Setting text only on a difference keeps the caret, and the undo history that setText
        // clears.
        if (f.edit->text() != text)
            f.edit->setText(text);
        // The model keeps selections as byte offsets into CP932 text; they become character
        // positions here, and setSelection leaves the caret at the selection's end, as the model
        // has it.
        int start = charIndex(model.text, model.selStart);
        int end = charIndex(model.text, model.selEnd);
        if (start != end)
            f.edit->setSelection(start, end - start);
        else
            f.edit->setCursorPosition(end);
    }
    QLineEdit* call = edit(ConsoleField::Callsign);
    // The dupe colour integer is printed as six zero-padded hex digits for the style sheet.
    QString dupeStyle = QStringLiteral("QLineEdit { background: #%1; }")
                            .arg(ConsoleWindow::kDupeBackground, 6, 16, QLatin1Char('0'));
    QString wanted = console_.dupe() ? dupeStyle : QString();
    if (call->styleSheet() != wanted)
        call->setStyleSheet(wanted);
    // Keyboard focus follows the model's focused field, but only while the window is visible.
    if (QLineEdit* focused = edit(console_.focus()); focused && isVisible() && !focused->hasFocus())
        focused->setFocus();
    else if (console_.focus() == ConsoleField::None && isActiveWindow() && parentWidget())
        parentWidget()->activateWindow();   // the console hands the keyboard to the main window
    bandTips_->setText(fromUtf8(console_.bandTips()));
    map_->setVisible(console_.mapEnabled() && console_.map.hasOutline());
    map_->refresh();
    const ConsoleStatusBar& bar = console_.statusBar();
    simpleStatus_->setVisible(bar.simple);
    simpleStatus_->setText(fromUtf8(bar.simpleText));
    // Simple mode shows the one label, otherwise the four panes; both get their text either way,
    // so the hidden one stays current.
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        panes_[i]->setVisible(!bar.simple);
        panes_[i]->setText(fromUtf8(bar.panes[i]));
    }
    rendering_ = false;
}

void ConsoleView::closeEvent(QCloseEvent* event)
{
    // Closing only hides the tool window; the view and its onChanged hook into the model stay
    // alive.
    event->ignore();
    hide();
}

} // namespace hanto::ui
