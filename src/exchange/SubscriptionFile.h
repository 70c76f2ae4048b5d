#pragma once
// "podpiska.dat": the class timetable the student follows, and what the last
// checks found. One JSON object, written by the program:
//   address        the https:// (or local http://) address of a CSES or
//                  iCalendar file
//   etag, modified the validators of the last answer, sent back as
//                  If-None-Match and If-Modified-Since
//   changed        when the class's timetable last changed here (UTC)
//   applied        fingerprint of the timetable as the subscription last
//                  wrote it (or found it the same): a folder whose
//                  timetable differs from it has edits of the student's own
//   declined       fingerprint of a class timetable the student chose not
//                  to take; it is not asked about again
//   told           the reason of the last failure the student was told of;
//                  the same failure again is not told again
//   pending        a class timetable that waits for the student's choice:
//                  its lessons, bell times, fingerprint and what it changes
// One of the student's files (data/DataFiles.h): an update never installs
// over it. The history does not keep it: it is mostly the checks' own
// bookkeeping, and the timetables it brings are changes of their own there.

#include "data/BellTimes.h"
#include "data/DataFiles.h"
#include "data/DataFolder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace dayloom {

// The lessons of both weeks, [week][day 0 Monday .. 5 Saturday], up to four
// slot names each, and the bell times.
struct Timetable {
    std::array<std::array<QStringList, 6>, 2> lessons;
    BellTimes times;
};

struct PendingTimetable {
    Timetable timetable;
    QString fingerprint;
    QDateTime fetched;
    // What taking it would change, one line each.
    QStringList changes;
};

struct SubscriptionState {
    QString address;
    QString etag;
    QString modified;
    QDateTime changed;
    QString applied;
    QString declined;
    QString told;
    std::optional<PendingTimetable> pending;
};

class SubscriptionFile {
public:
    static constexpr const char* kName = files::kSubscription;
    // No timetable and its bookkeeping come near this.
    static constexpr qsizetype kMaxBytes = 256 * 1024;

    // Empty when the folder follows no timetable (no file). Throws Error
    // naming the file when it cannot be read or is not one the program wrote.
    static std::optional<SubscriptionState> read(const DataFolder& folder);
    // Saved whole or not at all; throws Error.
    static void write(const DataFolder& folder, const SubscriptionState& state);
    // Throws Error when the file is there and cannot be removed.
    static void remove(const DataFolder& folder);
};

} // namespace dayloom
