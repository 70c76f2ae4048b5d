/*
 * Picks the bell schedule's reminders to send now and the moment of the next one; takeDue fills
 * the set of taken day-and-slot pairs that both methods skip, so a sent reminder is never planned
 * again.
 */
#include "widget/ReminderPlanner.h"

namespace dayloom {

QList<Reminder> ReminderPlanner::takeDue(const BellSchedule& schedule, const QDateTime& now)
{
    // What was taken on earlier days can never be due again.
    taken_.removeIf([&](const std::pair<QDate, int>& key) { return key.first < now.date(); });

    QList<Reminder> due;
    for (Reminder r : schedule.reminders(now)) {
        const QDateTime start = momentOn(now, r.day, r.start);
        // A reminder waits until its due time and is dropped once its lesson has begun.
        if (taken(r) || now < r.due || now >= start)
            continue;
        r.minutes = minutesRoundedUp(now.msecsTo(start));
        taken_.insert({r.day, r.slot});
        due.append(r);
    }
    return due;
}

QDateTime ReminderPlanner::nextDue(const BellSchedule& schedule, const QDateTime& now) const
{
    QDateTime next;
    for (const Reminder& r : schedule.reminders(now)) {
        if (taken(r) || now >= momentOn(now, r.day, r.start))
            continue;
        // A reminder already past due but not yet taken yields now, so the caller wakes at once.
        const QDateTime when = r.due > now ? r.due : now;
        if (!next.isValid() || when < next)
            next = when;
    }
    return next;
}

} // namespace dayloom
