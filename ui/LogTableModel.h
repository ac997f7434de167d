#pragma once
// The log as a virtual table: nothing is copied, each cell is formatted from
// its record when the view asks for it.
#include <QAbstractTableModel>

namespace hanto {
class CHantoDoc;
}

namespace hanto::ui {

class LogTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LogTableModel(CHantoDoc& doc, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The document changed: row count and every cell may differ.
    void reset();

private:
    CHantoDoc& doc_;
};

} // namespace hanto::ui
