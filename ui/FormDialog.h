#pragma once
// A modal dialog with a form and OK / cancel buttons, the frame every dialog
// model's Qt view is built in.
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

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

} // namespace hanto::ui
