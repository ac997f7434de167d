/*
 * Registers Qt forms with QtHost under dialog type names. Each run function casts the core Dialog
 * to its own model type, builds a FormDialog and seeds its controls from the model. It writes the
 * controls back only when exec() accepts and returns true; on cancel the model is untouched and
 * the function returns false. Controls with no parent are created and then handed to f.form
 * through addRow.
 */
#include "ToolDialogViews.h"

#include "FormDialog.h"
#include "QtHost.h"
#include "Utf.h"
#include "document/ContestData.h"
#include "document/AnalysisCommand.h"
#include "document/CabrilloDialog.h"
#include "document/CheckListDialog.h"
#include "document/JarlDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>

namespace hanto::ui {
namespace {

bool runContestData(Dialog& d, QWidget* parent)
{
    // A dynamic_cast to a reference throws std::bad_cast if the host passes a dialog of another
    // type. The name each function is registered under must therefore match this model type.
    auto& m = dynamic_cast<ContestDataDialog&>(d);
    FormDialog f(parent, "ｺﾝﾃｽﾄﾃﾞｰﾀ");
    auto* call = new QLineEdit(fromUtf8(m.callsign));
    call->setMaxLength(12);
    auto* name = new QLineEdit(fromUtf8(m.contestName));
    // Read-only; a version of 1.5 is shown as "1.50".
    auto* version = new QLabel(QString::number(m.version, 'f', 2));
    auto* jst = new QRadioButton(QStringLiteral("JST"));
    auto* utc = new QRadioButton(QStringLiteral("UTC"));
    (m.utc ? utc : jst)->setChecked(true);
    auto* zone = new QHBoxLayout;
    zone->addWidget(jst);
    zone->addWidget(utc);
    auto* coefficient = spinBox(static_cast<int>(m.coefficient), 0, 65535);
    f.form->addRow(QString::fromUtf8("ｺｰﾙｻｲﾝ"), call);
    f.form->addRow(QString::fromUtf8("ｺﾝﾃｽﾄ名"), name);
    f.form->addRow(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ"), version);
    f.form->addRow(QString::fromUtf8("時刻"), zone);
    f.form->addRow(QString::fromUtf8("局種係数"), coefficient);
    if (!f.exec())
        return false;
    m.callsign = toUtf8(call->text());
    m.contestName = toUtf8(name->text());
    m.utc = utc->isChecked();
    // The spin box range set above starts at 0, so the cast to unsigned gets a non-negative value.
    m.coefficient = static_cast<unsigned>(coefficient->value());
    return true;
}

// Fills a combo from a C array of UTF-8 strings. On a non-editable box, setCurrentText selects a
// matching item only if one exists; otherwise the current item stays the first one. On an editable
// box it sets the edit text.
QComboBox* choiceBox(const char* const* choices, std::size_t count, const std::string& current,
                     bool editable)
{
    auto* box = new QComboBox;
    box->setEditable(editable);
    for (std::size_t i = 0; i < count; ++i)
        box->addItem(QString::fromUtf8(choices[i]));
    box->setCurrentText(fromUtf8(current));
    return box;
}

bool runCabrillo(Dialog& d, QWidget* parent)
{
    auto& m = dynamic_cast<CabrilloDialog&>(d);
    FormDialog f(parent, "Cabriloフォーマットファイル作成");
    // Contest is editable, so a name not in the list can be typed and is kept. Category is not
    // editable, so a stored category missing from the list shows as the first item, and that item
    // is written back on accept.
    auto* contest = choiceBox(CabrilloDialog::kContests.data(), CabrilloDialog::kContests.size(),
                              m.contest, true);
    auto* category = choiceBox(CabrilloDialog::kCategories.data(),
                               CabrilloDialog::kCategories.size(), m.category, false);
    auto field = [](const std::string& text) {
        auto* e = new QLineEdit(fromUtf8(text));
        // Every line edit this lambda makes gets the same kMaxLength limit.
        e->setMaxLength(static_cast<int>(CabrilloDialog::kMaxLength));
        return e;
    };
    auto* call = field(m.callsign);
    auto* name = field(m.name);
    auto* address = field(m.address);
    f.form->addRow(QString::fromUtf8("CON&TEST:"), contest);
    f.form->addRow(QString::fromUtf8("&CALLSIGN:"), call);
    f.form->addRow(QString::fromUtf8("CATEGOR&Y:"), category);
    f.form->addRow(QString::fromUtf8("&NAME:"), name);
    f.form->addRow(QString::fromUtf8("&ADDRESS:"), address);
    auto* score = field(m.claimedScore);
    // The object name lets this field be found by name with findChild.
    score->setObjectName(QStringLiteral("claimedScore"));
    f.form->addRow(QString::fromUtf8("CLAIMED-&SCORE:"), score);
    // OPERATORS and CLUB rows are shown disabled and are never read back into the model.
    for (const char* unused : {"&OPERATORS:", "C&LUB:"}) {
        auto* e = new QLineEdit;
        e->setEnabled(false);
        f.form->addRow(QString::fromUtf8(unused), e);
    }
    if (!f.exec())
        return false;
    m.contest = toUtf8(contest->currentText());
    m.callsign = toUtf8(call->text());
    m.category = toUtf8(category->currentText());
    m.name = toUtf8(name->text());
    m.address = toUtf8(address->text());
    m.claimedScore = toUtf8(score->text());
    return true;
}

bool runJarl(Dialog& d, QWidget* parent)
{
    auto& m = dynamic_cast<JarlDialog&>(d);
    FormDialog f(parent, JarlDialog::kTitle);
    // The object names on the dialog and its fields let each one be looked up by name.
    f.dialog.setObjectName(QStringLiteral("jarlDialog"));
    auto line = [](const std::string& text, const char* name) {
        auto* e = new QLineEdit(fromUtf8(text));
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto lines = [](const std::string& text, const char* name, int rows) {
        auto* e = new QPlainTextEdit(fromUtf8(text));
        e->setObjectName(QString::fromLatin1(name));
        // Tab moves focus instead of inserting a tab character into the text.
        e->setTabChangesFocus(true);
        // The height is fixed at the given number of lines plus 12 pixels. With a line spacing of
        // 16 and 2 rows, the box is 44 pixels high.
        e->setFixedHeight(e->fontMetrics().lineSpacing() * rows + 12);
        return e;
    };
    // The contest's codes to pick from, any code typed by hand.
    auto* category = new QComboBox;
    category->setObjectName(QStringLiteral("category"));
    category->setEditable(true);
    for (const std::string& choice : m.categoryChoices)
        category->addItem(fromUtf8(choice));
    // Set after the items are added. A code that is not in the list shows as typed text and is
    // written back as it stands.
    category->setCurrentText(fromUtf8(m.categoryCode));
    auto* call = line(m.callsign, "callsign");
    auto* opCall = line(m.opCallsign, "opCallsign");
    auto* name = line(m.name, "name");
    auto* address = lines(m.address, "address", 2);
    auto* email = line(m.email, "email");
    auto* power = line(m.power, "power");
    auto* operators = lines(m.operators, "operators", 2);
    auto* date = line(m.date, "date");
    auto* signature = line(m.signature, "signature");
    auto* oath = lines(m.oath, "oath", 3);
    // Read-only. The total is converted to qlonglong for QString::number.
    auto* score = new QLabel(QString::number(static_cast<qlonglong>(m.totalScore)));
    score->setObjectName(QStringLiteral("totalScore"));
    f.form->addRow(QString::fromUtf8("コンテスト:"), new QLabel(fromUtf8(m.contestName)));
    f.form->addRow(QString::fromUtf8("参加部門コード(&K):"), category);
    f.form->addRow(QString::fromUtf8("コールサイン(&C):"), call);
    f.form->addRow(QString::fromUtf8("運用者のコールサイン(&O):"), opCall);
    f.form->addRow(QString::fromUtf8("総得点:"), score);
    // The coefficient row appears only when the model supplies text for it.
    if (!m.coefficientText.empty())
        f.form->addRow(QString::fromUtf8("局種係数:"), new QLabel(fromUtf8(m.coefficientText)));
    f.form->addRow(QString::fromUtf8("氏名(&N):"), name);
    f.form->addRow(QString::fromUtf8("住所(&A):"), address);
    f.form->addRow(QString::fromUtf8("電子メール(&E):"), email);
    f.form->addRow(QString::fromUtf8("空中線電力 W(&P):"), power);
    f.form->addRow(QString::fromUtf8("運用者リスト(&M):"), operators);
    f.form->addRow(QString::fromUtf8("日付(&D):"), date);
    f.form->addRow(QString::fromUtf8("署名(&S):"), signature);
    f.form->addRow(QString::fromUtf8("宣誓文(&T):"), oath);
    f.form->addRow(new QLabel(QString::fromUtf8("Ctrl+H: 電子ログの提出についてのヘルプ")));
    auto* help = new QShortcut(QKeySequence(QStringLiteral("Ctrl+H")), &f.dialog);
    // Fires while any widget in the dialog window has focus.
    help->setContext(Qt::WindowShortcut);
    // m is captured by reference. It outlives the dialog, which is destroyed when this function
    // returns. openHelp is checked first because calling an empty std::function throws.
    QObject::connect(help, &QShortcut::activated, &f.dialog, [&m] {
        if (m.openHelp)
            m.openHelp();
    });
    if (!f.exec())
        return false;
    m.categoryCode = toUtf8(category->currentText());
    m.callsign = toUtf8(call->text());
    m.opCallsign = toUtf8(opCall->text());
    m.name = toUtf8(name->text());
    // Multi-line fields are read with toPlainText, so their line breaks are kept.
    m.address = toUtf8(address->toPlainText());
    m.email = toUtf8(email->text());
    m.power = toUtf8(power->text());
    m.operators = toUtf8(operators->toPlainText());
    m.date = toUtf8(date->text());
    m.signature = toUtf8(signature->text());
    m.oath = toUtf8(oath->toPlainText());
    return true;
}

bool runCheckListSettings(Dialog& d, QWidget* parent)
{
    auto& m = dynamic_cast<CheckListSettingsDialog&>(d);
    FormDialog f(parent, "重複ﾁｪｯｸﾘｽﾄの設定");
    // Both counts share the range from kMinimum to kMaximum.
    auto* perLine = spinBox(m.stationsPerLine, CheckListSettingsDialog::kMinimum,
                            CheckListSettingsDialog::kMaximum);
    auto* chars = spinBox(m.charactersPerStation, CheckListSettingsDialog::kMinimum,
                          CheckListSettingsDialog::kMaximum);
    auto* portable = new QCheckBox(QString::fromUtf8("ポータブル('/')の表示をする(&P)"));
    portable->setChecked(m.showPortable);
    f.form->addRow(QString::fromUtf8("1行あたりの局数(&C):"), perLine);
    f.form->addRow(QString::fromUtf8("1局あたりの文字数(&L):"), chars);
    f.form->addRow(portable);
    if (!f.exec())
        return false;
    m.stationsPerLine = perLine->value();
    m.charactersPerStation = chars->value();
    m.showPortable = portable->isChecked();
    return true;
}

bool runAnalysis(Dialog& d, QWidget* parent)
{
    auto& m = dynamic_cast<AnalysisDialog&>(d);
    FormDialog f(parent, "交信データの解析");
    // Indexes 0 to 11 in both kChoiceTexts and m.choices.
    std::array<QCheckBox*, 12> boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = new QCheckBox(QString::fromUtf8(AnalysisDialog::kChoiceTexts[i]));
        boxes[i]->setChecked(m.choices[i]);
        f.form->addRow(boxes[i]);
    }
    auto* fileRow = new QHBoxLayout;
    auto* file = new QLineEdit(fromUtf8(m.multiplierFile));
    auto* browse = new QPushButton(QString::fromUtf8("参照(&R)..."));
    fileRow->addWidget(file);
    fileRow->addWidget(browse);
    // Captures f by reference and the edit by pointer. Both are alive while exec() runs, which is
    // the only time the button can be clicked.
    QObject::connect(browse, &QPushButton::clicked, &f.dialog, [&f, file] {
        QString path = QFileDialog::getOpenFileName(
            &f.dialog, QString(), file->text(),
            QtHost::qtFilter(AnalysisDialog::kMultiplierFileFilter));
        // An empty path means the file dialog was cancelled, and the typed path is kept.
        if (!path.isEmpty())
            file->setText(path);
    });
    f.form->addRow(QString::fromUtf8(AnalysisDialog::kMultiplierFileLabel), fileRow);
    if (!f.exec())
        return false;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        m.choices[i] = boxes[i]->isChecked();
    m.multiplierFile = toUtf8(file->text());
    return true;
}

} // namespace

// Each name must match the model type its function casts to, or the cast throws when that dialog
// runs.
void registerToolDialogs(QtHost& host)
{
    host.registerDialog("ContestDataDialog", runContestData);
    host.registerDialog("CabrilloDialog", runCabrillo);
    host.registerDialog("JarlDialog", runJarl);
    host.registerDialog("CheckListSettingsDialog", runCheckListSettings);
    host.registerDialog("AnalysisDialog", runAnalysis);
}

} // namespace hanto::ui
