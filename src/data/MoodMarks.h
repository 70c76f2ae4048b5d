#pragma once
// "smile.dat": one picture number per lesson slot, 24 values, Monday slot 1
// first and Saturday slot 4 last, on one line with single blanks, no line end.

#include <QByteArray>
#include <QString>
#include <array>

namespace dayloom {

using MoodMarks = std::array<qint32, 24>;

// The one set of marks of the process, shared by the widget's refresh and the
// mood mark editor. All zero at start.
MoodMarks& sharedMoodMarks();

// Reads 24 values by the reading rule into marks[0..23], storing each as soon
// as it is read: a failure keeps the values read before it. Throws
// InOutError (2 missing file, 106 bad number).
void readMoodMarks(const QString& path, MoodMarks& marks);

QByteArray moodMarksBytes(const MoodMarks& marks);
void writeMoodMarks(const QString& path, const MoodMarks& marks);

} // namespace dayloom
