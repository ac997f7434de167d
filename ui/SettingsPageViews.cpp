/*
 * Builds the Qt widgets for each settings page, each view bound by reference to its page model.
 * fill() copies the model's values into the widgets, and store() copies them back; texts pass
 * between the model's CP932 strings and QString. fields_ maps model field ids to their widgets so
 * that field() can find a widget by id, returning nullptr for an unmapped id. Views that switch
 * what they show (a contest chosen, a message tab, the cluster host list) store the widgets first,
 * then update the model, then show its new values. Widgets made with disabled() are shown but
 * never filled or stored.
 */
#include "SettingsPageViews.h"

#include "Utf.h"
#include "app/settings/CHntPropertySheet.h"
#include "platform/SettingsSchema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace hanto::ui {
namespace {

// For labels and literals in UTF-8; texts from the model go through fromCp932 instead.
QString u(const char* text) { return QString::fromUtf8(text); }

QCheckBox* checkBox(const char* label) { return new QCheckBox(u(label)); }

// With a buddy set, the label's mnemonic moves the focus to its field.
QLabel* buddyLabel(const char* text, QWidget* buddy)
{
    auto* label = new QLabel(u(text));
    label->setBuddy(buddy);
    return label;
}

// Returns the same widget, so it can be disabled where it is created and passed on.
template <class W>
W* disabled(W* widget)
{
    widget->setEnabled(false);
    return widget;
}

// Only the width is limited; there is no validator, so any text is accepted and stored as typed.
QLineEdit* numberEdit(int width = 60)
{
    auto* edit = new QLineEdit;
    edit->setMaximumWidth(width);
    return edit;
}

// An edit with the up and down buttons of a spin control. The buttons step the
// number within the range; the edit itself takes any text, which the page
// checks when it is applied.
QHBoxLayout* withSpinButtons(QLineEdit* edit, IntKey key)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(edit);
    // Steps within the key's range, and text that is not a number restarts at the minimum. For
    // example, with a range of 10 to 50, "50" stepped up stays 50, and "abc" becomes 10.
    auto step = [edit, min = key.min(), max = key.max()](int by) {
        bool ok = false;
        int value = edit->text().trimmed().toInt(&ok);
        value = ok ? std::clamp(value + by, min, max) : min;
        edit->setText(QString::number(value));
    };
    // The up arrow adds 1 and the down arrow subtracts 1; auto-repeat keeps stepping while a
    // button is held.
    for (const auto& arrowStep : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        const int by = arrowStep.second;
        auto* button = new QToolButton;
        button->setArrowType(arrowStep.first);
        button->setAutoRepeat(true);
        // The buttons never take focus, so the caret stays in the edit.
        button->setFocusPolicy(Qt::NoFocus);
        // The edit is the connection's context, so the connection ends when the edit is destroyed;
        // step is captured by value.
        QObject::connect(button, &QToolButton::clicked, edit, [step, by] { step(by); });
        row->addWidget(button);
    }
    row->addStretch();
    return row;
}

// For fixed arrays of UTF-8 literals; the vector overload below takes CP932 strings from the
// model.
template <std::size_t N>
QComboBox* comboOf(const std::array<const char*, N>& choices, bool editable)
{
    auto* box = new QComboBox;
    box->setEditable(editable);
    // A typed text is stored as it stands; it does not become a choice.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const char* c : choices)
        box->addItem(u(c));
    return box;
}

QComboBox* comboOf(const std::vector<std::string>& choices, bool editable)
{
    auto* box = new QComboBox;
    box->setEditable(editable);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& c : choices)
        box->addItem(fromCp932(c));
    return box;
}

// A drop-down list shows the stored text even when it is none of its choices,
// so that confirming the page does not silently change it.
void selectText(QComboBox* box, const QString& text)
{
    // An editable box shows any text in its edit, whether or not it is one of the choices.
    if (box->isEditable()) {
        box->setEditText(text);
        return;
    }
    int index = box->findText(text);
    // A stored text that is not a choice is appended and selected. For example, with choices "A"
    // and "B", a stored "C" becomes a third item, and store() reads "C" back.
    if (index < 0) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// The unit follows the edit, and the stretch keeps both to the left.
QHBoxLayout* withUnit(QLineEdit* edit, const char* unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(new QLabel(u(unit)));
    row->addStretch();
    return row;
}

} // namespace

