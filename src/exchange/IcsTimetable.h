#pragma once
// A published iCalendar timetable (a university's .ics feed) as the two
// weeks of lessons: the events of the weeks from the school year's anchor on,
// recurrence rules, added dates, excluded dates and moved or cancelled
// occurrences expanded (libical), each occurrence placed by its date's week
// of the school year, its weekday and its start time. What recurs makes the
// timetable: a (week, weekday, start time) that comes at least a third as
// often as the most regular lesson of that week (first or second) is a
// lesson, named by its most frequent summary; one-off events (a moved lesson, an exam) are left out
// and said in the notes. The result is a CSES document, so the CSES reader
// places the lessons in slots and takes the bell times the same way an
// import does.

#include "data/SchoolYear.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

namespace dayloom {

class IcsTimetable {
public:
    // How far the weeks taken reach from the anchor's Monday.
    static constexpr int kWeeks = 20;

    // Whether the bytes look like an iCalendar file rather than CSES.
    static bool looksLikeCalendar(QByteArrayView bytes);

    struct Result {
        QByteArray cses;
        QStringList notes;
    };
    // Throws CsesError (the text says why) for a file that is not a
    // calendar or has no lessons in the weeks taken. `today` picks the
    // anchor in force.
    static Result toCses(QByteArrayView bytes, const SchoolYear& year, QDate today);
};

} // namespace dayloom
