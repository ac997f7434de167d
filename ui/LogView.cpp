/*
 * Shows the log as a read-only table with whole-row selection and passes the record commands to
 * document functions, with the selected rows in ascending order. The view observes the document
 * and resets its model on every change, which also clears the selection. Column widths are read
 * from settings, widened to at least what the title and a sample cell need, and written back when
 * the view is destroyed or saveColumnWidths is called. Local files dropped on the list go to the
 * document to open, and fileOpened is told the opened path.
 */
#include "LogView.h"

#include <algorithm>
#include <array>

#include "LogTableModel.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "document/CHantoDoc.h"
#include "log/LogColumns.h"

#include "Utf.h"
#include "platform/Messages.h"
#include "document/BulkChangeCommand.h"
#include "document/LogViewCommands.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace hanto::ui {

LogView::LogView(CHantoDoc& doc, Settings& settings, QWidget* parent)
    : QTableView(parent), doc_(doc), settings_(settings), model_(new LogTableModel(doc, this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    // Log files dropped from the file manager open here.
    setAcceptDrops(true);
    // A QTableView receives drops on its viewport, so both the view and the viewport must accept
    // them.
    viewport()->setAcceptDrops(true);
    setWordWrap(false);
    // Cells are never edited in place; Enter and double-click open the edit dialog instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // Row height follows the font; chooseFont resets it the same way after a font change.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // Large logs: rows all have the same height, so the view need not measure them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A stored width narrower than the column needs is widened, so an old setting never cuts a
    // title short. For example, a stored 20 against a need of 45 gives 45.
    auto widths = parseColumnWidths(readText(settings_, keys::LogColumnWidths, defaultColumnWidths()));
    for (int c = 0; c < kLogColumnCount; ++c)
        setColumnWidth(c, std::max(widths[static_cast<std::size_t>(c)], neededColumnWidth(c)));
    // The id is kept so the destructor can unregister the observer before the view goes away.
    observerId_ = doc_.addObserver([this](int) { refresh(); });
    // Double-click goes through editFocused, so it edits only when the focused row is still
    // selected, the same check Enter uses.
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex&) { editFocused(); });
}

int LogView::neededColumnWidth(int column) const
{
    // A typical widest cell of each column; the memo keeps its stored width.
    static const std::array<const char*, kLogColumnCount> samples = {
        "99999", "12/31", "2359", "JA1ABC/1", "599", "10000M", "599", "10000M", "10000", "*",
        "10000", "*", "1200", "RTTY", "H", "99", "99", "JA1ABC", ""};
    // The title is measured in the header's font and the sample in the cell font, since the two
    // may differ.
    const QFontMetrics header = horizontalHeader()->fontMetrics();
    // The title plus the room the style gives the sort arrow and the margins.
    const int title = header.horizontalAdvance(
                          QString::fromUtf8(kLogColumns[static_cast<std::size_t>(column)].title.data(),
                                            static_cast<int>(kLogColumns[static_cast<std::size_t>(column)].title.size()))) +
                      24;
    const int cell = fontMetrics().horizontalAdvance(QString::fromLatin1(samples[static_cast<std::size_t>(column)])) + 12;
    // For example, a 40 px title plus 24 gives 64 and a 30 px sample plus 12 gives 42, so the
    // column needs 64.
    return std::max(title, cell);
}

LogView::~LogView()
{
    // The observer is removed first, so no document change reaches a view that is being destroyed.
    doc_.removeObserver(observerId_);
    saveColumnWidths();
}

void LogView::refresh()
{
    model_->reset();
    // After a change, row numbers may no longer point at the same records, so the old selection is
    // dropped instead of carried over.
    clearSelection();
}

void LogView::saveColumnWidths()
{
    std::array<int, kLogColumnCount> widths{};
    for (int c = 0; c < kLogColumnCount; ++c)
        widths[static_cast<std::size_t>(c)] = columnWidth(c);
    write(settings_, keys::LogColumnWidths, formatColumnWidths(widths));
}

std::vector<int> LogView::selectedRows() const
{
    std::vector<int> rows;
    // selectedRows from the selection model lists only fully selected rows, in selection order.
    // Sorting hands every command ascending row numbers.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void LogView::editSelected()
{
    editSelectedQsos(doc_, selectedRows());
}

void LogView::editFocused()
{
    QModelIndex current = currentIndex();
    // After a Ctrl+click the current index can sit on an unselected row; in that case nothing is
    // edited.
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), {}))
        editSelectedQsos(doc_, {current.row()});
}