QWidget* SettingsPageView::field(int id) const
{
    auto it = fields_.find(id);
    return it == fields_.end() ? nullptr : it->second;
}

// ---- "表示" -------------------------------------------------------------------

DisplayPageView::DisplayPageView(DisplayPage& model) : model_(model)
{
    using P = DisplayPage;
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(u("有効なバンド"));
    auto* grid = new QGridLayout(group);
    // Bands fill a grid four rows deep, column by column: band 5 goes to row 1, column 1.
    for (std::size_t b = 0; b < bands_.size(); ++b) {
        bands_[b] = checkBox(P::kBandLabels[b]);
        grid->addWidget(bands_[b], static_cast<int>(b % 4), static_cast<int>(b / 4));
    }
    layout->addWidget(group);

    fixPopUp_ = checkBox(P::kFixPopUpLabel);
    popUpX_ = numberEdit();
    popUpY_ = numberEdit();
    auto* popUp = new QHBoxLayout;
    popUp->addWidget(fixPopUp_);
    popUp->addWidget(buddyLabel(P::kPopUpXLabel, popUpX_));
    popUp->addWidget(popUpX_);
    popUp->addWidget(buddyLabel(P::kPopUpYLabel, popUpY_));
    popUp->addWidget(popUpY_);
    popUp->addStretch();
    layout->addLayout(popUp);

    map_ = checkBox(P::kMapLabel);
    layout->addWidget(map_);
    stay_ = numberEdit(40);
    auto* stay = new QHBoxLayout;
    stay->addWidget(buddyLabel(P::kStayLabel, stay_));
    stay->addLayout(withUnit(stay_, "分"));
    layout->addLayout(stay);
    currentBandOnly_ = checkBox(P::kCurrentBandOnlyLabel);
    layout->addWidget(currentBandOnly_);
    layout->addStretch();
    // Only the three text fields are mapped by id; the check boxes are not.
    fields_ = {{P::kPopUpX, popUpX_}, {P::kPopUpY, popUpY_}, {P::kStay, stay_}};
}

void DisplayPageView::fill()
{
    // bands_ and model_.bands are indexed the same, band for band.
    for (std::size_t b = 0; b < bands_.size(); ++b)
        bands_[b]->setChecked(model_.bands[b]);
    fixPopUp_->setChecked(model_.fixPopUp);
    popUpX_->setText(fromCp932(model_.popUpX));
    popUpY_->setText(fromCp932(model_.popUpY));
    map_->setChecked(model_.consoleMap);
    stay_->setText(fromCp932(model_.stay));
    currentBandOnly_->setChecked(model_.currentBandOnly);
}

void DisplayPageView::store()
{
    for (std::size_t b = 0; b < bands_.size(); ++b)
        model_.bands[b] = bands_[b]->isChecked();
    model_.fixPopUp = fixPopUp_->isChecked();
    // Numbers are stored as the text typed, unchecked here.
    model_.popUpX = toCp932(popUpX_->text());
    model_.popUpY = toCp932(popUpY_->text());
    model_.consoleMap = map_->isChecked();
    model_.stay = toCp932(stay_->text());
    model_.currentBandOnly = currentBandOnly_->isChecked();
}

// ---- "プロファイル" ---------------------------------------------------------------

ProfilePageView::ProfilePageView(ProfilePage& model) : model_(model)
{
    using P = ProfilePage;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    callsign_ = new QLineEdit;
    prov_ = new QLineEdit;
    city_ = new QLineEdit;
    // Each row's label is the buddy of its field.
    auto row = [form](const char* label, QWidget* field) { form->addRow(buddyLabel(label, field), field); };
    row(P::kCallsignLabel, callsign_);
    // Name, address, zones and power are shown disabled; only callsign, prov and city are filled
    // and stored.
    row(P::kNameLabel, disabled(new QLineEdit));
    row(P::kAddressLabel, disabled(new QLineEdit));
    row(P::kProvLabel, prov_);
    row(P::kCityLabel, city_);
    row(P::kCqZoneLabel, disabled(new QLineEdit));
    row(P::kItuZoneLabel, disabled(new QLineEdit));
    auto* powers = disabled(new QListWidget);
    for (const char* letter : P::kPowerLetters)
        powers->addItem(u(letter));
    powers->setMaximumHeight(80);
    form->addRow(u("電力"), powers);
    layout->addLayout(form);
    auto* apply = disabled(new QPushButton(u(P::kPageApplyLabel)));
    layout->addWidget(apply, 0, Qt::AlignRight);
    layout->addStretch();
}

