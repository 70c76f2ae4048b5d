#include "MoodMarks.h"

#include "AtomicFile.h"
#include "ValueReader.h"

namespace dayloom {

MoodMarks& sharedMoodMarks()
{
    static MoodMarks marks{};
    return marks;
}

void readMoodMarks(const QString& path, MoodMarks& marks)
{
    ValueReader reader = ValueReader::open(path);
    for (qint32& mark : marks)
        mark = reader.next();
}

QByteArray moodMarksBytes(const MoodMarks& marks)
{
    QByteArray bytes;
    for (size_t k = 0; k < marks.size(); ++k) {
        if (k > 0)
            bytes += ' ';
        bytes += QByteArray::number(marks[k]);
    }
    return bytes;
}

void writeMoodMarks(const QString& path, const MoodMarks& marks)
{
    saveFileAtomically(path, moodMarksBytes(marks));
}

} // namespace dayloom
