#pragma once
// Sends the reminders of a day's schedule as they fall due, with one
// single-shot timer armed to the wall-clock moment of the next one and
// nothing running in between. A reminder that fell due while the machine
// slept comes when it wakes, with the minutes really left.

#include "platform/WallClockTimer.h"
#include "widget/BellSchedule.h"
#include "widget/ReminderPlanner.h"

#include <QDateTime>
#include <QObject>

#include <functional>

namespace dayloom {

class LessonReminders : public QObject {
    Q_OBJECT

public:
    using Send = std::function<void(const Reminder&)>;

    // The time is the widget's clock (platform/Clock.h).
    explicit LessonReminders(Send send, QObject* parent = nullptr);

    // The schedule to follow (the widget passes today's after each refresh);
    // sends what is due already and arms the timer for the next reminder.
    void setSchedule(const BellSchedule& schedule);

    // What the timer runs (also when the wall clock was set): sends what is
    // due, arms the timer for the next.
    void check();

    // The moment the timer is armed for; invalid when it is not armed.
    QDateTime armedFor() const { return armedFor_; }

private:
    void arm(const QDateTime& now);

    Send send_;
    BellSchedule schedule_;
    ReminderPlanner planner_;
    WallClockTimer timer_;
    QDateTime armedFor_;
};

} // namespace dayloom
