#pragma once
// "smile.dat": one picture number per lesson slot, 24 values, Monday slot 1
// first and Saturday slot 4 last, on one line with single blanks, no line end.

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

namespace dayloom {

class Change;

using MoodMarks = std::array<qint32, 24>;

// Reads the 24 values by the reading rule and hands each to `take` (slot
// 0..23, value) as soon as it is read: a failure keeps what was taken before
// it. Throws InOutError (2 missing file, 106 bad number).
void readMoodMarks(const QString& path, const std::function<void(size_t slot, qint32 mark)>& take);
// The same into marks[0..23].
void readMoodMarks(const QString& path, MoodMarks& marks);

QByteArray moodMarksBytes(const MoodMarks& marks);
void writeMoodMarks(const QString& path, const MoodMarks& marks);
// The same, in the program folder as part of a change of the history.
void writeMoodMarks(Change& change, const MoodMarks& marks);

} // namespace dayloom
