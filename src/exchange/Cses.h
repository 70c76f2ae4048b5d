#pragma once
// The timetable in CSES, the exchange format other timetable programs read
// and write (YAML). Version 1:
//   version: 1
//   subjects:  [{name, simplified_name?, teacher?, room?}]
//   schedules: [{name, enable_day 1..7, weeks all|odd|even,
//                classes: [{subject, start_time "HH:MM:SS", end_time}]}]
// The first week is "odd", the second "even". Version 2 has no weeks: a
// configuration.cycle of school ("work") and rest days, and enable_day lists
// the school days of that cycle (1 the first school day, 2 the second, …);
// "room" is "location". A cycle of 7 days is one week, of 14 days the two.
// Qt Core and yaml-cpp only; no file is touched here (TimetableFiles does
// that).
//
// Files are read as liberally as the other programs read them where the
// meaning is plain (weekday names, times without seconds, subjects not
// listed, numbers as names, unknown keys, several schedules for one day),
// and each such assumption is said once in the notes of the import.

#include "data/BellTimes.h"
#include "data/LessonTable.h"
#include "io/Errors.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace dayloom {

// A file that is not a timetable this program can take; the text says why,
// naming the line and the key.
class CsesError : public Error {
public:
    using Error::Error;
};

class Cses {
public:
    // Files larger than this are refused unread: a timetable is a few KB.
    static constexpr qsizetype kMaxBytes = 1024 * 1024;
    // The versions read and written; the export writes the first unless asked.
    static constexpr int kOldestVersion = 1;
    static constexpr int kNewestVersion = 2;

    // Subjects are the distinct lesson names; a schedule per school day and
    // week ("all" where both weeks are the same), a class per named slot at
    // the bell times of its weekday. Throws ListError for a line the table
    // lacks.
    static QByteArray write(const LessonTable& lessons, const BellTimes& times);
    // The same in the given version (1 or 2). Version 2 describes the weeks
    // as a cycle of 7 days (both weeks alike) or 14 days, starting on the
    // first week's Monday.
    static QByteArray write(const LessonTable& lessons, const BellTimes& times, int version);

    // Whether a YAML 1.1 or 1.2 reader could take this text, written without
    // quotes, for something other than a string (a number, a boolean, null,
    // a time, a date, …). The export quotes every such text.
    static bool looksTyped(QStringView text);

    struct Import {
        // [week][day 0 Monday .. 5 Saturday]: up to four slot names.
        std::array<std::array<QStringList, 6>, 2> lessons;
        // Slot times found in the file, slots not found keep the ones given;
        // weekdays that ring otherwise than most keep times of their own.
        BellTimes times;
        // What was left out or assumed, for the student to read (a day 7,
        // classes past the fourth, times that differ from day to day, weekday
        // names, subjects that were not listed, …), each said once.
        QStringList notes;
        // [week][day]: whether the file speaks of the day at all (a day it
        // gives with no classes is given, and empty).
        std::array<std::array<bool, 6>, 2> given{};
    };

    // Days with more than four classes, as "Wednesday (schedule “Long”: 5
    // classes)" in the interface language, for the question whether to keep
    // the first four; empty when none.
    static QStringList overfullDays(QByteArrayView bytes);

    // Reads the whole file. Throws CsesError and takes nothing when any part
    // is wrong; a day with more than four classes is wrong unless
    // keepFirstFour. `times` gives the reminder minutes and the slot times
    // the file does not set.
    static Import read(QByteArrayView bytes, const BellTimes& times, bool keepFirstFour);
};

} // namespace dayloom
