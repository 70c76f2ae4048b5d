/*
 * Emits clicked only when a left-button press is followed by a left-button release inside the
 * label's own rectangle.
 */
#include "updater/ClickImage.h"

#include <QMouseEvent>

namespace dayloom {

void ClickImage::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void ClickImage::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared on every release, so each click needs a fresh left press; a release dragged outside
    // emits nothing.
    pressed_ = false;
    if (click)
        emit clicked();
}

} // namespace dayloom
