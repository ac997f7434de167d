#include "DocumentDialogViews.h"

#include "FormDialog.h"
#include "QsoEditView.h"

#include "QtHost.h"
#include "Utf.h"
#include "log/DocumentDialogs.h"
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

} // namespace

void registerDocumentDialogs(QtHost& host)
{
    host.registerDialog("SentNumberDialog", runSentNumber);
    host.registerDialog("NumberToMultiDialog", runNumberToMulti);
    host.registerDialog("QsoEditDialog", runQsoEditDialog);
}

} // namespace hanto::ui
