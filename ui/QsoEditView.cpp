/*
 * Shows a QsoEditDialog model as a Qt form and runs it modally through runQsoEditDialog. load
 * copies every model field into its widget and store copies them back; accept stores before
 * closing, so an accepted dialog leaves the form's values in the model. In insert mode, key
 * presses in the child widgets go through eventFilter. It stores the form, lets the NewQsoEntry
 * act on the key with the focused field and the current time, then reloads the model and moves the
 * focus to the field the entry chose. The time checkbox exists only in insert mode, so load and
 * store skip it while it is null.
 */
#include "QsoEditView.h"

#include "FormDialog.h"
#include "KeyTranslation.h"
#include "Utf.h"
#include "log/QsoCodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include <ctime>

namespace hanto::ui {
namespace {

// Lays the widgets side by side in an unparented layout; the form row it is added to takes
// ownership of it.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QHBoxLayout;
    for (QWidget* w : widgets)
        layout->addWidget(w);
    return layout;
}

} // namespace

QsoEditView::QsoEditView(QsoEditDialog& model, QWidget* parent)
    : QDialog(parent), m_(model), entry_(model)
{
    setWindowTitle(QString::fromUtf8(m_.insertMode ? NewQsoEntry::kTitle : "QSOのｴﾃﾞｨｯﾄ"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    year_ = spinBox(0, 1970, 2100);
    month_ = spinBox(1, 1, 12);
    day_ = spinBox(1, 1, 31);
    hour_ = spinBox(0, 0, 23);
    minute_ = spinBox(0, 0, 59);
    second_ = spinBox(0, 0, 59);
    callsign_ = new QLineEdit;
    sentRst_ = spinBox(0, 0, 599);
    sentNumber_ = new QLineEdit;
    receivedRst_ = spinBox(0, 0, 599);
    receivedNumber_ = new QLineEdit;
    multi1_ = new QLineEdit;
    new1_ = new QCheckBox(QStringLiteral("new"));
    multi2_ = new QLineEdit;
    new2_ = new QCheckBox(QStringLiteral("new"));
    band_ = codeCombo(kBandTexts, kBandCount);
    mode_ = codeCombo(kModeTexts, kModeCount);
    power_ = codeCombo(kPowerTexts, kPowerTexts.size());
    // The limits of TX# and points differ between insert mode and edit mode.
    tx_ = spinBox(0, 0, m_.insertMode ? 256 : 255);
    points_ = spinBox(0, m_.insertMode ? 0 : -1, 255);
    operator_ = new QLineEdit;
    memo_ = new QLineEdit;

    form->addRow(QStringLiteral("Line"), new QLabel(QString::number(m_.line)));
    auto* when = row({year_, month_, day_, hour_, minute_, second_});
    if (m_.insertMode) {
        currentTime_ = new QCheckBox(QString::fromUtf8(NewQsoEntry::kCurrentTimeLabel));
        currentTime_->setToolTip(QString::fromUtf8(NewQsoEntry::kCurrentTimeTip));
        when->addWidget(currentTime_);
    }
    form->addRow(QString::fromUtf8("交信日時(&T)"), when);
    form->addRow(QString::fromUtf8("ｺｰﾙｻｲﾝ(&C)"), callsign_);
    form->addRow(QString::fromUtf8("送信ﾅﾝﾊﾞｰ(&S)"), row({sentRst_, sentNumber_}));
    form->addRow(QString::fromUtf8("受信ﾅﾝﾊﾞｰ(&R)"), row({receivedRst_, receivedNumber_}));
    form->addRow(QString::fromUtf8("ﾏﾙﾁ"), row({multi1_, new1_}));
    form->addRow(QString::fromUtf8("第2ﾏﾙﾁ"), row({multi2_, new2_}));
    form->addRow(QString::fromUtf8("ﾊﾞﾝﾄﾞ(&B)"), band_);
    form->addRow(QString::fromUtf8("ﾓｰﾄﾞ(&W)"), mode_);
    form->addRow(QString::fromUtf8("ﾊﾟﾜｰ(&P)"), power_);
    form->addRow(QString::fromUtf8("T&X#"), tx_);
    form->addRow(QString::fromUtf8("得点(&I)"), points_);
    form->addRow(QString::fromUtf8("ｵﾍﾟﾚｰﾀ(&O)"), operator_);
    form->addRow(QString::fromUtf8("ﾒﾓ(&M)"), memo_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("閉じる(&E)"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QsoEditView::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Only widgets that exist at this point get the filter, so a widget added later would not see
    // the new-QSO keys.
    if (m_.insertMode) {
        for (QWidget* w : findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    // The form is filled last, after every widget exists, and the focus always starts on the
    // callsign.
    load();
    callsign_->setFocus();
}

void QsoEditView::load()
{
    year_->setValue(m_.year);
    month_->setValue(m_.month);
    day_->setValue(m_.day);
    hour_->setValue(m_.hour);
    minute_->setValue(m_.minute);
    second_->setValue(m_.second);
    if (currentTime_)
        currentTime_->setChecked(m_.useCurrentTime);
    callsign_->setText(fromUtf8(m_.callsign));
    sentRst_->setValue(m_.sentRst);
    sentNumber_->setText(fromUtf8(m_.sentNumber));
    receivedRst_->setValue(m_.receivedRst);
    receivedNumber_->setText(fromUtf8(m_.receivedNumber));
    multi1_->setText(fromUtf8(m_.multi1));
    new1_->setChecked(m_.newMulti1);
    multi2_->setText(fromUtf8(m_.multi2));
    new2_->setChecked(m_.newMulti2);
    band_->setCurrentText(fromUtf8(m_.band));
    mode_->setCurrentText(fromUtf8(m_.mode));
    power_->setCurrentText(fromUtf8(m_.power));
    tx_->setValue(m_.txNumber);
    points_->setValue(m_.points);
    operator_->setText(fromUtf8(m_.operatorName));
    memo_->setText(fromUtf8(m_.memo));
}

void QsoEditView::store()
{
    m_.year = year_->value();
    m_.month = month_->value();
    m_.day = day_->value();
    m_.hour = hour_->value();
    m_.minute = minute_->value();
    m_.second = second_->value();
    if (currentTime_)
        m_.useCurrentTime = currentTime_->isChecked();
    m_.callsign = toUtf8(callsign_->text());
    m_.sentRst = sentRst_->value();
    m_.sentNumber = toUtf8(sentNumber_->text());
    m_.receivedRst = receivedRst_->value();
    m_.receivedNumber = toUtf8(receivedNumber_->text());
    m_.multi1 = toUtf8(multi1_->text());
    m_.newMulti1 = new1_->isChecked();
    m_.multi2 = toUtf8(multi2_->text());
    m_.newMulti2 = new2_->isChecked();
    m_.band = toUtf8(band_->currentText());
    m_.mode = toUtf8(mode_->currentText());
    m_.power = toUtf8(power_->currentText());
    m_.txNumber = tx_->value();
    m_.points = points_->value();
    m_.operatorName = toUtf8(operator_->text());
    m_.memo = toUtf8(memo_->text());
}

void QsoEditView::accept()
{
    // Storing first means the model holds the typed values even when the range check below keeps
    // the dialog open.
    store();
    if (m_.insertMode) {
        // In insert mode an out-of-range entry shows the model's message and returns without
        // closing, so the user can correct it; edit mode closes without this check.
        if (auto problem = entry_.rangeProblem()) {
            QMessageBox::warning(this, QStringLiteral("Hanto"), fromUtf8(*problem));
            return;
        }
    }
    QDialog::accept();
}

// Only four edits map to fields the new-QSO entry knows; any other widget, including the spin
// boxes and combo boxes, reports Other.
NewQsoEntry::Field QsoEditView::fieldOf(QObject* watched) const
{
    if (watched == callsign_)
        return NewQsoEntry::Field::Callsign;
    if (watched == receivedNumber_)
        return NewQsoEntry::Field::ReceivedNumber;
    if (watched == operator_)
        return NewQsoEntry::Field::Operator;
    if (watched == memo_)
        return NewQsoEntry::Field::Memo;
    return NewQsoEntry::Field::Other;
}

void QsoEditView::focusField(NewQsoEntry::Field field)
{
    // Other leaves the focus where it is.
    switch (field) {
    case NewQsoEntry::Field::Callsign: callsign_->setFocus(); break;
    case NewQsoEntry::Field::ReceivedNumber: receivedNumber_->setFocus(); break;
    case NewQsoEntry::Field::Operator: operator_->setFocus(); break;
    case NewQsoEntry::Field::Memo: memo_->setFocus(); break;
    default: break;
    }
}

bool QsoEditView::eventFilter(QObject* watched, QEvent* event)
{
    // Everything except key presses on widgets inside this dialog goes on unchanged, so keys in
    // other windows never reach the new-QSO entry.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        !isAncestorOf(static_cast<QWidget*>(watched)))
        return QDialog::eventFilter(watched, event);
    KeyEvent key = translateKey(*static_cast<QKeyEvent*>(event));
    NewQsoEntry::Field before = fieldOf(watched);
    NewQsoEntry::Field focus = before;
    // The form is stored before each key so the entry works on what is on screen, and the checkbox
    // state is copied to the entry, which keeps its own flag.
    store();
    entry_.useCurrentTime = m_.useCurrentTime;
    // The model's now function, when set, replaces the system clock for the key's timestamp, which
    // is in whole seconds since the epoch.
    std::int64_t now = m_.now ? m_.now() : static_cast<std::int64_t>(std::time(nullptr));
    // Keys the entry does not handle reach the widget as usual. Either way the form was already
    // stored, so closing with Cancel later does not undo what earlier keys wrote into the model.
    if (!entry_.keyDown(key, focus, now))
        return QDialog::eventFilter(watched, event);
    // A handled key may change the model, so the form is reloaded and the event is consumed, which
    // keeps the widget from also acting on it.
    load();
    if (focus != before)
        focusField(focus);
    return true;
}

bool runQsoEditDialog(Dialog& dialog, QWidget* parent)
{
    // A dialog whose dynamic type is not QsoEditDialog makes this reference cast throw
    // std::bad_cast.
    auto& model = dynamic_cast<QsoEditDialog&>(dialog);
    QsoEditView view(model, parent);
    // The result is true only for OK after accept's check has passed; Cancel, Escape or closing
    // the window give false.
    if (view.exec() != QDialog::Accepted)
        return false;
    return true;
}

} // namespace hanto::ui
