#pragma once
// "zvonki.dat", the bell times, written to be read and edited by a person:
//   08:30 09:15      four lines, slots 1..4: start and end, 24-hour clock
//   09:25 10:10
//   10:30 11:15
//   11:25 12:10
//   remind 5         minutes before a lesson to remind, 0..60 (0: never)
//   day 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40
//                    optional, a line per weekday with times of its own:
//                    1 Monday .. 6 Saturday, then lessons 1..4 start and
//                    end; the other weekdays ring the usual times above
// Blanks and tabs around and between the values are allowed, a single-digit
// hour too ("8:30"); blank lines may follow and stand between day lines. Each lesson must end after it
// starts and start no earlier than the lesson before it ends. A missing file
// means no times and no reminders. Anything else is an error naming the file
// and the line, and nothing of the file is used.

#include "data/BellTimes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace dayloom {

class Change;

class BellTimesFile {
public:
    static constexpr const char* kName = "zvonki.dat";

    // Empty optional when the file does not exist. Throws FileLineError for a
    // malformed line, FileOpenError when the file cannot be read.
    static std::optional<BellTimes> read(const QString& path);
    // fileName names the file in errors.
    static BellTimes parse(const QStringList& lines, const QString& fileName);

    // Throws FileLineError (for the line the value would take) for times a
    // reader would refuse, so that a save never writes a file that cannot be
    // read back.
    static QByteArray bytes(const BellTimes& times, const QString& fileName = QString::fromLatin1(kName));
    // Saved whole or not at all; InOutError on failure.
    static void write(const QString& path, const BellTimes& times);
    // The same, in the program folder as part of a change of the history.
    static void write(Change& change, const BellTimes& times);
};

} // namespace dayloom
