#pragma once
// The log window: one row per QSO in log order, nineteen columns.
#include "console/InsertQsoCommand.h"

#include <QTableView>

#include <functional>
#include <string>
#include <vector>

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
    // The width a column needs for its title and a typical cell in the current fonts.
    int neededColumnWidth(int column) const;

    // The record commands of the Edit menu and the right-click menu.
    std::vector<int> selectedRows() const;
    void editSelected();
    void editFocused();
    void deleteSelected();
    void bulkChangeSelected();
    void openFindDialog();
    // "新規QSO入力": at the cursor row (after asking) or at the end.
    void insertQsos();
    void chooseFont();
    // Selects one row, focuses it and scrolls it into view.
    void showRow(int row);
    // Told of a log opened by dropping its file on the list.
    std::function<void(const std::string&)> fileOpened;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CHantoDoc& doc_;
    Settings& settings_;
    LogTableModel* model_;
    int observerId_ = 0;
    int findNext_ = 0;
    InsertDefaults insertDefaults_;
};

} // namespace hanto::ui
