#pragma once
// A modal dialog with a form and OK / cancel buttons, the frame every dialog
// model's Qt view is built in.
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <string>
#include <string_view>

namespace hanto::ui {

struct FormDialog {
    QDialog dialog;
    QFormLayout* form;

    // `closeText` renames the cancel button.
    FormDialog(QWidget* parent, const char* title, const char* closeText = nullptr) : dialog(parent)
    {
        dialog.setWindowTitle(QString::fromUtf8(title));
        auto* layout = new QVBoxLayout(&dialog);
        form = new QFormLayout;
        layout->addLayout(form);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        if (closeText)
            buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(closeText));
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    }
    bool exec() { return dialog.exec() == QDialog::Accepted; }
};

inline QSpinBox* spinBox(int value, int min, int max)
{
    auto* s = new QSpinBox;
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

// An editable list of code texts (bands, modes, power letters) showing
// `current`; what is typed is checked by the model, not here.
template <typename Table>
QComboBox* codeCombo(const Table& texts, std::size_t count, const std::string& current = {})
{
    auto* combo = new QComboBox;
    combo->setEditable(true);
    for (std::size_t i = 0; i < count; ++i)
        combo->addItem(QString::fromUtf8(texts[i].data(), static_cast<int>(texts[i].size())));
    combo->setCurrentText(QString::fromStdString(current));
    return combo;
}

inline constexpr std::array<std::string_view, 4> kPowerTexts = {"P", "L", "M", "H"};

} // namespace hanto::ui
