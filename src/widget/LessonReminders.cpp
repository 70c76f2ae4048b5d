#include "widget/LessonReminders.h"

#include <limits>
#include <utility>

namespace dayloom {

LessonReminders::LessonReminders(Send send, Now now, QObject* parent)
    : QObject(parent), send_(std::move(send)), now_(std::move(now))
{
    timer_.setSingleShot(true);
    // A coarse timer may fire a little early, which would find nothing due
    // and arm again for a few milliseconds.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &LessonReminders::check);
}

void LessonReminders::setSchedule(const BellSchedule& schedule)
{
    schedule_ = schedule;
    check();
}

void LessonReminders::check()
{
    const QDateTime now = now_();
    for (const Reminder& r : planner_.takeDue(schedule_, now))
        send_(r);
    arm(now);
}

void LessonReminders::arm(const QDateTime& now)
{
    timer_.stop();
    armedFor_ = planner_.nextDue(schedule_, now);
    if (!armedFor_.isValid())
        return;
    const qint64 wait = qBound(qint64(0), now.msecsTo(armedFor_), qint64(std::numeric_limits<int>::max()));
    timer_.start(int(wait));
}

} // namespace dayloom