void ProfilePageView::fill()
{
    callsign_->setText(fromCp932(model_.callsign));
    prov_->setText(fromCp932(model_.prov));
    city_->setText(fromCp932(model_.city));
}

void ProfilePageView::store()
{
    model_.callsign = toCp932(callsign_->text());
    model_.prov = toCp932(prov_->text());
    model_.city = toCp932(city_->text());
}

// ---- "カテゴリー" -----------------------------------------------------------------

CategoryPageView::CategoryPageView(CategoryPage& model) : model_(model)
{
    using P = CategoryPage;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The contest choices come from the model in fill(), not here; an editable box keeps typed
    // names without adding them as choices.
    contest_ = new QComboBox;
    contest_->setEditable(true);
    contest_->setInsertPolicy(QComboBox::NoInsert);
    tx_ = numberEdit();
    number_ = new QLineEdit;
    operator_ = comboOf(P::kOperatorChoices, true);
    mode_ = comboOf(P::kModeChoices, true);
    band_ = comboOf(P::kBandChoices, true);
    auto row = [form](const char* label, QWidget* field) { form->addRow(buddyLabel(label, field), field); };
    row(P::kContestLabel, contest_);
    row(P::kTxLabel, tx_);
    row(P::kContestNumberLabel, number_);
    row(P::kOperatorLabel, operator_);
    row(P::kModeLabel, mode_);
    row(P::kBandLabel, band_);
    layout->addLayout(form);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(disabled(checkBox(P::kBothModesLabel)));
    bottom->addStretch();
    bottom->addWidget(disabled(new QPushButton(u(P::kBrowseLabel))));
    layout->addLayout(bottom);
    layout->addStretch();
    fields_ = {{P::kContestCombo, contest_}, {P::kTxNumber, tx_}, {P::kContestNumber, number_},
               {P::kOperatorCombo, operator_}, {P::kModeCombo, mode_}, {P::kBandCombo, band_}};
    // activated is emitted only when the user picks an entry, not for the changes that fill()
    // makes.
    connect(contest_, &QComboBox::activated, this, &CategoryPageView::contestChosen);
}

void CategoryPageView::fill()
{
    // The list is rebuilt on each fill(), then the stored name is put in the edit, even if it is
    // none of the choices.
    contest_->clear();
    for (const auto& choice : model_.contests())
        contest_->addItem(fromCp932(choice.name));
    contest_->setEditText(fromCp932(model_.contestName));
    tx_->setText(fromCp932(model_.txNumber));
    number_->setText(fromCp932(model_.sendTemplate));
    operator_->setEditText(fromCp932(model_.operatorText));
    mode_->setEditText(fromCp932(model_.modeText));
    band_->setEditText(fromCp932(model_.bandText));
}

void CategoryPageView::store()
{
    // For an editable box, currentText is the text in its edit.
    model_.contestName = toCp932(contest_->currentText());
    model_.txNumber = toCp932(tx_->text());
    model_.sendTemplate = toCp932(number_->text());
    model_.operatorText = toCp932(operator_->currentText());
    model_.modeText = toCp932(mode_->currentText());
    model_.bandText = toCp932(band_->currentText());
}

void CategoryPageView::contestChosen(int index)
{
    // The widgets are stored first so the user's edits reach the model before chooseContest runs;
    // afterwards only the contest name and the send template are read back.
    store();
    model_.chooseContest(index);
    contest_->setEditText(fromCp932(model_.contestName));
    number_->setText(fromCp932(model_.sendTemplate));
}

// ---- "メッセージメモリ" -------------------------------------------------------------

MessagesPageView::MessagesPageView(MessagesPage& model) : model_(model)
{
    using P = MessagesPage;
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabBar;
    // The tabs share one set of edits; they show model_.fields for the tab the model has selected.
    for (const char* label : P::kTabLabels)
        tabs_->addTab(u(label));
    layout->addWidget(tabs_);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < fieldEdits_.size(); ++i) {
        fieldEdits_[i] = new QLineEdit;
        form->addRow(buddyLabel(P::kFieldLabels[i], fieldEdits_[i]), fieldEdits_[i]);
    }
    cutTable_ = new QLineEdit;
    // The edit accepts at most kCutTableLength characters.
    cutTable_->setMaxLength(static_cast<int>(P::kCutTableLength));
    cutTable_->setMaximumWidth(60);
    form->addRow(buddyLabel(P::kCutTableLabel, cutTable_), cutTable_);
    layout->addLayout(form);
    layout->addStretch();
    connect(tabs_, &QTabBar::currentChanged, this, &MessagesPageView::tabChanged);
}

