/*
 * Presents the document's QSO records to a Qt view as a flat table. The row count comes from the
 * document, and the column count and titles from the log column table. Each cell is formatted on
 * demand from its record and converted from CP932. reset is the only change signal the model
 * gives.
 */
#include "LogTableModel.h"

#include "Utf.h"
#include "document/CHantoDoc.h"
#include "log/LogColumns.h"

namespace hanto::ui {

LogTableModel::LogTableModel(CHantoDoc& doc, QObject* parent) : QAbstractTableModel(parent), doc_(doc) {}

int LogTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent would mean a child of a cell, and a flat table has none.
    return parent.isValid() ? 0 : static_cast<int>(doc_.count());
}

int LogTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kLogColumnCount;
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the current count because the document may shrink before the view
    // has been reset.
    if (role != Qt::DisplayRole || !index.isValid() ||
        static_cast<std::size_t>(index.row()) >= doc_.count())
        return {};
    auto row = static_cast<std::size_t>(index.row());
    return fromCp932(logCellText(doc_.qso(row), row, index.column()));
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kLogColumnCount)
        return {};
    const auto& title = kLogColumns[static_cast<std::size_t>(section)].title;
    return QString::fromUtf8(title.data(), static_cast<int>(title.size()));
}

void LogTableModel::reset()
{
    beginResetModel();
    // Nothing happens between begin and end. The data has already changed in the document, and the
    // pair only makes attached views drop their cached rows and query everything again.
    endResetModel();
}

} // namespace hanto::ui
