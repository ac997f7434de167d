/*
 * Builds the settings window around a CHntPropertySheet it owns, with one tab per page view. Pages
 * are filled lazily: pageChanged tells the sheet which page is shown and fills that view the first
 * time it appears after an open, and filled_ is cleared on every open. OK and Apply first store
 * the filled pages, then ask the sheet. On a refusal, the sheet's focusField names a page and a
 * field, and the window switches to that tab and focuses the control. closing_ separates closes
 * made by OK or Cancel from the window's own close button, which cancels.
 */
#include "SettingsSheetView.h"

#include "SettingsPageViews.h"
#include "app/settings/CHntPropertySheet.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace hanto::ui {

SettingsSheetView::SettingsSheetView(Host& host, Settings& settings, EventSink& frame,
                                     AppPaths paths, QWidget* parent)
    : QWidget(parent, Qt::Window),
      sheet_(std::make_unique<CHntPropertySheet>(host, settings, frame, std::move(paths)))
{
    setWindowTitle(QString::fromUtf8(CHntPropertySheet::kTitle));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget;
    // The order must match the sheet's page indices. Tab i is titled from sheet_->page(i), and
    // pageChanged uses the tab index to index both pages_ and filled_.
    pages_ = {new DisplayPageView(sheet_->displayPage()),
              new ProfilePageView(sheet_->profilePage()),
              new CategoryPageView(sheet_->categoryPage()),
              new MessagesPageView(sheet_->messagesPage()),
              new InterfacePageView(sheet_->interfacePage()),
              new OtherPageView(sheet_->otherPage())};
    // pages_ has six slots, and the loop relies on kPageCount being no more than that.
    for (int i = 0; i < CHntPropertySheet::kPageCount; ++i)
        tabs_->addTab(pages_[static_cast<std::size_t>(i)], QString::fromUtf8(sheet_->page(i).title()));
    layout->addWidget(tabs_);
    // Every page's tab in view, none behind scroll arrows.
    tabs_->setMinimumWidth(tabs_->tabBar()->sizeHint().width() + 2 * tabs_->style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton(QString::fromUtf8(CHntPropertySheet::kOkLabel));
    cancel_ = new QPushButton(QString::fromUtf8(CHntPropertySheet::kCancelLabel));
    apply_ = new QPushButton(QString::fromUtf8(CHntPropertySheet::kApplyLabel));
    for (QPushButton* b : {ok_, cancel_, apply_})
        buttons->addWidget(b);
    // Makes Enter in a field press OK.
    ok_->setDefault(true);
    layout->addLayout(buttons);

    connect(tabs_, &QTabWidget::currentChanged, this, &SettingsSheetView::pageChanged);
    connect(ok_, &QPushButton::clicked, this, &SettingsSheetView::okPressed);
    connect(cancel_, &QPushButton::clicked, this, &SettingsSheetView::cancelPressed);
    connect(apply_, &QPushButton::clicked, this, [this] { applyPressed(); });
}

SettingsSheetView::~SettingsSheetView() = default;

void SettingsSheetView::openSheet()
{
    // A sheet that is already open keeps its state and any typed values, and is only brought
    // forward. Only a closed sheet is sized to the screen, reopened and refilled.
    if (!sheet_->isOpen()) {
        if (const QScreen* screen = this->screen()) {
            const QRect desktop = screen->geometry();
            // Set before open(), so the sheet has the desktop size while it opens.
            sheet_->setDesktopSize(desktop.width(), desktop.height());
        }
        sheet_->open();
        // Marks every page as not yet filled, so each is read again from the reopened model when
        // it is first shown.
        filled_.fill(false);
        {
            // Blocks the signal so setCurrentIndex does not call pageChanged. The explicit call
            // below then runs exactly once, even when the index did not change and no signal would
            // have fired.
            const QSignalBlocker block(tabs_);
            tabs_->setCurrentIndex(sheet_->activePage());
        }
        pageChanged(sheet_->activePage());
    }
    show();
    raise();
    activateWindow();
}

void SettingsSheetView::pageChanged(int index)
{
    // The tab widget reports -1 when it has no current page. Tab changes made while the sheet is
    // closed are ignored.
    if (index < 0 || !sheet_->isOpen())
        return;
    sheet_->showPage(index);
    auto i = static_cast<std::size_t>(index);
    // If the operator visits page 2, goes back to page 0 and then returns to page 2, the second
    // visit does not call fill() again, so the values typed earlier stay.
    if (!filled_[i]) {
        pages_[i]->fill();
        filled_[i] = true;
    }
}

void SettingsSheetView::storeLoadedPages()
{
    // Pages never visited are left as they are in the model.
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (filled_[i])
            pages_[i]->store();
}

bool SettingsSheetView::applyPressed()
{
    // The controls are stored before apply(), so the model checks what is on screen.
    storeLoadedPages();
    if (sheet_->apply())
        return true;
    // The window stays open with the refused value in view; false tells the caller that nothing
    // was applied.
    focusRefusedField();
    return false;
}

void SettingsSheetView::okPressed()
{
    storeLoadedPages();
    if (!sheet_->ok()) {
        focusRefusedField();
        return;
    }
    // closeEvent runs inside close(), and the flag keeps it from calling cancel() after OK was
    // accepted.
    closing_ = true;
    close();
    closing_ = false;
}

void SettingsSheetView::cancelPressed()
{
    sheet_->cancel();
    // cancel() has already run; the flag keeps closeEvent from calling it a second time.
    closing_ = true;
    close();
    closing_ = false;
}

void SettingsSheetView::closeEvent(QCloseEvent* event)
{
    // The window's own close button cancels, as the Cancel button does.
    if (!closing_)
        sheet_->cancel();
    QWidget::closeEvent(event);
}

void SettingsSheetView::focusRefusedField()
{
    const auto& focus = sheet_->focusField();
    // A negative page means the sheet names no field to focus.
    if (focus.page < 0)
        return;
    tabs_->setCurrentIndex(focus.page);
    QWidget* field = pageView(focus.page)->field(focus.field);
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    // Selects the whole text, so that typing replaces the refused value.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

} // namespace hanto::ui
