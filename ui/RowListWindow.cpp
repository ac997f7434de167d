/*
 * Lists TAB-separated UTF-8 rows in a header-less QTreeWidget, used as a flat list, with a status
 * label under it. setRows splits each row into cells and can take its first row as column titles.
 * It skips the rebuild when the body is unchanged, and otherwise aligns each column by what its
 * cells hold and sizes the columns to their text. Each item keeps its whole row text, which
 * rowText returns. The updating_ flag keeps onSelectionChanged quiet while the list is rebuilt or
 * selected from code. Key presses in the list reach onKey first through the event filter.
 */
#include "RowListWindow.h"

#include <QRegularExpression>

#include "KeyTranslation.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hanto::ui {

RowListWindow::RowListWindow(const QString& title, QWidget* parent)
    : AssistantWindowWidget(parent), list_(new QTreeWidget(this)), status_(new QLabel(this))
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // No expand marks or indentation: the rows are a flat list, not a tree.
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(true);
    // setRows shows the header for a title row and never hides it again.
    list_->setHeaderHidden(true);
    layout->addWidget(list_);
    layout->addWidget(status_);
    // The tree widget takes the keyboard focus, so its key presses are caught here rather than in
    // this window's own key handler.
    list_->installEventFilter(this);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Selection changes caused by setRows or selectRow are not reported; only the user's own
        // changes are.
        if (!updating_ && onSelectionChanged)
            onSelectionChanged(selectedRow());
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        if (onDoubleClicked)
            onDoubleClicked(list_->indexOfTopLevelItem(item));
    });
    resize(260, 220);
}

void RowListWindow::setRows(const std::vector<std::string>& rows, bool firstRowIsHeader)
{
    // With a title row, the body starts at the second row; an empty list gives an empty body
    // either way.
    std::size_t first = firstRowIsHeader && !rows.empty() ? 1 : 0;
    std::vector<std::string> body(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end());
    if (firstRowIsHeader && !rows.empty()) {
        QStringList titles = QString::fromStdString(rows.front()).split('\t');
        list_->setHeaderHidden(false);
        // The number of titles sets the starting column count; longer rows can widen it below.
        list_->setColumnCount(static_cast<int>(titles.size()));
        list_->setHeaderLabels(titles);
    }
    // Most refreshes change little; rebuilding an unchanged list only flickers.
    if (body == shown_)
        return;
    // clear() changes the selection, and updating_ keeps that change from reaching
    // onSelectionChanged; with updates off, the list does not repaint until it is rebuilt.
    updating_ = true;
    list_->setUpdatesEnabled(false);
    list_->clear();
    // Starts from the current count and grows to the widest row: with 3 titles and a row of 4
    // cells, the list gets 4 columns.
    int columns = list_->columnCount();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(body.size()));
    for (const auto& row : body) {
        QStringList cells = QString::fromStdString(row).split('\t');
        if (cells.size() > columns)
            columns = static_cast<int>(cells.size());
        auto* item = new QTreeWidgetItem(cells);
        // The original row, TABs included, is kept in column 0's user data so that rowText can
        // return it unchanged.
        item->setData(0, Qt::UserRole, QString::fromStdString(row));
        items.append(item);
    }
    list_->setColumnCount(columns);
    // Counts line up on their last digit. A column that mixes counts with
    // marks ("·", "o": the band columns of the multiplier window) is centred,
    // so it does not zigzag once one of its multipliers is worked. A column is
    // aligned as a whole, its title included.
    static const QRegularExpression number(QStringLiteral("^[0-9.,%]+$"));
    std::vector<bool> counts(static_cast<std::size_t>(columns), false);
    std::vector<bool> others(static_cast<std::size_t>(columns), false);
    // Column 0 is never classified, so it keeps the default alignment.
    for (QTreeWidgetItem* item : items)
        for (int c = 1; c < item->columnCount(); ++c) {
            const QString text = item->text(c);
            // Empty cells count neither way, so blanks do not change how a column is aligned.
            if (text.isEmpty())
                continue;
            (number.match(text).hasMatch() ? counts : others)[static_cast<std::size_t>(c)] = true;
        }
    for (int c = 1; c < columns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // A column of counts only is right-aligned, counts mixed with other text are centred, and
        // a column with no count (or with no text at all) is left-aligned.
        const Qt::Alignment align =
            (!counts[i] ? Qt::AlignLeft : others[i] ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
        for (QTreeWidgetItem* item : items)
            item->setTextAlignment(c, align);
        if (!list_->isHeaderHidden())
            list_->headerItem()->setTextAlignment(c, align);
    }
    // Items are added in one call after they are aligned, while updates are still off.
    list_->addTopLevelItems(items);
    // Columns as wide as their texts, like the tab stops of a list box; under
    // titles every column keeps a little air so the counts do not run together.
    const bool titled = !list_->isHeaderHidden();
    // Without titles the last column stretches to the edge and is left out of the resize loop;
    // with titles every column is sized to its text plus 10 pixels. For example, with 3 columns an
    // untitled list resizes columns 0 and 1, and a titled list resizes 0, 1 and 2.
    list_->header()->setStretchLastSection(!titled);
    for (int c = 0; c + (titled ? 0 : 1) < columns; ++c) {
        list_->resizeColumnToContents(c);
        if (titled)
            list_->setColumnWidth(c, list_->columnWidth(c) + 10);
    }
    list_->setUpdatesEnabled(true);
    updating_ = false;
    // The body is remembered only after a full rebuild, so the next call can compare against it.
    shown_ = std::move(body);
}

void RowListWindow::setStatus(const std::string& status)
{
    status_->setText(QString::fromStdString(status));
}

void RowListWindow::selectRow(int row, int topRow)
{
    // Selecting from code must not be reported back through onSelectionChanged.
    updating_ = true;
    list_->clearSelection();
    // An out-of-range row, such as -1, leaves nothing selected.
    if (row >= 0 && row < list_->topLevelItemCount())
        list_->topLevelItem(row)->setSelected(true);
    // With the default topRow of -1 the list does not scroll.
    if (topRow >= 0 && topRow < list_->topLevelItemCount())
        list_->scrollToItem(list_->topLevelItem(topRow), QAbstractItemView::PositionAtTop);
    updating_ = false;
}

int RowListWindow::selectedRow() const
{
    auto selected = list_->selectedItems();
    // The list is single-selection, so the first selected item is the only one; with nothing
    // selected this returns -1.
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.front());
}

int RowListWindow::rowCount() const { return list_->topLevelItemCount(); }

QString RowListWindow::rowText(int row) const
{
    // A row out of range gives an empty string.
    if (row < 0 || row >= list_->topLevelItemCount())
        return {};
    return list_->topLevelItem(row)->data(0, Qt::UserRole).toString();
}

QString RowListWindow::statusText() const { return status_->text(); }

bool RowListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the list are offered to onKey; a key it handles is consumed, and
    // anything else follows the base class's filtering.
    if (watched == list_ && event->type() == QEvent::KeyPress && onKey &&
        onKey(translateKey(*static_cast<QKeyEvent*>(event))))
        return true;
    return AssistantWindowWidget::eventFilter(watched, event);
}

} // namespace hanto::ui
