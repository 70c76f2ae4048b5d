/*
 * Asks the planner for reminders due now, sends each, then arms the timer for the next due moment
 * or stops it.
 */
#include "widget/LessonReminders.h"

#include "platform/Clock.h"

#include <utility>

namespace dayloom {

LessonReminders::LessonReminders(Send send, QObject* parent) : QObject(parent), send_(std::move(send))
{
    connect(&timer_, &WallClockTimer::timeout, this, &LessonReminders::check);
}

void LessonReminders::setSchedule(const BellSchedule& schedule)
{
    schedule_ = schedule;
    check();
}

void LessonReminders::check()
{
    const QDateTime now = Clock::currentDateTime();
    // setSchedule and each timeout both end here.
    for (const Reminder& r : planner_.takeDue(schedule_, now))
        send_(r);
    arm(now);
}

void LessonReminders::arm(const QDateTime& now)
{
    // An invalid moment means nothing is left to send, so the timer stops.
    armedFor_ = planner_.nextDue(schedule_, now);
    if (armedFor_.isValid())
        timer_.start(armedFor_, now);
    else
        timer_.stop();
}

} // namespace dayloom
