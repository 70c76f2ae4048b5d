#pragma once
// One check of the class timetable a folder follows: a conditional request
// (If-None-Match / If-Modified-Since) with the updater's bounded, timed,
// redirect-refusing download, the answer read as CSES or iCalendar, and the
// timetable applied as one change of the history, left waiting for the
// student's choice when they have edited their own since, or nothing at all
// when it is the same. A 304 writes nothing. A source that cannot be reached,
// is too slow or too large, redirects, or sends what is no timetable changes
// nothing; its reason is remembered so that the same failure is told once.
//
// Runs in dayloom-timetable ("fetch"), which the widget starts for each
// check: the widget itself maps neither libcurl nor the parsers.

#include "data/DataFolder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace dayloom::subscription {

struct FetchOutcome {
    enum class Kind {
        Unchanged, // 304, or the same timetable
        Applied,   // the class's new timetable is in place
        Waiting,   // it waits: the student has edited their own
        Failed,    // nothing changed; `reason` says why
    };
    Kind kind = Kind::Unchanged;
    // For the student: a title and the lines under it ("Friday, second
    // week: Chemistry → Physics"); empty for Unchanged.
    QString title;
    QString body;
    QString reason;
    // Whether this is news: false for a failure already told.
    bool news = false;
    // The notes of the reader (what it assumed or left out).
    QStringList notes;
};

struct FetchLimits {
    // The largest answer taken: an iCalendar feed of a whole year is a few
    // hundred KB.
    qint64 maxBytes = 4 * 1024 * 1024;
    long totalSeconds = 60;
    long lowSpeedSeconds = 15;
};

// Checks the folder's subscription now. Throws Error when the folder follows
// none or its files cannot be read.
FetchOutcome fetch(const DataFolder& folder, const QDateTime& now, const FetchLimits& limits = {});

} // namespace dayloom::subscription
