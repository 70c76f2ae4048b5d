#pragma once
// Which reminders to send now, each lesson at most once. A reminder is due
// from its time until its lesson begins, so one missed while the computer
// slept or the widget was not running still comes, with the minutes that are
// really left; once its lesson has begun it is dropped.

#include "widget/BellSchedule.h"
#include "widget/Reminder.h"

#include <QDateTime>
#include <QList>
#include <QSet>

#include <utility>

namespace dayloom {

class ReminderPlanner {
public:
    // The reminders due at now that were not taken before; each is taken once
    // per day and slot, even when the times or the lesson change meanwhile.
    QList<Reminder> takeDue(const BellSchedule& schedule, const QDateTime& now);

    // When the next reminder falls due: now itself when one is due already;
    // invalid when none is left on the schedule's day.
    QDateTime nextDue(const BellSchedule& schedule, const QDateTime& now) const;

private:
    bool taken(const Reminder& r) const { return taken_.contains({r.day, r.slot}); }

    QSet<std::pair<QDate, int>> taken_;
};

} // namespace dayloom
