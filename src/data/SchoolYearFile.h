#pragma once
// "nedelya.dat": the school year, one item a line.
//   2026-09-07 0                 a Monday and its week (0 first, 1 second);
//   2027-01-11 1                 more anchors in ascending order, each holding
//                                from its Monday on (the first before it too)
//   kanikuly 2026-12-28 2027-01-10   holidays, both dates included
//   perenos 2027-03-06 5         that date runs weekday 5 (1 Monday .. 6
//                                Saturday) of the week that holds it
// The file of one anchor line, as it always was, means what it always meant.
// At least one anchor; blank lines anywhere; anything else is an error naming
// the file and the line. While the file exists it decides the week; without
// it the week stored in the options holds and there are no holidays.

#include "data/SchoolYear.h"
#include "data/WeekAnchor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace dayloom {

class Change;

class SchoolYearFile {
public:
    static constexpr const char* kName = "nedelya.dat";

    // Empty optional when the file does not exist. Throws FileLineError for a
    // malformed line, FileOpenError when the file cannot be read.
    static std::optional<SchoolYear> read(const QString& path);
    static SchoolYear parse(const QStringList& lines, const QString& fileName);

    // Throws FileLineError (naming the line the item would take) for a year a
    // reader would refuse, so a save never writes what cannot be read back.
    static QByteArray bytes(const SchoolYear& year, const QString& fileName = QString::fromLatin1(kName));
    // Saved whole or not at all; InOutError on failure.
    static void write(const QString& path, const SchoolYear& year);
    // Sets one anchor, keeping the other anchors, the holidays and the make-up
    // days of the file there (a missing file starts empty). A file that cannot
    // be read is not overwritten: its error is thrown.
    static void write(const QString& path, const WeekAnchor& anchor);
    // Deletes the file; a file that is not there is fine. InOutError when it
    // stays.
    static void remove(const QString& path);

    // The same, in the program folder as part of a change of the history.
    static void write(Change& change, const SchoolYear& year);
    static void write(Change& change, const WeekAnchor& anchor);
    static void remove(Change& change);
};

} // namespace dayloom
