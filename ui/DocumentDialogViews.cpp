#include "DocumentDialogViews.h"

#include "FormDialog.h"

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

template <typename Table>
QComboBox* codeCombo(const Table& texts, std::size_t count, const std::string& current)
{
    auto* combo = new QComboBox;
    combo->setEditable(true);
    for (std::size_t i = 0; i < count; ++i)
        combo->addItem(QString::fromUtf8(texts[i].data(), static_cast<int>(texts[i].size())));
    combo->setCurrentText(fromUtf8(current));
    return combo;
}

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

bool runQsoEdit(Dialog& d, QWidget* parent)
{
    auto& m = dynamic_cast<QsoEditDialog&>(d);
    FormDialog f(parent, "QSOのｴﾃﾞｨｯﾄ", "閉じる(&E)");
    f.form->addRow(QStringLiteral("Line"), new QLabel(QString::number(m.line)));
    auto* dateRow = new QHBoxLayout;
    auto* year = spinBox(m.year, 1970, 2100);
    auto* month = spinBox(m.month, 1, 12);
    auto* day = spinBox(m.day, 1, 31);
    auto* hour = spinBox(m.hour, 0, 23);
    auto* minute = spinBox(m.minute, 0, 59);
    auto* second = spinBox(m.second, 0, 59);
    for (QSpinBox* s : {year, month, day, hour, minute, second})
        dateRow->addWidget(s);
    f.form->addRow(QString::fromUtf8("交信日時(&T)"), dateRow);
    auto* call = new QLineEdit(fromUtf8(m.callsign));
    f.form->addRow(QString::fromUtf8("ｺｰﾙｻｲﾝ(&C)"), call);
    auto pair = [&f](const char* label, int rst, const std::string& number) {
        auto* row = new QHBoxLayout;
        auto* r = spinBox(rst, -32768, 32767);
        auto* n = new QLineEdit(fromUtf8(number));
        row->addWidget(r);
        row->addWidget(n);
        f.form->addRow(QString::fromUtf8(label), row);
        return std::make_pair(r, n);
    };
    auto [sentRst, sentNumber] = pair("送信ﾅﾝﾊﾞｰ(&S)", m.sentRst, m.sentNumber);
    auto [receivedRst, receivedNumber] = pair("受信ﾅﾝﾊﾞｰ(&R)", m.receivedRst, m.receivedNumber);
    auto multi = [&f](const char* label, const std::string& text, bool isNew) {
        auto* row = new QHBoxLayout;
        auto* e = new QLineEdit(fromUtf8(text));
        auto* c = new QCheckBox(QStringLiteral("new"));
        c->setChecked(isNew);
        row->addWidget(e);
        row->addWidget(c);
        f.form->addRow(QString::fromUtf8(label), row);
        return std::make_pair(e, c);
    };
    auto [multi1, new1] = multi("ﾏﾙﾁ", m.multi1, m.newMulti1);
    auto [multi2, new2] = multi("第2ﾏﾙﾁ", m.multi2, m.newMulti2);
    auto* band = codeCombo(kBandTexts, kBandCount, m.band);
    auto* mode = codeCombo(kModeTexts, kModeCount, m.mode);
    static constexpr std::array<std::string_view, 4> powers = {"P", "L", "M", "H"};
    auto* power = codeCombo(powers, powers.size(), m.power);
    f.form->addRow(QString::fromUtf8("ﾊﾞﾝﾄﾞ(&B)"), band);
    f.form->addRow(QString::fromUtf8("ﾓｰﾄﾞ(&W)"), mode);
    f.form->addRow(QString::fromUtf8("ﾊﾟﾜｰ(&P)"), power);
    auto* tx = spinBox(m.txNumber, 0, 255);
    auto* points = spinBox(m.points, -1, 255);
    f.form->addRow(QString::fromUtf8("T&X#"), tx);
    f.form->addRow(QString::fromUtf8("得点(&I)"), points);
    auto* op = new QLineEdit(fromUtf8(m.operatorName));
    auto* memo = new QLineEdit(fromUtf8(m.memo));
    f.form->addRow(QString::fromUtf8("ｵﾍﾟﾚｰﾀ(&O)"), op);
    f.form->addRow(QString::fromUtf8("ﾒﾓ(&M)"), memo);
    if (!f.exec())
        return false;
    m.year = year->value();
    m.month = month->value();
    m.day = day->value();
    m.hour = hour->value();
    m.minute = minute->value();
    m.second = second->value();
    m.callsign = toUtf8(call->text());
    m.sentRst = sentRst->value();
    m.sentNumber = toUtf8(sentNumber->text());
    m.receivedRst = receivedRst->value();
    m.receivedNumber = toUtf8(receivedNumber->text());
    m.multi1 = toUtf8(multi1->text());
    m.newMulti1 = new1->isChecked();
    m.multi2 = toUtf8(multi2->text());
    m.newMulti2 = new2->isChecked();
    m.band = toUtf8(band->currentText());
    m.mode = toUtf8(mode->currentText());
    m.power = toUtf8(power->currentText());
    m.txNumber = tx->value();
    m.points = points->value();
    m.operatorName = toUtf8(op->text());
    m.memo = toUtf8(memo->text());
    return true;
}

} // namespace

void registerDocumentDialogs(QtHost& host)
{
    host.registerDialog("SentNumberDialog", runSentNumber);
    host.registerDialog("NumberToMultiDialog", runNumberToMulti);
    host.registerDialog("QsoEditDialog", runQsoEdit);
}

} // namespace hanto::ui
