#pragma once
// "7) キーイングボード" on screen: the text field of what was sent and typed,
// and the status line. Every key goes to the board model; the field never
// edits itself.
#include "AssistantWindowWidget.h"
#include "platform/KeyEvent.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace hanto {
class CMainFrame;
class KeyingBoard;
}

namespace hanto::ui {

class KeyingBoardView : public AssistantWindowWidget {
    Q_OBJECT
public:
    KeyingBoardView(CMainFrame& frame, QWidget* parent = nullptr);

    void render();
    QString fieldText() const;
    QString statusText() const;
    // Gives the text field the keyboard (the board's input control).
    void focusField();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key(QKeyEvent* event);

    KeyingBoard& board_;
    QPlainTextEdit* field_;
    QLabel* status_;
};

} // namespace hanto::ui
