#include "widget/ReminderPlanner.h"

namespace dayloom {

namespace {

QDateTime lessonStart(const Reminder& r, const QDateTime& clock)
{
    QDateTime start = clock;
    start.setDate(r.day);
    start.setTime(r.start);
    return start;
}

} // namespace

QList<Reminder> ReminderPlanner::takeDue(const BellSchedule& schedule, const QDateTime& now)
{
    // What was taken on earlier days can never be due again.
    taken_.removeIf([&](const std::pair<QDate, int>& key) { return key.first < now.date(); });

    QList<Reminder> due;
    for (Reminder r : schedule.reminders(now)) {
        const QDateTime start = lessonStart(r, now);
        if (taken(r) || now < r.due || now >= start)
            continue;
        r.minutes = int((now.msecsTo(start) + 59999) / 60000);
        taken_.insert({r.day, r.slot});
        due.append(r);
    }
    return due;
}

QDateTime ReminderPlanner::nextDue(const BellSchedule& schedule, const QDateTime& now) const
{
    QDateTime next;
    for (const Reminder& r : schedule.reminders(now)) {
        if (taken(r) || now >= lessonStart(r, now))
            continue;
        const QDateTime when = r.due > now ? r.due : now;
        if (!next.isValid() || when < next)
            next = when;
    }
    return next;
}

} // namespace dayloom
