/*
 * Turns one day's lesson names and bell times into the lessons the widget marks and reminds,
 * placing their wall times on the caller's clock through momentOn, which also handles times a
 * clock change skips. statusAt takes the first lesson in slot order that has not ended and reports
 * the minutes to its start or end, rounded up, with the moment that count next changes; otherwise
 * nothing is under way until midnight. reminders places each lesson's start on the same clock and
 * moves it back by the reminder minutes.
 */
#include "widget/BellSchedule.h"

#include <QCoreApplication>
#include <QTimeZone>

namespace dayloom {

namespace {

constexpr qint64 kMinute = 60 * 1000;

// When the rounded-up count of minutes to `target` next changes.
QDateTime nextMinuteStep(const QDateTime& now, const QDateTime& target)
{
    const qint64 left = now.msecsTo(target);
    // The rounded-up count drops when the remainder runs out: 150000 ms left shows 3 min and
    // changes after 30000 ms; an exact 120000 ms changes after a whole minute.
    const qint64 step = left % kMinute == 0 ? kMinute : left % kMinute;
    return now.addMSecs(step);
}

QDateTime nextMidnight(const QDateTime& now)
{
    return momentOn(now, now.date().addDays(1), QTime(0, 0));
}

} // namespace

QDateTime momentOn(const QDateTime& clock, QDate day, QTime time)
{
    QDateTime moment = clock;
    moment.setDate(day);
    moment.setTime(time);
    // Clocks in UTC or at a fixed offset have no gaps, so their result is returned whatever it is.
    if (moment.isValid() || clock.timeSpec() == Qt::UTC || clock.timeSpec() == Qt::OffsetFromUTC)
        return moment;
    // In a gap: the wall time read with the offset that held before it lies
    // just past the change; the change itself is the first moment after the gap.
    const QTimeZone zone = clock.timeZone();
    const QDateTime asUtc(day, time, Qt::UTC);
    // Reading the wall time with the offset of a day earlier lands past the change: with a zone
    // going from +1 h to +2 h, 02:30 becomes 01:30 UTC, which is 03:30 on the new offset.
    const QDateTime beyond = asUtc.addSecs(-zone.offsetFromUtc(asUtc.addDays(-1)));
    // One millisecond later so that a change falling exactly on beyond is found; in the example
    // the change at 01:00 UTC, 03:00 local, is chosen.
    const QTimeZone::OffsetData change = zone.previousTransition(beyond.addMSecs(1));
    const QDateTime first = change.atUtc.isValid() && change.atUtc <= beyond ? change.atUtc : beyond;
    // Returned on the same kind of clock as given, a named zone or local time.
    return clock.timeSpec() == Qt::TimeZone ? first.toTimeZone(zone) : first.toLocalTime();
}

int minutesRoundedUp(qint64 msecs)
{
    // 1 ms and 60000 ms give 1, 60001 ms gives 2, and 0 gives 0.
    return int((msecs + kMinute - 1) / kMinute);
}

BellSchedule::BellSchedule(const BellTimes& times, QDate day, const QStringList& lessons)
    : BellSchedule(asGiven(times, day, day.dayOfWeek() == Qt::Sunday ? QStringList() : lessons))
{
}

BellSchedule BellSchedule::asGiven(const BellTimes& times, QDate day, const QStringList& lessons)
{
    // dayOfWeek counts Monday as 1, so Monday becomes 0 and Saturday 5.
    return asGiven(times, day, lessons, day.dayOfWeek() - 1);
}

BellSchedule BellSchedule::asGiven(const BellTimes& times, QDate day, const QStringList& lessons, int runs)
{
    BellSchedule s;
    s.day_ = day;
    s.remindMinutes_ = times.remindMinutes;
    for (int slot = 1; slot <= BellTimes::kSlots; ++slot) {
        // Each lesson keeps its slot number: names {"Math", "", "Art"} give lessons in slots 1 and
        // 3, and slot 2 is a free period.
        const QString name = slot <= lessons.size() ? lessons[slot - 1].trimmed() : QString();
        if (!name.isEmpty())
            s.lessons_.append({slot, name, times.slot(runs, slot).start, times.slot(runs, slot).end});
    }
    return s;
}

QStringList BellSchedule::lessonsOf(const LessonTable& table, int week, QDate day)
{
    const int schoolDay = day.dayOfWeek() - 1; // Monday 0 .. Saturday 5
    // Sunday's value is 6, so it gets no lines.
    if (schoolDay > 5)
        return {};
    QStringList lines;
    // Every week other than 0 reads the second block.
    const int first = dayBlockStart(week == 0 ? 0 : 1, schoolDay);
    for (int i = 0; i < BellTimes::kSlots; ++i)
        lines.append(table.line(first + i));
    return lines;
}

QStringList BellSchedule::lessonsOf(const LessonTable& table, const SchoolDay& day)
{
    if (!day.runs)
        return {};
    QStringList lines;
    const int first = dayBlockStart(day.week == 0 ? 0 : 1, *day.runs);
    for (int i = 0; i < BellTimes::kSlots; ++i)
        lines.append(table.line(first + i));
    return lines;
}

BellStatus BellSchedule::statusAt(const QDateTime& now) const
{
    BellStatus status;
    if (now.date() == day_) {
        for (const Lesson& lesson : lessons_) {
            const QDateTime start = momentOn(now, day_, lesson.start);
            const QDateTime end = momentOn(now, day_, lesson.end);
            // Ended lessons are passed over; between two lessons the next one is found with before
            // true.
            if (now >= end)
                continue;
            const bool before = now < start;
            const QDateTime& bell = before ? start : end;
            status.phase = before ? BellStatus::Phase::BeforeLesson : BellStatus::Phase::InLesson;
            status.slot = lesson.slot;
            status.minutes = minutesRoundedUp(now.msecsTo(bell));
            status.text = (before ? QCoreApplication::translate("dayloom::BellSchedule", "Lesson in %1 min")
                                  : QCoreApplication::translate("dayloom::BellSchedule", "%1 min to the bell"))
                              .arg(status.minutes);
            status.nextChange = nextMinuteStep(now, bell);
            return status;
        }
    }
    // Reached on another date, after the last lesson, or on a day without lessons; the phase stays
    // Idle.
    status.nextChange = nextMidnight(now);
    return status;
}

QList<Reminder> BellSchedule::reminders(const QDateTime& clock) const
{
    QList<Reminder> list;
    // Zero or negative minutes turn reminders off.
    if (remindMinutes_ <= 0)
        return list;
    for (const Lesson& lesson : lessons_) {
        Reminder r;
        r.day = day_;
        r.slot = lesson.slot;
        r.lesson = lesson.name;
        r.start = lesson.start;
        r.end = lesson.end;
        // A lesson at 08:00 with 10 reminder minutes is due at 07:50 on the given clock.
        r.due = momentOn(clock, day_, lesson.start).addSecs(-60 * qint64(remindMinutes_));
        r.minutes = remindMinutes_;
        list.append(r);
    }
    return list;
}

} // namespace dayloom
