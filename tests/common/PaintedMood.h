#pragma once
// Which mood picture a mood image shows, as a user and a screen reader meet
// it: a slot without a picture has no accessible name; one with a picture is
// named and paints exactly that picture (the last one, the empty picture,
// paints nothing).

#include "art/Pictures.h"
#include "widget/MoodImage.h"

#include <QImage>
#include <QPainter>

namespace dayloom::testing {

// The picture's number, MoodImage::kNone for none, or -2 when what it paints
// is no mood picture at all (or it paints one while it says it has none).
inline int paintedMood(MoodImage* image)
{
    const auto painted = [image](const QPixmap* picture) {
        QImage drawn(image->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        if (picture) {
            QPainter(&drawn).drawPixmap(0, 0, *picture);
        } else {
            // The control alone: neither a background nor what lies under it.
            image->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        }
        return drawn;
    };
    const QImage shown = painted(nullptr);
    if (image->accessibleName().isEmpty()) {
        const QPixmap none;
        return shown == painted(&none) ? MoodImage::kNone : -2;
    }
    for (int n = 0; n < art::kMoodPictureCount; ++n) {
        const QPixmap picture = art::moodPicture(n);
        if (shown == painted(&picture))
            return n;
    }
    return -2;
}

} // namespace dayloom::testing
