#pragma once
// The bell times applied to one day's lessons: which lesson is under way or
// next, how long to the bell, when that next changes, and which lessons get a
// reminder. Only slots with a lesson name count: an empty line is a free
// period, neither marked nor reminded. Sunday has no lessons whatever lines
// are given (Saturday has its own lessons, like any school day). Pure: the
// caller passes the moment; a moment on another day than the schedule's finds
// nothing under way.

#include "data/BellTimes.h"
#include "data/LessonTable.h"
#include "data/SchoolYear.h"
#include "widget/BellStatus.h"
#include "widget/Reminder.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>

namespace dayloom {

// The moment `time` on `day`, on the same clock (time zone) as `clock`. A
// wall time the clock skips (the change to summer time, which in some zones
// skips midnight) gives the first moment after the gap, so an event armed to
// it still comes.
QDateTime momentOn(const QDateTime& clock, QDate day, QTime time);
// Whole minutes, a started minute counting as one.
int minutesRoundedUp(qint64 msecs);

class BellSchedule {
public:
    BellSchedule() = default;
    // lessons: the names of slots 1..4; a missing entry is an empty slot.
    // The bell times are those of the day's weekday.
    BellSchedule(const BellTimes& times, QDate day, const QStringList& lessons);
    // The lessons as given, whatever the weekday: for a day the school year
    // decided (a make-up Sunday has lessons), at the times of the weekday
    // whose lessons it runs (0 Monday .. 5 Saturday).
    static BellSchedule asGiven(const BellTimes& times, QDate day, const QStringList& lessons, int runs);
    // The same at the times of the date's own weekday.
    static BellSchedule asGiven(const BellTimes& times, QDate day, const QStringList& lessons);

    // The four lesson lines of day in week (0/1) as the widget's block of
    // today shows them; none on a Sunday. Throws ListError for a line the
    // table lacks.
    static QStringList lessonsOf(const LessonTable& table, int week, QDate day);
    // The lessons of the school day the date runs (none on a holiday or a
    // Sunday off), of the week that holds the date.
    static QStringList lessonsOf(const LessonTable& table, const SchoolDay& day);

    QDate day() const { return day_; }

    // When the day's last lesson ends; invalid on a day without lessons.
    QTime lastLessonEnd() const { return lessons_.isEmpty() ? QTime() : lessons_.last().end; }

    // After the last lesson nothing is shown until the day ends; the next
    // change is then the coming midnight, when the caller takes the next
    // day's lessons.
    BellStatus statusAt(const QDateTime& now) const;

    // Today's reminders in lesson order, each due the reminder minutes before
    // its lesson; none when reminders are off. The moment only gives the
    // clock (its time zone) on which the lessons are placed.
    QList<Reminder> reminders(const QDateTime& clock) const;

private:
    struct Lesson {
        int slot;
        QString name;
        QTime start;
        QTime end;
    };

    QDate day_;
    QList<Lesson> lessons_;
    int remindMinutes_ = 0;
};

} // namespace dayloom
