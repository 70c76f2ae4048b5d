/*
 * Reads and writes the 24 mood marks. Reading takes one number per slot from ValueReader in slot
 * order and passes each to a callback. Writing joins the values into one decimal line and saves it
 * either atomically to a path or through a Change.
 */
#include "data/MoodMarks.h"

#include "data/Change.h"
#include "data/DataFiles.h"
#include "io/AtomicFile.h"
#include "io/ValueReader.h"

namespace dayloom {

void readMoodMarks(const QString& path, const std::function<void(size_t slot, qint32 mark)>& take)
{
    ValueReader reader = ValueReader::open(path);
    for (size_t slot = 0; slot < std::tuple_size_v<MoodMarks>; ++slot)
        take(slot, reader.next());
}

void readMoodMarks(const QString& path, MoodMarks& marks)
{
    // Every slot goes through the callback form, so a throw leaves the slots before it filled and
    // the later ones as they were.
    readMoodMarks(path, [&marks](size_t slot, qint32 mark) { marks[slot] = mark; });
}

QByteArray moodMarksBytes(const MoodMarks& marks)
{
    QByteArray bytes;
    for (size_t k = 0; k < marks.size(); ++k) {
        // Each value after the first gets a blank before it, so {3, -1, ...} starts "3 -1" and has
        // no trailing blank.
        if (k > 0)
            bytes += ' ';
        bytes += QByteArray::number(marks[k]);
    }
    return bytes;
}

void writeMoodMarks(Change& change, const MoodMarks& marks)
{
    change.save(files::kMoodMarks, moodMarksBytes(marks));
}

void writeMoodMarks(const QString& path, const MoodMarks& marks)
{
    saveFileAtomically(path, moodMarksBytes(marks));
}

} // namespace dayloom
