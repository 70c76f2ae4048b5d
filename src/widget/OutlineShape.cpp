/*
 * A hard-edged rounded frame with a 2-pixel pen, drawn inside its design rectangle and repainted
 * only when the pen colour changes.
 */
#include "widget/OutlineShape.h"

#include <QPainter>

namespace dayloom {

OutlineShape::OutlineShape(const QString& name, const QRect& design, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(design);
}

bool OutlineShape::setPenColor(const QColor& color)
{
    if (color == pen_)
        return false;
    pen_ = color;
    update();
    return true;
}

void OutlineShape::paintEvent(QPaintEvent*)
{
    // Hard edges: an anti-aliased curve would leave pixels blended with the key colour.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(pen_);
    pen.setWidth(2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A quarter of the shorter side: for example, a 24-pixel-high outline gets radius 6.
    const int radius = std::min(width(), height()) / 4;
    // Inset by 1, so the 2-pixel pen stays inside the widget.
    p.drawRoundedRect(QRect(1, 1, width() - 2, height() - 2), radius, radius);
}

} // namespace dayloom
