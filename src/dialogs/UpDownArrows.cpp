/*
 * Steps a number held in a one-line edit by one for each arrow press or Up/Down key, within a
 * range. Each step starts from the edit's own text and writes the new number back into it;
 * position_ only keeps the last value for when that text is not a number. The widget lays out its
 * two tool buttons itself on resize, and it watches the edit through an event filter installed in
 * the constructor.
 */
#include "dialogs/UpDownArrows.h"

#include "io/ValueReader.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace dayloom {

UpDownArrows::UpDownArrows(Qt::Orientation orientation, QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent)
    , orientation_(orientation)
    , buddy_(buddy)
    , minimum_(minimum)
    , maximum_(maximum)
    , position_(minimum)
    , up_(new QToolButton(this))
    , down_(new QToolButton(this))
{
    const bool horizontal = orientation == Qt::Horizontal;
    up_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    up_->setObjectName(QStringLiteral("increase"));
    down_->setObjectName(QStringLiteral("decrease"));
    up_->setAccessibleName(tr("Increase"));
    down_->setAccessibleName(tr("Decrease"));
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        // Holding an arrow repeats the step, and the arrows never take focus, so the edit keeps
        // its cursor and its keys.
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    buddy_->installEventFilter(this);
}

void UpDownArrows::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    if (orientation_ == Qt::Horizontal) {
        // An odd size gives the extra pixel to the second half: a width of 21 makes the left arrow
        // 10 wide and the right one 11.
        down_->setGeometry(0, 0, w / 2, h);
        up_->setGeometry(w / 2, 0, w - w / 2, h);
    } else {
        up_->setGeometry(0, 0, w, h / 2);
        down_->setGeometry(0, h / 2, w, h - h / 2);
    }
}

void UpDownArrows::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    // A maximum below the minimum is raised to it, so (5, 3) gives the range 5..5.
    maximum_ = qMax(minimum, maximum);
}

void UpDownArrows::step(int direction)
{
    // The number in the edit is where the step starts; a text that is no
    // number leaves the arrows where they were last.
    if (const auto shown = convertRun(buddy_->text().trimmed().toLatin1()))
        position_ = *shown;
    // Clamping before the step brings a value outside a narrowed range back in. With 1..10 and
    // "12" shown, Up writes 10, not 11.
    position_ = qBound(minimum_, position_, maximum_);
    position_ = qBound(minimum_, position_ + direction, maximum_);
    buddy_->setText(QString::number(position_));
}

bool UpDownArrows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dayloom
