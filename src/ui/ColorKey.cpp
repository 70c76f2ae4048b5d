#include "ui/ColorKey.h"

#include "platform/Platform.h"

#include <QBitmap>
#include <QImage>
#include <QWidget>

namespace dayloom {

void applyColorKeyShape(QWidget* window, const QColor& key)
{
    QImage image = window->grab().toImage();
    // The shape is in the window's own coordinates; on a scaled screen grab()
    // renders more pixels than that, so sample it back down first.
    if (image.size() != window->size())
        image = image.scaled(window->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage mask = image.createMaskFromColor(key.rgb(), Qt::MaskInColor);
    window->setMask(QBitmap::fromImage(mask));
    flushWindowSystem();
}

void setOpacity255(QWidget* window, int value)
{
    window->setWindowOpacity(qBound(0, value, 255) / 255.0);
    flushWindowSystem();
}

void fadeOut(QWidget* window, const std::function<void()>& atLevelTwo)
{
    for (int level = 254; level >= 0; --level) {
        setOpacity255(window, level);
        if (level == 2)
            atLevelTwo();
    }
}

} // namespace dayloom