void LogView::insertQsos()
{
    QModelIndex current = currentIndex();
    std::optional<int> cursor;
    // Only a selected cursor row is offered as an insertion point; otherwise the cursor stays
    // empty.
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), {}))
        cursor = current.row();
    // insertDefaults_ is the view's own member, passed to every insert dialog. The callback brings
    // each reported row into view.
    insertQsoDialog(doc_, cursor, insertDefaults_, [this](int row) { showRow(row); });
}

void LogView::bulkChangeSelected()
{
    hanto::bulkChangeSelected(doc_, selectedRows());
}

void LogView::deleteSelected()
{
    deleteSelectedQsos(doc_, selectedRows());
}

void LogView::showRow(int row)
{
    // Clearing first leaves exactly one row selected, even under ExtendedSelection.
    clearSelection();
    selectRow(row);
    setCurrentIndex(model_->index(row, 0));
    scrollTo(model_->index(row, 0));
}

void LogView::openFindDialog()
{
    auto* dialog = new QDialog(this);
    // The dialog is modeless and freed when closed; each call creates a new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QString::fromUtf8("コールサイン検索"));
    auto* layout = new QHBoxLayout(dialog);
    auto* label = new QLabel(QString::fromUtf8("検索する文字列(&N)"));
    auto* text = new QLineEdit;
    label->setBuddy(text);
    auto* next = new QPushButton(QString::fromUtf8("次を検索(&F)"));
    next->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"));
    layout->addWidget(label);
    layout->addWidget(text);
    layout->addWidget(next);
    layout->addWidget(cancel);
    connect(next, &QPushButton::clicked, this, [this, dialog, text] {
        // The same findNext_ member is passed on every search, so the search position is kept
        // outside the dialog. A search with no result leaves the selection as it is.
        if (auto row = findNext(doc_, toUtf8(text->text()), findNext_))
            showRow(*row);
        // The next Enter searches again: the keyboard stays in the search box,
        // never on the list, where Enter would open the edit dialog.
        dialog->activateWindow();
        text->setFocus(Qt::OtherFocusReason);
    });
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
    dialog->show();
}

void LogView::chooseFont()
{
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, font(), this);
    if (!ok)
        return;
    // Point sizes outside 8–20 are pulled into range, so 36 becomes 20. A font sized in pixels
    // reports -1 and becomes 8.
    chosen.setPointSize(std::clamp(chosen.pointSize(), 8, 20));
    setFont(chosen);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(chosen).height() + 4);
}

void LogView::keyPressEvent(QKeyEvent* event)
{
    // Enter is caught before QTableView sees it and edits the focused row.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        editFocused();
        return;
    }
    QTableView::keyPressEvent(event);
}

void LogView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QString::fromUtf8("新規QSO(&N)..."), this, &LogView::insertQsos);
    QAction* edit = menu.addAction(QString::fromUtf8("QSO行編集(&Q)..."), this, &LogView::editSelected);
    // Only the edit entry is disabled when nothing is selected. The other entries stay enabled and
    // pass the row list as it is.
    edit->setEnabled(!selectedRows().empty());
    menu.addAction(QString::fromUtf8("選択範囲変更(&R)..."), this, &LogView::bulkChangeSelected);
    menu.addAction(QString::fromUtf8("削除(&D)"), this, &LogView::deleteSelected);
    menu.exec(event->globalPos());
}

namespace {

// Local files only: a link dragged from a browser is not a log.
std::vector<std::string> droppedFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    // Null mime data or data without URLs gives an empty list, which every drag handler treats as
    // a refusal.
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    return files;
}

} // namespace

void LogView::dragEnterEvent(QDragEnterEvent* event)
{
    // Refusing here keeps the cursor from offering a drop for plain text or web links.
    if (droppedFiles(event->mimeData()).empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void LogView::dragMoveEvent(QDragMoveEvent* event)
{
    // Qt asks again at each position during the drag, so acceptance has to be repeated on every
    // move.
    if (droppedFiles(event->mimeData()).empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void LogView::dropEvent(QDropEvent* event)
{
    std::vector<std::string> files = droppedFiles(event->mimeData());
    if (files.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // fileOpened is called only when dropFiles reports an opened path and a handler has been set.
    if (auto opened = dropFiles(doc_, files); opened && fileOpened)
        fileOpened(*opened);
}

} // namespace hanto::ui