void MessagesPageView::showFields()
{
    for (std::size_t i = 0; i < fieldEdits_.size(); ++i)
        fieldEdits_[i]->setText(fromCp932(model_.fields[i]));
}

void MessagesPageView::fill()
{
    // Blocks currentChanged so that setting the tab does not run tabChanged, which would store the
    // widgets' old texts into the model before they are filled.
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(model_.tab());
    showFields();
    cutTable_->setText(fromCp932(model_.cutTable));
}

void MessagesPageView::store()
{
    for (std::size_t i = 0; i < fieldEdits_.size(); ++i)
        model_.fields[i] = toCp932(fieldEdits_[i]->text());
    model_.cutTable = toCp932(cutTable_->text());
}

void MessagesPageView::tabChanged(int tab)
{
    // The texts of the tab being left are stored before selectTab switches the model; the edits
    // then show the new tab's fields. Reversing this order would write the old tab's texts into
    // the new tab.
    store();
    model_.selectTab(tab);
    showFields();
}

// ---- "インタフェース" ---------------------------------------------------------------

InterfacePageView::InterfacePageView(InterfacePage& model) : model_(model)
{
    using P = InterfacePage;
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;

    auto* rigGroup = new QGroupBox(u("無線機"));
    auto* rigForm = new QFormLayout(rigGroup);
    // The rig list is not editable; port and baud accept typed values.
    rig_ = comboOf(P::rigChoices(), false);
    port_ = new QComboBox;
    port_->setEditable(true);
    port_->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& choice : P::portChoices())
        port_->addItem(fromCp932(choice));
    baud_ = comboOf(P::kBaudRates, true);
    // Editable boxes have a line edit, so the typed baud rate can be limited to kBaudLength
    // characters.
    baud_->lineEdit()->setMaxLength(static_cast<int>(P::kBaudLength));
    rigForm->addRow(buddyLabel(P::kRigLabel, rig_), rig_);
    rigForm->addRow(buddyLabel(P::kPortLabel, port_), port_);
    rigForm->addRow(buddyLabel(P::kBaudLabel, baud_), baud_);
    rigPtt_ = checkBox(P::kRigPttLabel);
    rigPttNoCw_ = checkBox(P::kRigPttNoCwLabel);
    rigLog_ = checkBox(P::kRigLogLabel);
    rigForm->addRow(rigPtt_);
    rigForm->addRow(rigPttNoCw_);
    rigForm->addRow(rigLog_);
    left->addWidget(rigGroup);

    auto* netGroup = new QGroupBox(u("ネットワーク"));
    auto* netForm = new QFormLayout(netGroup);
    address_ = new QLineEdit;
    networkPort_ = numberEdit();
    netForm->addRow(buddyLabel(P::kAddressLabel, address_), address_);
    netForm->addRow(buddyLabel(P::kNetworkPortLabel, networkPort_), networkPort_);
    server_ = checkBox(P::kServerLabel);
    autoConnect_ = checkBox(P::kAutoLabel);
    timeAdjust_ = checkBox(P::kTimeAdjustLabel);
    netForm->addRow(server_);
    netForm->addRow(autoConnect_);
    netForm->addRow(timeAdjust_);
    left->addWidget(netGroup);
    left->addStretch();
    layout->addLayout(left);

    auto* cwGroup = new QGroupBox(u("CW"));
    auto* cwForm = new QFormLayout(cwGroup);
    keyPort_ = new QComboBox;
    keyPort_->setEditable(true);
    for (const auto& choice : P::keyPortChoices())
        keyPort_->addItem(fromCp932(choice));
    cwForm->addRow(buddyLabel(P::kKeyPortLabel, keyPort_), keyPort_);
    wpm_ = numberEdit(40);
    weightDot_ = numberEdit(40);
    weightDash_ = numberEdit(40);
    delayBefore_ = numberEdit(40);
    delayAfter_ = numberEdit(40);
    priority_ = numberEdit(40);
    cwPtt_ = checkBox(P::kCwPttLabel);
    paddleReverse_ = checkBox(P::kPaddleReverseLabel);
    sideTone_ = checkBox(P::kSideToneLabel);
    // WPM and priority get spin buttons stepping within the ranges of their keys.
    cwForm->addRow(buddyLabel(P::kWpmLabel, wpm_), withSpinButtons(wpm_, keys::CwWpm));
    cwForm->addRow(buddyLabel(P::kWeightDotLabel, weightDot_), weightDot_);
    cwForm->addRow(buddyLabel(P::kWeightDashLabel, weightDash_), weightDash_);
    cwForm->addRow(cwPtt_);
    cwForm->addRow(buddyLabel(P::kPttDelayBeforeLabel, delayBefore_), withUnit(delayBefore_, "ms"));
    cwForm->addRow(buddyLabel(P::kPttDelayAfterLabel, delayAfter_), withUnit(delayAfter_, "ms"));
    cwForm->addRow(paddleReverse_);
    cwForm->addRow(sideTone_);
    cwForm->addRow(buddyLabel(P::kPriorityLabel, priority_), withSpinButtons(priority_, keys::CwPriority));
    layout->addWidget(cwGroup);

    // The key port has no entry here, so field() cannot find it by id.
    fields_ = {{P::kRig, rig_},
               {P::kPort, port_},
               {P::kBaud, baud_},
               {P::kAddress, address_},
               {P::kNetworkPort, networkPort_},
               {P::kWpm, wpm_},
               {P::kWeightDot, weightDot_},
               {P::kWeightDash, weightDash_},
               {P::kPttDelayBefore, delayBefore_},
               {P::kPttDelayAfter, delayAfter_},
               {P::kPriority, priority_}};
}

