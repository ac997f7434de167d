#pragma once
// The settings window "Hanto設定": a window of its own, not modal, that the
// operator may leave open beside the log. It draws the six pages of the sheet
// model and passes OK, Cancel and Apply to it; closing the window is Cancel.
#include "platform/AppPaths.h"

#include <QWidget>

#include <array>
#include <memory>

class QPushButton;
class QTabWidget;

namespace hanto {
class CHntPropertySheet;
class Host;
class EventSink;
class Settings;
}

namespace hanto::ui {

class SettingsPageView;

class SettingsSheetView : public QWidget {
    Q_OBJECT
public:
    SettingsSheetView(Host& host, Settings& settings, EventSink& frame, AppPaths paths,
                      QWidget* parent = nullptr);
    ~SettingsSheetView() override;

    // Shows the window; a closed sheet starts anew on the page "表示".
    void openSheet();

    CHntPropertySheet& sheet() { return *sheet_; }
    QTabWidget* tabs() const { return tabs_; }
    SettingsPageView* pageView(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* applyButton() const { return apply_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void pageChanged(int index);
    void storeLoadedPages();
    bool applyPressed();
    void okPressed();
    void cancelPressed();
    void focusRefusedField();

    std::unique_ptr<CHntPropertySheet> sheet_;
    QTabWidget* tabs_ = nullptr;
    std::array<SettingsPageView*, 6> pages_{};
    std::array<bool, 6> filled_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
    bool closing_ = false;
};

} // namespace hanto::ui
