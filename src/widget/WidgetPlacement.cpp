#include "widget/WidgetPlacement.h"

#include "data/DataFiles.h"
#include "data/OptionsFile.h"
#include "ui/ErrorReporter.h"
#include "widget/RefreshModel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace dayloom {
namespace {

constexpr int kNextDayDrop = 135; // the next-day layout hangs this much lower, bottom edge in place
constexpr int kSavesPerMoveMode = 60;

} // namespace

WidgetPlacement::WidgetPlacement(QWidget& window, const DataFolder& folder, QSize size)
    : QObject(&window), window_(window), data_(folder)
{
    shownPlace_ = placeOnScreen(QRect(place_, size));
    window_.setGeometry(QRect(shownPlace_, size));

    positionTimer_ = new QTimer(this);
    positionTimer_->setObjectName(QStringLiteral("Timer2"));
    positionTimer_->setInterval(1000);
    connect(positionTimer_, &QTimer::timeout, this, &WidgetPlacement::savePosition);

    // A place no screen shows any more (a monitor unplugged, a smaller mode)
    // is left for the nearest screen at once, not at the next refresh.
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        Q_EMIT screensChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &WidgetPlacement::screensChanged);
}

WidgetPlacement::~WidgetPlacement() = default;

void WidgetPlacement::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &WidgetPlacement::screensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &WidgetPlacement::screensChanged);
}

void WidgetPlacement::takeStoredPlace(const RefreshResult& result)
{
    if (result.left) {
        place_.setX(*result.left);
        savedPlace_ = QPoint(INT_MIN, INT_MIN);
    }
    if (result.top) {
        positionTop_ = *result.top;
        place_.setY(positionTop_);
        placedDrop_ = 0;
    }
}

void WidgetPlacement::followLayout(Layout layout)
{
    placedDrop_ = layout == Layout::TwoDay ? 0 : kNextDayDrop;
    place_.setY(positionTop_ + placedDrop_);
}

bool WidgetPlacement::show(QSize size)
{
    QRect wanted(place_, size);
    const bool resized = window_.size() != size;
    wanted.moveTopLeft(placeOnScreen(wanted));
    shownPlace_ = wanted.topLeft();
    if (window_.geometry() != wanted)
        window_.setGeometry(wanted);
    return resized;
}

QPoint WidgetPlacement::placeOnScreen(const QRect& wanted) const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QRect drawn = wanted.adjusted(kDrawnLeft, 0, 0, 0);
    QScreen* nearest = nullptr;
    double nearestDistance = 0;
    QScreen* most = nullptr; // the screen that shows most of it
    qint64 mostShown = 0;
    for (QScreen* screen : screens) {
        const QRect g = screen->geometry();
        if (g.contains(drawn))
            return wanted.topLeft(); // wholly there: the student's place stands
        const QRect common = g.intersected(drawn);
        const qint64 shown = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (shown > mostShown) {
            most = screen;
            mostShown = shown;
        }
        const int dx = std::max({0, g.left() - drawn.right(), drawn.left() - g.right()});
        const int dy = std::max({0, g.top() - drawn.bottom(), drawn.top() - g.bottom()});
        const double distance = std::hypot(double(dx), double(dy));
        if (!nearest || distance < nearestDistance) {
            nearest = screen;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return wanted.topLeft(); // no screen at all: nothing to show it on
    // Partly shown (a negative Y typed in Settings, a drag past an edge): a
    // weekday or a lesson cut off reads as a wrong timetable, so it is
    // wholly on the screen that shows most of it, the nearest when none does.
    if (most)
        nearest = most;
    // Wholly on the nearest screen, moved no further than it takes; the file
    // keeps the student's place until the next save.
    const QRect area = nearest->availableGeometry().isEmpty() ? nearest->geometry() : nearest->availableGeometry();
    const int x = std::max(area.left(), std::min(wanted.left(), area.right() + 1 - wanted.width()));
    const int y = std::max(area.top(), std::min(wanted.top(), area.bottom() + 1 - wanted.height()));
    return {x, y};
}

// ---- move mode -------------------------------------------------------------

void WidgetPlacement::toggleMoveMode()
{
    moveMode_ = !moveMode_;
    dragged_ = false;
    if (moveMode_) {
        saveCount_ = 0;      // every move mode lasts at most 60 saves
        moveChange_.reset(); // each move is a change of its own in the history
        positionTimer_->start();
    } else {
        positionTimer_->stop();
    }
    Q_EMIT moveModeChanged(moveMode_);
}

void WidgetPlacement::stopSaving()
{
    positionTimer_->stop();
}

void WidgetPlacement::savePosition()
{
    guarded([this] {
        // Only a place the student dragged the widget to is saved: a move the
        // window manager made alone is not, and the window
        // standing where the refresh put it says nothing new, whatever that
        // refresh got to (a failed one may have stopped before the layout).
        const QPoint at = window_.pos();
        if (dragged_ && at != shownPlace_ && at != savedPlace_)
            saveDraggedPlace(at);
        ++saveCount_;
        if (saveCount_ == kSavesPerMoveMode)
            toggleMoveMode();
    });
}

void WidgetPlacement::saveDraggedPlace(const QPoint& at)
{
    // The file holds the two-day layout's top, so the drop that the window
    // carries now comes off.
    const QByteArray bytes = positionBytes(QString::number(at.x()), QString::number(at.y() - placedDrop_));
    if (moveChange_) {
        moveChange_->saveAgain(files::kPosition, bytes);
    } else {
        auto change =
            std::make_unique<Change>(data_, QCoreApplication::translate("dayloom::WidgetWindow", "Move: place saved"));
        change->save(files::kPosition, bytes);
        change->commit();
        moveChange_ = std::move(change);
    }
    savedPlace_ = at;
}

// ---- dragging --------------------------------------------------------------

void WidgetPlacement::pressed(const QMouseEvent& e)
{
    pressPos_ = e.globalPosition().toPoint();
    dragArmed_ = e.button() == Qt::LeftButton;
}

void WidgetPlacement::released()
{
    dragArmed_ = false;
}

bool WidgetPlacement::moved(const QMouseEvent& e)
{
    // Started from a move, not from the press: a plain click must not leave
    // the window manager in a move. One move per press: the window manager
    // takes the release of a move, so the button still reads as held
    // afterwards, and a later motion must not start another move.
    if (!dragArmed_ || !(e.buttons() & Qt::LeftButton))
        return false;
    if ((e.globalPosition().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return false;
    dragArmed_ = false;
    dragged_ = true; // the student's gesture, whether or not the window manager takes the move
    return true;
}

} // namespace dayloom
