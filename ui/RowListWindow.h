#pragma once
// An assistant window that shows rows of TAB-separated columns and a status
// line under them: the score, multiplier, partial, super check and check
// windows all have this shape. The rows come from a core window model.
#include "AssistantWindowWidget.h"
#include "platform/KeyEvent.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QTreeWidget;

namespace hanto::ui {

class RowListWindow : public AssistantWindowWidget {
    Q_OBJECT
public:
    explicit RowListWindow(const QString& title, QWidget* parent = nullptr);

    // Rows and status are UTF-8; the first row can serve as column titles.
    void setRows(const std::vector<std::string>& rows, bool firstRowIsHeader = false);
    void setStatus(const std::string& status);
    void selectRow(int row, int topRow = -1);
    int selectedRow() const;
    int rowCount() const;
    QString rowText(int row) const;   // the row as given, TABs included
    QString statusText() const;

    std::function<void(int row)> onSelectionChanged;
    std::function<void(int row)> onDoubleClicked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* list_;
    QLabel* status_;
    std::vector<std::string> shown_;
    bool updating_ = false;
};

} // namespace hanto::ui
