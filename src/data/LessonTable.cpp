#include "data/LessonTable.h"

#include "data/Change.h"
#include "data/DataFiles.h"
#include "io/AtomicFile.h"
#include "io/Errors.h"
#include "io/LineEnds.h"
#include "io/PosixIo.h"
#include "io/RegularFile.h"
#include "io/TextCodec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QFile>
#include <QFileInfo>

namespace dayloom {

namespace {

// Counts line ends over data that may arrive in pieces; a CR LF pair split
// between two pieces still counts once.
class LineEndCounter {
public:
    // Returns the length of the prefix of chunk that completes line 63, or -1
    // when chunk does not complete it.
    qsizetype feed(QByteArrayView chunk)
    {
        const char* d = chunk.data();
        const qsizetype n = chunk.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char c = d[i];
            if (c == '\n') {
                if (afterCr_) {
                    afterCr_ = false;
                    continue;
                }
                if (++complete_ == kLessonTableLines)
                    return i + 1;
            } else if (c == '\r') {
                afterCr_ = true;
                if (++complete_ == kLessonTableLines)
                    return i + 1;
            } else {
                afterCr_ = false;
            }
        }
        return -1;
    }

private:
    int complete_ = 0;
    bool afterCr_ = false;
};

// The other characters that end a line elsewhere (U+2028, U+2029, U+0085)
// would show as a break inside a memo or a label and move a lesson to the next
// line there; inside a line they are a blank, as a one-line field shows them.
QStringList splitLines(const QString& text)
{
    QStringList lines = splitAtLineEnds(text, kLessonTableLines);
    for (QString& line : lines)
        line = breaksAsBlanks(std::move(line));
    return lines;
}

} // namespace

LessonTable LessonTable::fromBytes(QByteArrayView bytes)
{
    LineEndCounter counter;
    const qsizetype kept = counter.feed(bytes);
    LessonTable table;
    table.lines_ = splitLines(decodeText(kept < 0 ? bytes : bytes.first(kept)));
    return table;
}

LessonTable LessonTable::read(const QString& path)
{
    OpenFailure failure;
    std::FILE* f = openRegularFile(path, &failure);
    if (!f)
        throw FileOpenError(QFileInfo(path).fileName(), failure.reason());

    // Only lines 0..63 matter: reading stops at the end of line 63, so a huge
    // file costs no more than a short one.
    constexpr size_t kChunk = 8192;
    LineEndCounter counter;
    QByteArray data;
    for (;;) {
        const qsizetype have = data.size();
        data.resize(have + qsizetype(kChunk));
        const size_t got = std::fread(data.data() + have, 1, kChunk, f);
        data.resize(have + qsizetype(got));
        const qsizetype done = counter.feed(QByteArrayView(data).sliced(have));
        if (done >= 0) {
            data.truncate(have + done);
            break;
        }
        if (got < kChunk) {
            if (std::ferror(f)) {
                const int err = errno ? errno : EIO;
                std::fclose(f);
                throw FileOpenError(QFileInfo(path).fileName(), posix::errorText(err));
            }
            break;
        }
    }
    std::fclose(f);

    LessonTable table;
    table.lines_ = splitLines(decodeText(data));
    table.fileName_ = QFileInfo(path).fileName();
    return table;
}

const QString& LessonTable::line(int n) const
{
    if (n < 0 || n >= count())
        throw ListError(n, fileName_);
    return lines_.at(n);
}

QByteArray lessonTableBytes(const LessonTableContent& content)
{
    std::array<QString, kLessonTableLines> lines;
    for (int week = 0; week < 2; ++week) {
        for (int day = 0; day < 6; ++day) {
            const QStringList& block = content.days[size_t(contentDayIndex(week, day))];
            for (int slot = 0; slot < kDayBlockLines && slot < block.size(); ++slot)
                lines[size_t(lessonLine(week, day, slot))] = block.at(slot);
        }
    }
    lines[size_t(weekCaptionLine(0))] = content.caption1;
    lines[size_t(weekCaptionLine(1))] = content.caption2;
    QString text;
    for (const QString& line : lines) {
        // A break inside a line would add a line and move every line after it.
        text += breaksAsBlanks(line);
        text += QLatin1String("\r\n");
    }
    return encodeText(text);
}

void writeLessonTable(Change& change, const LessonTableContent& content)
{
    change.save(files::kLessons, lessonTableBytes(content));
}

void writeLessonTable(const QString& path, const LessonTableContent& content)
{
    saveFileAtomically(path, lessonTableBytes(content));
}

} // namespace dayloom
