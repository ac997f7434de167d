#pragma once
// "0) コンソール" on screen: draws the console's fields, status panes, band tips
// and title, and passes every key and click to the console model.
#include "console/ConsoleWindow.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

namespace hanto::ui {
class ConsoleMapView;
}

namespace hanto::ui {

class ConsoleView : public QWidget {
    Q_OBJECT
public:
    explicit ConsoleView(ConsoleWindow& console, QWidget* parent = nullptr);

    // Redraws everything from the model.
    void render();
    QLineEdit* edit(ConsoleField field) const;
    QString statusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct FieldWidget {
        ConsoleField field;
        QLineEdit* edit;
    };
    ConsoleField fieldOf(QObject* watched) const;
    void syncFromEdit(ConsoleField field);

    ConsoleWindow& console_;
    std::vector<FieldWidget> fields_;
    QComboBox* operatorBox_ = nullptr;
    QLabel* bandTips_ = nullptr;
    ConsoleMapView* map_ = nullptr;
    QLabel* simpleStatus_ = nullptr;
    std::array<QLabel*, 4> panes_{};
    bool rendering_ = false;
};

} // namespace hanto::ui
