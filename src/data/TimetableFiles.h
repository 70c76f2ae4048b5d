#pragma once
// The timetable in and out of a program folder: CSES export and import and
// the calendar export, as the command-line tool "dayloom-timetable" and the
// lesson editor's buttons both do them. `folder` ends with '/', or is empty
// for the current directory (where the dialogs keep the files).

#include "data/BellTimes.h"
#include "data/SchoolYear.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace dayloom::timetable {

// The bell times of zvonki.dat, the usual ones when it is missing. Throws
// FileLineError for a malformed file.
BellTimes bellTimesIn(const QString& folder);

// The school year of nedelya.dat; without it one anchor at today's Monday
// with the week stored in opt.dat (the first without that file either).
SchoolYear schoolYearIn(const QString& folder, QDate today);

// Writes the lessons of urok.dat at the bell times of zvonki.dat as CSES.
void exportCses(const QString& folder, const QString& file);

// The CSES file read whole and bounded; throws CsesError for a file that is
// not one (too large, not a regular file, not UTF-8, not CSES 1).
QByteArray readCsesFile(const QString& file);

// Days of the file with more than four classes (see Cses::overfullDays).
QStringList overfullDays(const QString& file);

// Replaces the lessons of both weeks in urok.dat (keeping the week
// captions) and the slot times of zvonki.dat (keeping the reminder
// minutes). Nothing is written unless the whole file is valid. Returns notes
// on what was left out.
QStringList importCses(const QString& file, const QString& folder, bool keepFirstFour);

// The calendar of urok.dat at `times` by the school year of the folder, from
// this week on.
void exportIcs(const QString& folder, const QString& file, const BellTimes& times, const QDateTime& now,
               const QTimeZone& zone);

} // namespace dayloom::timetable
