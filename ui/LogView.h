#pragma once
// The log window: one row per QSO in log order, nineteen columns.
#include <QTableView>

namespace hanto {
class CHantoDoc;
class Settings;
}

namespace hanto::ui {

class LogTableModel;

class LogView : public QTableView {
    Q_OBJECT
public:
    LogView(CHantoDoc& doc, Settings& settings, QWidget* parent = nullptr);
    ~LogView() override;

    LogTableModel* logModel() const { return model_; }
    // Re-reads the document: row count, selection cleared.
    void refresh();
    void saveColumnWidths();

private:
    CHantoDoc& doc_;
    Settings& settings_;
    LogTableModel* model_;
    int observerId_ = 0;
};

} // namespace hanto::ui
