#pragma once
// "QSOのｴﾃﾞｨｯﾄ" and, in insert mode, "新規QSO入力": the form over a
// QsoEditDialog model. In insert mode the new-QSO keys act on the model and the
// form shows the result.
#include "console/NewQsoEntry.h"
#include "document/DocumentDialogs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace hanto::ui {

class QsoEditView : public QDialog {
    Q_OBJECT
public:
    QsoEditView(QsoEditDialog& model, QWidget* parent = nullptr);

    // Model to form and form to model.
    void load();
    void store();
    QLineEdit* callsignEdit() const { return callsign_; }
    QLineEdit* numberEdit() const { return receivedNumber_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NewQsoEntry::Field fieldOf(QObject* watched) const;
    void focusField(NewQsoEntry::Field field);

    QsoEditDialog& m_;
    NewQsoEntry entry_;
    QSpinBox* year_;
    QSpinBox* month_;
    QSpinBox* day_;
    QSpinBox* hour_;
    QSpinBox* minute_;
    QSpinBox* second_;
    QCheckBox* currentTime_ = nullptr;
    QLineEdit* callsign_;
    QSpinBox* sentRst_;
    QLineEdit* sentNumber_;
    QSpinBox* receivedRst_;
    QLineEdit* receivedNumber_;
    QLineEdit* multi1_;
    QCheckBox* new1_;
    QLineEdit* multi2_;
    QCheckBox* new2_;
    QComboBox* band_;
    QComboBox* mode_;
    QComboBox* power_;
    QSpinBox* tx_;
    QSpinBox* points_;
    QLineEdit* operator_;
    QLineEdit* memo_;
};

bool runQsoEditDialog(Dialog& dialog, QWidget* parent);

} // namespace hanto::ui