void InterfacePageView::fill()
{
    // selectText keeps a stored value that is none of the choices; the non-editable rig list gets
    // it as an added item.
    selectText(rig_, fromCp932(model_.rig));
    selectText(port_, fromCp932(model_.port));
    selectText(baud_, fromCp932(model_.baud));
    rigPtt_->setChecked(model_.rigPtt);
    rigPttNoCw_->setChecked(model_.rigPttNoCw);
    rigLog_->setChecked(model_.rigLog);
    address_->setText(fromCp932(model_.address));
    networkPort_->setText(fromCp932(model_.networkPort));
    server_->setChecked(model_.server);
    autoConnect_->setChecked(model_.autoConnect);
    timeAdjust_->setChecked(model_.timeAdjust);
    wpm_->setText(fromCp932(model_.wpm));
    weightDot_->setText(fromCp932(model_.weightDot));
    weightDash_->setText(fromCp932(model_.weightDash));
    cwPtt_->setChecked(model_.cwPtt);
    delayBefore_->setText(fromCp932(model_.pttDelayBefore));
    delayAfter_->setText(fromCp932(model_.pttDelayAfter));
    paddleReverse_->setChecked(model_.paddleReverse);
    sideTone_->setChecked(model_.sideTone);
    priority_->setText(fromCp932(model_.priority));
    selectText(keyPort_, fromCp932(model_.keyPort));
}

void InterfacePageView::store()
{
    model_.rig = toCp932(rig_->currentText());
    model_.port = toCp932(port_->currentText());
    model_.baud = toCp932(baud_->currentText());
    model_.rigPtt = rigPtt_->isChecked();
    model_.rigPttNoCw = rigPttNoCw_->isChecked();
    model_.rigLog = rigLog_->isChecked();
    model_.address = toCp932(address_->text());
    model_.networkPort = toCp932(networkPort_->text());
    model_.server = server_->isChecked();
    model_.autoConnect = autoConnect_->isChecked();
    model_.timeAdjust = timeAdjust_->isChecked();
    model_.wpm = toCp932(wpm_->text());
    model_.weightDot = toCp932(weightDot_->text());
    model_.weightDash = toCp932(weightDash_->text());
    model_.cwPtt = cwPtt_->isChecked();
    model_.pttDelayBefore = toCp932(delayBefore_->text());
    model_.pttDelayAfter = toCp932(delayAfter_->text());
    model_.paddleReverse = paddleReverse_->isChecked();
    model_.sideTone = sideTone_->isChecked();
    model_.priority = toCp932(priority_->text());
    // Only the key port text is trimmed before it is stored.
    model_.keyPort = toCp932(keyPort_->currentText().trimmed());
}

// ---- "その他" -------------------------------------------------------------------

