#pragma once
// Following a class timetable: what the lesson editor's "Subscription…" and
// dayloom-timetable's subscribe, unsubscribe, take and keep do, and what the
// check (SubscriptionFetch.h) uses to compare and apply a timetable. Qt Core
// only: the widget's dialogs link this, never the download or the parsers.
//
// A fetched timetable is applied only while the student's own timetable is
// the one the subscription last wrote; otherwise it waits in the
// subscription file until the student takes it or keeps their own.

#include "data/DataFolder.h"
#include "exchange/SubscriptionFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace dayloom::subscription {

// The folder's timetable now: urok.dat's four slots of each day (none when
// the file is missing) and zvonki.dat (the usual times when missing). Throws
// Error for a file that cannot be read.
Timetable readTimetable(const DataFolder& folder);

// Equal for timetables with the same lessons and bell times; the reminder
// minutes do not count.
QString fingerprint(const Timetable& timetable);

// What going from `from` to `to` changes, for the student, one line each:
// "Friday, second week: Chemistry → Physics".
QStringList differences(const Timetable& from, const Timetable& to);

// At most `lines` of them, and how many more there are.
QString summaryOf(const QStringList& changes, int lines = 6);

// Writes the lessons of `timetable` into urok.dat (the week captions stay)
// and its bell times into zvonki.dat (the reminder minutes stay) as one
// change of the history with `cause`; both files or neither.
void applyTimetable(const DataFolder& folder, const Timetable& timetable, const QString& cause);

// The history's cause for the subscription's changes: "Subscription: ADDRESS".
QString changeCause(const QString& address);

// Empty when `address` can be followed; otherwise why not: https:// for any
// server, http:// only for one on the local network (a private or loopback
// address, localhost, a name without dots or ending in .local, .lan,
// .home.arpa, .internal); no user name or password in it.
QString addressProblem(const QString& address);

// Starts following `address` (throws Error with addressProblem()); a new
// address forgets what the checks of the old one found.
void subscribe(const DataFolder& folder, const QString& address);
// Stops following; the timetable stays as it is. Throws Error.
void unsubscribe(const DataFolder& folder);

// The waiting class timetable taken as one change of the history. Returns
// false when none is waiting. Throws Error.
bool takePending(const DataFolder& folder, const QDateTime& now);
// The student keeps their own: the waiting timetable is not asked about
// again (a newer one from the class is). Returns false when none is waiting.
bool keepOwn(const DataFolder& folder);

} // namespace dayloom::subscription
