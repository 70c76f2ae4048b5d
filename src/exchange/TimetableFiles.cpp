#include "exchange/TimetableFiles.h"

#include "data/BellTimesFile.h"
#include "data/Change.h"
#include "data/DataFiles.h"
#include "data/LessonTable.h"
#include "data/OptionsFile.h"
#include "data/SchoolYearFile.h"
#include "exchange/CalendarExport.h"
#include "exchange/Cses.h"
#include "io/AtomicFile.h"
#include "io/Errors.h"
#include "io/FileLineError.h"
#include "io/PosixIo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::timetable {

namespace {

// A file refused before it is read is refused as a CSES file is.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(dayloom::Cses)
};

QString in(const QString& folder, const char* name)
{
    return folder + QLatin1String(name);
}

} // namespace

void exportCses(const QString& folder, const QString& file)
{
    exportCses(folder, file, Cses::kOldestVersion);
}

void exportCses(const QString& folder, const QString& file, int version)
{
    const LessonTable lessons = LessonTable::read(in(folder, files::kLessons));
    saveFileAtomically(file, Cses::write(lessons, bellTimesIn(folder), version));
}

QByteArray readCsesFile(const QString& file)
{
    // Non-blocking and regular only: a FIFO or a device must not hang the
    // program, and a file is read no further than a timetable can be long.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FileOpenError(file, posix::errorText(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw CsesError(Text::tr("“%1” is not a regular file").arg(file));
    }
    if (st.st_size > Cses::kMaxBytes) {
        ::close(fd);
        throw CsesError(Text::tr("The file is larger than %1 KiB: it is not a timetable").arg(Cses::kMaxBytes / 1024));
    }
    QByteArray data(Cses::kMaxBytes + 1, Qt::Uninitialized);
    qint64 got = 0;
    const int err = posix::readFull(fd, data.data(), data.size(), got);
    ::close(fd);
    if (err)
        throw FileOpenError(file, posix::errorText(err));
    if (got > Cses::kMaxBytes)
        throw CsesError(Text::tr("The file is larger than %1 KiB: it is not a timetable").arg(Cses::kMaxBytes / 1024));
    data.truncate(got);
    return data;
}

QStringList overfullDays(const QString& file)
{
    return Cses::overfullDays(readCsesFile(file));
}

Cses::Import readCsesImport(const QString& file, const QString& folder, bool keepFirstFour)
{
    const QByteArray bytes = readCsesFile(file);
    // The reminder minutes and unused slots come from the file there; one
    // that cannot be read is replaced, reminders off.
    BellTimes current = BellTimes::usual();
    try {
        current = bellTimesIn(folder);
    } catch (const Error&) {
    }
    return Cses::read(bytes, current, keepFirstFour);
}

QStringList importCses(const QString& file, const QString& folder, bool keepFirstFour, bool clearOtherDays)
{
    const QString lessonsPath = in(folder, files::kLessons);
    const QString bellsPath = in(folder, BellTimesFile::kName);
    const Cses::Import imported = readCsesImport(file, folder, keepFirstFour);

    // The week captions and the days the file does not give stay; a missing
    // lesson table starts empty.
    LessonTableContent content;
    if (QFile::exists(lessonsPath)) {
        const LessonTable old = LessonTable::read(lessonsPath);
        content.caption1 = old.lineOrEmpty(weekCaptionLine(0));
        content.caption2 = old.lineOrEmpty(weekCaptionLine(1));
        for (int week = 0; week < 2; ++week) {
            for (int day = 0; day < 6; ++day) {
                const int start = dayBlockStart(week, day);
                QStringList& lines = content.days[size_t(contentDayIndex(week, day))];
                for (int line = start; line < start + 5; ++line)
                    lines << old.lineOrEmpty(line);
            }
        }
    }
    for (int week = 0; week < 2; ++week) {
        for (int day = 0; day < 6; ++day) {
            if (clearOtherDays || imported.given[size_t(week)][size_t(day)])
                content.days[size_t(contentDayIndex(week, day))] = imported.lessons[size_t(week)][size_t(day)];
        }
    }
    // Everything is settled before the first write.
    const QByteArray lessonBytes = lessonTableBytes(content);
    QByteArray bellBytes;
    try {
        bellBytes = BellTimesFile::bytes(imported.times, bellsPath);
    } catch (const FileLineError& e) {
        throw CsesError(Text::tr("The bell times from the file do not fit: %1").arg(e.text()));
    }
    // Both files or neither: a failed second write puts the first back.
    Change change(DataFolder(folder), Text::tr("CSES import: %1").arg(QFileInfo(file).fileName()));
    change.save(BellTimesFile::kName, bellBytes);
    change.save(files::kLessons, lessonBytes);
    change.commit();
    return imported.notes;
}

} // namespace dayloom::timetable
