#pragma once
// A picture that answers a click: pressed and released over it.

#include <QLabel>
#include <QMouseEvent>

namespace dayloom {

class ClickImage : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        pressed_ = e->button() == Qt::LeftButton;
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        pressed_ = false;
        if (click)
            emit clicked();
    }

private:
    bool pressed_ = false;
};

} // namespace dayloom
