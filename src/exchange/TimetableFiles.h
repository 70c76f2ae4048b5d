#pragma once
// The timetable in and out of a program folder: CSES export and import and
// the calendar export, as the command-line tool "dayloom-timetable" and the
// lesson editor's buttons both do them. `folder` ends with '/', or is empty
// for the current directory (where the dialogs keep the files). The CSES
// part needs yaml-cpp: the widget reaches it through the module of
// CsesModule.h, never by linking it.

#include "exchange/Cses.h"
#include "exchange/TimetableFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dayloom::timetable {

// Writes the lessons of urok.dat at the bell times of zvonki.dat as CSES
// version 1, which every program reads.
void exportCses(const QString& folder, const QString& file);
// The same in the given CSES version (1 or 2).
void exportCses(const QString& folder, const QString& file, int version);

// The CSES file read whole and bounded; throws CsesError for a file that is
// not one (too large, not a regular file, not UTF-8).
QByteArray readCsesFile(const QString& file);

// Days of the file with more than four classes (see Cses::overfullDays).
QStringList overfullDays(const QString& file);

// Replaces the lessons of both weeks in urok.dat (keeping the week
// captions) and the slot times of zvonki.dat (keeping the reminder
// minutes). Nothing is written unless the whole file is valid. Returns notes
// on what was left out.
// The days the file gives replace those of urok.dat (every day when
// clearOtherDays), the other days and the week captions stay.
QStringList importCses(const QString& file, const QString& folder, bool keepFirstFour, bool clearOtherDays = false);
// The file's timetable as an import would take it, with the reminder
// minutes and unused slots of the folder's bell times; nothing is written.
Cses::Import readCsesImport(const QString& file, const QString& folder, bool keepFirstFour);

} // namespace dayloom::timetable
