#include "widget/ProgressCyl.h"

#include <QPainter>
#include <cmath>

namespace dayloom {
namespace {
const QColor kFore(127, 212, 255); // 16766079 in the stored form
const QColor kBack(Qt::white);
constexpr int kBorder = 2;
constexpr int kBevel = 1;
} // namespace

ProgressCyl::ProgressCyl(const QString& name, const QRect& design, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(design);
}

bool ProgressCyl::setPosition(int position)
{
    position = std::clamp(position, 0, 100);
    if (position == position_)
        return false;
    position_ = position;
    update();
    return true;
}

// The colour of the row at height t (0 top .. 1 bottom) of a lit cylinder:
// dark at both edges, a bright metal highlight a third of the way down.
QRgb ProgressCyl::shade(QColor base, double t) const
{
    const double body = 0.55 + 0.45 * std::sin(M_PI * t);
    const double highlight = 0.75 * std::exp(-std::pow((t - 0.32) / 0.13, 2));
    auto channel = [&](int c) {
        const double lit = c * body;
        return int(std::lround(lit + (255.0 - lit) * highlight));
    };
    QRgb rgb = qRgb(channel(base.red()), channel(base.green()), channel(base.blue()));
    if ((rgb & 0xFFFFFF) == (avoid_ & 0xFFFFFF))
        rgb = qRgb(qMin(255, qRed(rgb) + 1), qGreen(rgb), qBlue(rgb));
    return rgb;
}

void ProgressCyl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect outer = rect();
    p.fillRect(outer, Qt::black);

    // Lowered inner bevel: shadow above and left, light below and right.
    const QRect bevel = outer.adjusted(kBorder, kBorder, -kBorder, -kBorder);
    p.fillRect(bevel, QColor(128, 128, 128));
    p.fillRect(QRect(bevel.left() + kBevel, bevel.bottom(), bevel.width() - kBevel, kBevel), QColor(255, 255, 255));
    p.fillRect(QRect(bevel.right(), bevel.top() + kBevel, kBevel, bevel.height() - kBevel), QColor(255, 255, 255));

    const QRect inner = bevel.adjusted(kBevel, kBevel, -kBevel, -kBevel);
    const int filled = inner.width() * position_ / 100;
    for (int row = 0; row < inner.height(); ++row) {
        const double t = (row + 0.5) / inner.height();
        const int y = inner.top() + row;
        if (filled > 0)
            p.fillRect(QRect(inner.left(), y, filled, 1), QColor(shade(kFore, t)));
        if (filled < inner.width())
            p.fillRect(QRect(inner.left() + filled, y, inner.width() - filled, 1), QColor(shade(kBack, t)));
    }
    // The fore line marks where the filled part ends.
    if (filled > 0 && filled < inner.width())
        p.fillRect(QRect(inner.left() + filled, inner.top(), 1, inner.height()), Qt::black);
}

} // namespace dayloom
