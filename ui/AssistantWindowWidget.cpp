/*
 * Closing an assistant window only hides it. Each show or hide, whatever its cause, is reported
 * through onVisibilityChanged after Qt's own handling.
 */
#include "AssistantWindowWidget.h"

#include <QCloseEvent>

namespace hanto::ui {

void AssistantWindowWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

void AssistantWindowWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (onVisibilityChanged)
        onVisibilityChanged(true);
}

void AssistantWindowWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (onVisibilityChanged)
        onVisibilityChanged(false);
}

} // namespace hanto::ui
