/*
 * Declares one Qt view per settings page, each bound by reference to its page model. A view copies
 * the model into its controls in fill() and copies the controls back in store(). The sheet view
 * calls fill() the first time a page is shown after the sheet opens, and calls store() only on
 * pages it has filled. fields_ maps the model's field ids to controls, so that after a refusal the
 * sheet can focus the control the model names.
 */
#pragma once
// The six pages of the settings window "Hanto設定". Each draws its page model
// and copies what the operator typed back into it; the model decides what is
// checked and written.
#include <QWidget>

#include <array>
#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;

namespace hanto {
class DisplayPage;
class ProfilePage;
class CategoryPage;
class MessagesPage;
class InterfacePage;
class OtherPage;
}

namespace hanto::ui {

// Abstract base that the sheet view holds as six pointers and drives without knowing the page
// type.
class SettingsPageView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Model to controls, and back.
    virtual void fill() = 0;
    // Called only for pages already filled since the sheet was opened, so a page's controls never
    // overwrite the model with values that were never loaded into them.
    virtual void store() = 0;
    // The control of a field id of the page model, for the focus after a refusal.
    QWidget* field(int id) const;

protected:
    // Keyed by the page model's field id. The sheet view checks the control returned by field()
    // for null before focusing it.
    std::map<int, QWidget*> fields_;
};

class DisplayPageView : public SettingsPageView {
    Q_OBJECT
public:
    explicit DisplayPageView(DisplayPage& model);
    void fill() override;
    void store() override;

private:
    DisplayPage& model_;
    // Value-initialized, so every one of the sixteen slots is null until the constructor stores a
    // check box in it.
    std::array<QCheckBox*, 16> bands_{};
    QCheckBox* fixPopUp_;
    QLineEdit* popUpX_;
    QLineEdit* popUpY_;
    QCheckBox* map_;
    QLineEdit* stay_;
    QCheckBox* currentBandOnly_;
};

class ProfilePageView : public SettingsPageView {
    Q_OBJECT
public:
    explicit ProfilePageView(ProfilePage& model);
    void fill() override;
    void store() override;

private:
    ProfilePage& model_;
    QLineEdit* callsign_;
    QLineEdit* prov_;
    QLineEdit* city_;
};

class CategoryPageView : public SettingsPageView {
    Q_OBJECT
public:
    explicit CategoryPageView(CategoryPage& model);
    void fill() override;
    void store() override;

private:
    void contestChosen(int index);

    CategoryPage& model_;
    QComboBox* contest_;
    QLineEdit* tx_;
    QLineEdit* number_;
    QComboBox* operator_;
    QComboBox* mode_;
    QComboBox* band_;
};

class MessagesPageView : public SettingsPageView {
    Q_OBJECT
public:
    explicit MessagesPageView(MessagesPage& model);
    void fill() override;
    void store() override;
    QTabBar* tabBar() const { return tabs_; }

private:
    void tabChanged(int tab);
    void showFields();

    MessagesPage& model_;
    QTabBar* tabs_;
    // Value-initialized to ten null pointers.
    std::array<QLineEdit*, 10> fieldEdits_{};
    QLineEdit* cutTable_;
};

class InterfacePageView : public SettingsPageView {
    Q_OBJECT
public:
    explicit InterfacePageView(InterfacePage& model);
    void fill() override;
    void store() override;

private:
    InterfacePage& model_;
    QComboBox* rig_;
    QComboBox* port_;
    QComboBox* baud_;
    QCheckBox* rigPtt_;
    QCheckBox* rigPttNoCw_;
    QCheckBox* rigLog_;
    QLineEdit* address_;
    QLineEdit* networkPort_;
    QCheckBox* server_;
    QCheckBox* autoConnect_;
    QCheckBox* timeAdjust_;
    QLineEdit* wpm_;
    QLineEdit* weightDot_;
    QLineEdit* weightDash_;
    QCheckBox* cwPtt_;
    QLineEdit* delayBefore_;
    QLineEdit* delayAfter_;
    QCheckBox* paddleReverse_;
    QCheckBox* sideTone_;
    QLineEdit* priority_;
    QComboBox* keyPort_;
};

class OtherPageView : public SettingsPageView {
    Q_OBJECT
public:
    explicit OtherPageView(OtherPage& model);
    void fill() override;
    void store() override;

private:
    void refreshHostChoices();

    OtherPage& model_;
    QCheckBox* tabKey_;
    QPlainTextEdit* clusterHosts_;
    QComboBox* clusterHost_;
    QLineEdit* clusterLogin_;
    QLineEdit* clusterCommand_;
    QCheckBox* clusterAuto_;
    QCheckBox* clusterSpotOut_;
};

} // namespace hanto::ui
