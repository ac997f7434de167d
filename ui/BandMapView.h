#pragma once
// The band map window "8) バンドマップ" on screen: the two VFO displays, the list
// of stations, the status line and the context menu with the rig, port and baud
// rate choices. It draws the core's BandMapWindow and forwards input to it.
#include "AssistantWindowWidget.h"
#include "platform/KeyEvent.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QTimer;
class QTreeWidget;

namespace hanto {
class BandMapWindow;
}

namespace hanto::ui {

class BandMapView : public AssistantWindowWidget {
    Q_OBJECT
public:
    explicit BandMapView(BandMapWindow& model, QWidget* parent = nullptr);

    // Draws the model (also done on a timer of its own while shown, since the
    // radio's readings arrive without any other redraw).
    void render();

    QString vfoAText() const;
    QString vfoBText() const;
    bool vfoABold() const;
    bool vfoBBold() const;
    QString statusText() const;
    int rowCount() const;
    QString rowText(int row) const;
    // The context menu as it would open now (the caller owns it).
    QMenu* buildContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    BandMapWindow& model_;
    QLabel* vfoA_;
    QLabel* vfoB_;
    QTreeWidget* list_;
    QLabel* status_;
    QTimer* refresh_;
    std::vector<std::string> shown_;
};

} // namespace hanto::ui
