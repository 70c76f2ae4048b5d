#pragma once
// One mood picture beside a lesson line: 28 x 24, see-through where the
// picture is transparent.

#include <QPixmap>
#include <QWidget>

namespace dayloom {

class MoodImage : public QWidget {
public:
    static constexpr int kNone = -1;

    MoodImage(const QString& name, const QPoint& place, QWidget* parent);

    // mark names the picture (kNone: no picture); returns whether anything visible changed.
    bool setPicture(int mark, const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int mark_ = kNone;
    QPixmap picture_;
};

} // namespace dayloom
