/*
 * Supplies Qt forms for the document dialog models and registers them with the QtHost by name.
 * Each runner casts the generic Dialog to its model type, builds a FormDialog from the model's
 * values and runs it. Only on acceptance does it write the widgets' values back and return true; a
 * cancelled form returns false and leaves the model unchanged. In the bulk change form each value
 * is paired with a check box by changeRow, and checked reads that box back after the form closes.
 */
#include "DocumentDialogViews.h"

#include "FormDialog.h"
#include "QsoEditView.h"

#include "QtHost.h"
#include "Utf.h"
#include "document/BulkChangeCommand.h"
#include "document/DocumentDialogs.h"
#include "log/QsoCodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace hanto::ui {
namespace {

bool runSentNumber(Dialog& d, QWidget* parent)
{
    // A dynamic_cast to a reference throws std::bad_cast if the host passes a dialog of another
    // type.
    auto& model = dynamic_cast<SentNumberDialog&>(d);
    FormDialog f(parent, "送信ﾅﾝﾊﾞｰの一括変更");
    auto* edit = new QLineEdit(fromUtf8(model.sentNumber));
    f.form->addRow(QString::fromUtf8("送信ﾅﾝﾊﾞｰ(&S):"), edit);
    if (!f.exec())
        return false;
    model.sentNumber = toUtf8(edit->text());
    return true;
}

bool runNumberToMulti(Dialog& d, QWidget* parent)
{
    auto& model = dynamic_cast<NumberToMultiDialog&>(d);
    FormDialog f(parent, "ﾅﾝﾊﾞｰ欄からﾏﾙﾁ欄へｺﾋﾟｰ");
    auto* row = new QHBoxLayout;
    auto* count = spinBox(model.cutTail, 0, 30);
    row->addWidget(new QLabel(QString::fromUtf8("末尾の")));
    row->addWidget(count);
    row->addWidget(new QLabel(QString::fromUtf8("文字をカットする")));
    f.form->addRow(row);
    auto* digits = new QCheckBox(QString::fromUtf8("数字以外の文字以降をカットする"));
    digits->setChecked(model.digitsOnly);
    f.form->addRow(digits);
    if (!f.exec())
        return false;
    model.cutTail = count->value();
    model.digitsOnly = digits->isChecked();
    return true;
}

// One line of the bulk change form: the check box that enables the change and
// the editor of its value.
template <typename Editor>
Editor* changeRow(QFormLayout* form, const char* label, bool enabled, Editor* editor)
{
    // Toggling the box enables or disables the editor, and the editor starts in the state the
    // model gives.
    auto* box = new QCheckBox(QString::fromUtf8(label));
    box->setChecked(enabled);
    editor->setEnabled(enabled);
    QObject::connect(box, &QCheckBox::toggled, editor, &QWidget::setEnabled);
    form->addRow(box, editor);
    // The check box is kept as a dynamic property of the editor, so checked can find it from the
    // editor alone.
    editor->setProperty("enabledBy", QVariant::fromValue(static_cast<QObject*>(box)));
    return editor;
}

bool checked(QWidget* editor)
{
    // Works for editors made by changeRow, whose property holds their check box.
    return static_cast<QCheckBox*>(editor->property("enabledBy").value<QObject*>())->isChecked();
}

bool runBulkChange(Dialog& d, QWidget* parent)
{
    auto& m = dynamic_cast<BulkChangeDialog&>(d);
    FormDialog f(parent, "選択されたQSO行の一括変更");
    // Year, month and day share one row widget under one box, so all three start from
    // m.year.enabled and are written back together.
    auto* date = new QWidget;
    auto* dateRow = new QHBoxLayout(date);
    dateRow->setContentsMargins(0, 0, 0, 0);
    auto* year = spinBox(m.year.value, 1970, 2100);
    auto* month = spinBox(m.month.value, 1, 12);
    auto* day = spinBox(m.day.value, 1, 31);
    for (QWidget* w : {static_cast<QWidget*>(year), static_cast<QWidget*>(month), static_cast<QWidget*>(day)})
        dateRow->addWidget(w);
    changeRow(f.form, "交信日(&D)", m.year.enabled, date);
    auto* shift = new QWidget;
    auto* shiftRow = new QHBoxLayout(shift);
    shiftRow->setContentsMargins(0, 0, 0, 0);
    // Hours and minutes are both signed and both governed by the one shiftTime box.
    auto* hours = spinBox(m.shiftHours, -23, 23);
    auto* minutes = spinBox(m.shiftMinutes, -59, 59);
    shiftRow->addWidget(hours);
    shiftRow->addWidget(minutes);
    shiftRow->addWidget(new QLabel(QString::fromUtf8("分 ずらす")));
    changeRow(f.form, "交信時間(&T)", m.shiftTime, shift);
    auto* sentRst = changeRow(f.form, "送信RST(&R)", m.sentRst.enabled, spinBox(m.sentRst.value, 0, 599));
    auto* sentNumber = changeRow(f.form, "送信ﾅﾝﾊﾞｰ(&N)", m.sentNumber.enabled,
                                 new QLineEdit(fromUtf8(m.sentNumber.value)));
    auto* receivedRst = changeRow(f.form, "受信RST(&R)", m.receivedRst.enabled,
                                  spinBox(m.receivedRst.value, 0, 599));
    auto* band = changeRow(f.form, "ﾊﾞﾝﾄﾞ(&B)", m.band.enabled,
                           codeCombo(kBandTexts, kBandCount, m.band.value));
    auto* mode = changeRow(f.form, "ﾓｰﾄﾞ(&W)", m.mode.enabled,
                           codeCombo(kModeTexts, kModeCount, m.mode.value));
    auto* power = changeRow(f.form, "ﾊﾟﾜｰ(&P)", m.power.enabled,
                            codeCombo(kPowerTexts, kPowerTexts.size(), m.power.value));
    auto* tx = changeRow(f.form, "TX#(&X)", m.txNumber.enabled, spinBox(m.txNumber.value, 0, 255));
    auto* points = changeRow(f.form, "得点(&I)", m.points.enabled, spinBox(m.points.value, -1, 255));
    auto* op = changeRow(f.form, "ｵﾍﾟﾚｰﾀ(&O)", m.operatorName.enabled,
                         new QLineEdit(fromUtf8(m.operatorName.value)));
    auto* memo = changeRow(f.form, "ﾒﾓ(&M)", m.memo.enabled, new QLineEdit(fromUtf8(m.memo.value)));
    // The band and mode rows after this heading fill onlyBand and onlyMode, not values to set.
    f.form->addRow(new QLabel(QString::fromUtf8("変更条件")));
    auto* onlyBand = changeRow(f.form, "ﾊﾞﾝﾄﾞ(&B)", m.onlyBand.enabled,
                               codeCombo(kBandTexts, kBandCount, m.onlyBand.value));
    f.form->addRow(QString(), new QLabel(QString::fromUtf8("のみ")));
    auto* onlyMode = changeRow(f.form, "ﾓｰﾄﾞ(&W)", m.onlyMode.enabled,
                               codeCombo(kModeTexts, kModeCount, m.onlyMode.value));
    f.form->addRow(QString(), new QLabel(QString::fromUtf8("のみ")));
    if (!f.exec())
        return false;
    // Every value is read back even when its box is off; the enabled flag travels with it.
    m.year = {checked(date), year->value()};
    m.month = {checked(date), month->value()};
    m.day = {checked(date), day->value()};
    m.shiftTime = checked(shift);
    m.shiftHours = hours->value();
    m.shiftMinutes = minutes->value();
    m.sentRst = {checked(sentRst), sentRst->value()};
    m.sentNumber = {checked(sentNumber), toUtf8(sentNumber->text())};
    m.receivedRst = {checked(receivedRst), receivedRst->value()};
    // Code fields come back as the combo box's text, not its index.
    m.band = {checked(band), toUtf8(band->currentText())};
    m.mode = {checked(mode), toUtf8(mode->currentText())};
    m.power = {checked(power), toUtf8(power->currentText())};
    m.txNumber = {checked(tx), tx->value()};
    m.points = {checked(points), points->value()};
    m.operatorName = {checked(op), toUtf8(op->text())};
    m.memo = {checked(memo), toUtf8(memo->text())};
    m.onlyBand = {checked(onlyBand), toUtf8(onlyBand->currentText())};
    m.onlyMode = {checked(onlyMode), toUtf8(onlyMode->currentText())};
    return true;
}

} // namespace

void registerDocumentDialogs(QtHost& host)
{
    // The host keeps each runner under its name string; the QsoEditDialog runner comes from
    // QsoEditView.
    host.registerDialog("SentNumberDialog", runSentNumber);
    host.registerDialog("NumberToMultiDialog", runNumberToMulti);
    host.registerDialog("QsoEditDialog", runQsoEditDialog);
    host.registerDialog("BulkChangeDialog", runBulkChange);
}

} // namespace hanto::ui
