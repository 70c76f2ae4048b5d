#pragma once
// The parts of the timetable exchange that need no YAML: the bell times and
// the school year of a program folder and the calendar export. The widget
// links these; the CSES part (TimetableFiles.h) is a module it loads only
// when asked. `folder` ends with '/', or is empty for the current directory
// (where the dialogs keep the files).

#include "data/BellTimes.h"
#include "data/SchoolYear.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace dayloom::timetable {

// The bell times of zvonki.dat, the usual ones when it is missing. Throws
// FileLineError for a malformed file.
BellTimes bellTimesIn(const QString& folder);

// The school year of nedelya.dat; without it one anchor at today's Monday
// with the week stored in opt.dat (the first without that file either).
SchoolYear schoolYearIn(const QString& folder, QDate today);

// The calendar of urok.dat at `times` by the school year of the folder, from
// this week on.
void exportIcs(const QString& folder, const QString& file, const BellTimes& times, const QDateTime& now,
               const QTimeZone& zone);

} // namespace dayloom::timetable
