#pragma once
// The week progress bar: a horizontal bar drawn as a lit metal cylinder,
// position 0..100 filling that share of it.

#include <QColor>
#include <QWidget>

namespace dayloom {

class ProgressCyl : public QWidget {
public:
    ProgressCyl(const QString& name, const QRect& design, QWidget* parent);

    // Clamped to 0..100; returns whether anything visible changed.
    bool setPosition(int position);
    int position() const { return position_; }

    // The key colour the bar must never draw, so that none of its pixels turn see-through.
    void setAvoidedColor(const QColor& key) { avoid_ = key.rgb(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRgb shade(QColor base, double t) const;

    int position_ = 0;
    QRgb avoid_ = qRgb(192, 192, 192);
};

} // namespace dayloom