OtherPageView::OtherPageView(OtherPage& model) : model_(model)
{
    using P = OtherPage;
    auto* layout = new QVBoxLayout(this);
    tabKey_ = checkBox(P::kKeyModeLabel);
    layout->addWidget(tabKey_);
    layout->addWidget(disabled(checkBox(P::kAllowDupeLabel)));
    layout->addWidget(disabled(checkBox(P::kPostContestLabel)));

    auto* clusterGroup = new QGroupBox(u(P::kClusterGroup));
    auto* form = new QFormLayout(clusterGroup);
    clusterHosts_ = new QPlainTextEdit;
    // Tab moves the focus on instead of inserting a tab character.
    clusterHosts_->setTabChangesFocus(true);
    clusterHosts_->setFixedHeight(72);
    clusterHosts_->setPlaceholderText(QStringLiteral("dxc.example.org:7300"));
    clusterHost_ = new QComboBox;
    clusterLogin_ = new QLineEdit;
    clusterLogin_->setPlaceholderText(u("局のコールサイン"));
    clusterCommand_ = new QLineEdit;
    clusterAuto_ = checkBox(P::kClusterAutoLabel);
    clusterSpotOut_ = checkBox(P::kClusterSpotOutLabel);
    form->addRow(buddyLabel(P::kClusterHostsLabel, clusterHosts_), clusterHosts_);
    form->addRow(buddyLabel(P::kClusterChosenLabel, clusterHost_), clusterHost_);
    form->addRow(buddyLabel(P::kClusterLoginLabel, clusterLogin_), clusterLogin_);
    form->addRow(buddyLabel(P::kClusterCommandLabel, clusterCommand_), clusterCommand_);
    form->addRow(clusterAuto_);
    form->addRow(clusterSpotOut_);
    layout->addWidget(clusterGroup);
    layout->addStretch();
    // The model's host text is updated on every change, before the choices are rebuilt, because
    // hostChoices() is taken from it.
    connect(clusterHosts_, &QPlainTextEdit::textChanged, this, [this] {
        model_.clusterHosts = toCp932(clusterHosts_->toPlainText());
        refreshHostChoices();
    });
    fields_ = {{P::kClusterHosts, clusterHosts_}};
}

// The chosen-host list follows the hosts typed, keeping the choice where it can.
void OtherPageView::refreshHostChoices()
{
    // The current selection is kept; with none (-1), the model's stored choice is used.
    const int chosen = clusterHost_->currentIndex() >= 0 ? clusterHost_->currentIndex() : model_.clusterHost;
    clusterHost_->clear();
    for (const auto& h : model_.hostChoices())
        clusterHost_->addItem(fromCp932(h));
    // The index is clamped to the last entry: choice 3 with two hosts becomes 1, and with no hosts
    // it becomes -1, so nothing is selected.
    clusterHost_->setCurrentIndex(std::min(chosen, clusterHost_->count() - 1));
}

void OtherPageView::fill()
{
    tabKey_->setChecked(model_.tabKey);
    // Kept before setPlainText, whose textChanged handler rebuilds the host choices.
    const int chosen = model_.clusterHost;
    // With no selection, the rebuild triggered by setPlainText falls back to model_.clusterHost
    // instead of the previous selection.
    clusterHost_->setCurrentIndex(-1);
    clusterHosts_->setPlainText(fromCp932(model_.clusterHosts));
    // An unchanged text emits no textChanged, so this line also restores the choice that was
    // cleared above.
    clusterHost_->setCurrentIndex(std::min(chosen, clusterHost_->count() - 1));
    clusterLogin_->setText(fromCp932(model_.clusterLogin));
    clusterCommand_->setText(fromCp932(model_.clusterCommand));
    clusterAuto_->setChecked(model_.clusterAuto);
    clusterSpotOut_->setChecked(model_.clusterSpotOut);
}

void OtherPageView::store()
{
    model_.tabKey = tabKey_->isChecked();
    model_.clusterHosts = toCp932(clusterHosts_->toPlainText());
    // With nothing selected, the first host (0) is stored.
    model_.clusterHost = std::max(clusterHost_->currentIndex(), 0);
    // Login and command are stored without surrounding spaces.
    model_.clusterLogin = toCp932(clusterLogin_->text().trimmed());
    model_.clusterCommand = toCp932(clusterCommand_->text().trimmed());
    model_.clusterAuto = clusterAuto_->isChecked();
    model_.clusterSpotOut = clusterSpotOut_->isChecked();
}

} // namespace hanto::ui
