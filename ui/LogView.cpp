#include "LogView.h"

#include "LogTableModel.h"
#include "app/Settings.h"
#include "log/CHantoDoc.h"
#include "log/LogColumns.h"

#include <QHeaderView>

namespace hanto::ui {

LogView::LogView(CHantoDoc& doc, Settings& settings, QWidget* parent)
    : QTableView(parent), doc_(doc), settings_(settings), model_(new LogTableModel(doc, this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // Large logs: rows all have the same height, so the view need not measure them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    auto widths = parseColumnWidths(settings_.getString("Window", "Label", defaultColumnWidths()));
    for (int c = 0; c < kLogColumnCount; ++c)
        setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    observerId_ = doc_.addObserver([this](int) { refresh(); });
}

LogView::~LogView()
{
    doc_.removeObserver(observerId_);
    saveColumnWidths();
}

void LogView::refresh()
{
    model_->reset();
    clearSelection();
}

void LogView::saveColumnWidths()
{
    std::array<int, kLogColumnCount> widths{};
    for (int c = 0; c < kLogColumnCount; ++c)
        widths[static_cast<std::size_t>(c)] = columnWidth(c);
    settings_.setString("Window", "Label", formatColumnWidths(widths));
}

} // namespace hanto::ui
