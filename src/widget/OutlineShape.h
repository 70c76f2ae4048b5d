#pragma once
// The rounded outline drawn around the weekday name: outline only, no fill.

#include <QColor>
#include <QWidget>

namespace dayloom {

class OutlineShape : public QWidget {
public:
    OutlineShape(const QString& name, const QRect& design, QWidget* parent);
    // Returns whether anything visible changed.
    bool setPenColor(const QColor& color);
    const QColor& penColor() const { return pen_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor pen_{Qt::black};
};

} // namespace dayloom
