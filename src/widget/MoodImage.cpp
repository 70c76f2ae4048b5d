/*
 * A fixed 28 x 24 picture widget that lets mouse events through and repaints only when its mark or
 * pixmap changes.
 */
#include "widget/MoodImage.h"

#include <QPainter>

namespace dayloom {

MoodImage::MoodImage(const QString& name, const QPoint& place, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(QRect(place, QSize(28, 24)));
}

bool MoodImage::setPicture(int mark, const QPixmap& picture)
{
    // Comparing cacheKey treats shared copies of one pixmap as unchanged.
    if (mark == mark_ && picture.cacheKey() == picture_.cacheKey())
        return false;
    mark_ = mark;
    picture_ = picture;
    update();
    return true;
}

void MoodImage::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

} // namespace dayloom
