#pragma once
// The assistant windows on screen. The main frame holds their state (rows,
// status, visibility, placement); this set draws it and passes clicks back.
#include "platform/AssistantWindows.h"

#include <QObject>

#include <array>

class QLabel;
class QWidget;

namespace hanto {
class CMainFrame;
class Settings;
}

namespace hanto::ui {

class BandMapView;
class ConsoleView;
class KeyingBoardView;
class NetworkView;
class RateView;
class RowListWindow;

class AssistantWindowSet : public QObject {
    Q_OBJECT
public:
    AssistantWindowSet(CMainFrame& frame, const Settings& settings, QWidget* owner);
    ~AssistantWindowSet() override;

    // Draws every window from the frame and shows or hides it as the frame says.
    void render();
    // Moves the windows to the placements the frame restored from the settings.
    void applyPlacements();
    // Copies the on-screen placements into the frame before it stores them.
    void storePlacements();
    void hidePopup();

    ConsoleView* console() const { return console_; }
    KeyingBoardView* keyingBoard() const { return keying_; }
    BandMapView* bandMap() const { return bandMap_; }
    NetworkView* network() const { return network_; }
    RateView* rate() const { return rate_; }
    RowListWindow* list(int number) const;
    QWidget* window(int number) const { return windows_[static_cast<std::size_t>(number)]; }

private:
    void renderPopup();

    CMainFrame& frame_;
    const Settings& settings_;
    QWidget* owner_;
    QLabel* popup_ = nullptr;
    ConsoleView* console_ = nullptr;
    KeyingBoardView* keying_ = nullptr;
    BandMapView* bandMap_ = nullptr;
    NetworkView* network_ = nullptr;
    RateView* rate_ = nullptr;
    template <class View>
    void adopt(int number, View* view);

    std::array<QWidget*, kAssistantWindowCount> windows_{};
    bool rendering_ = false;
};

} // namespace hanto::ui
