/*
 * Keeps the change history as folders with six-digit numbers. Each holds change.txt and copies of
 * the files as they were before that change. record() writes the record into a change's staging
 * folder, renames the folder to the next free number, and trims the oldest entries. entries() and
 * restore() read those records back, ignoring any folder or line that does not fit. restore()
 * reads every copy first and then applies them through a new Change, so a restore is itself
 * recorded and undoable.
 */
#include "data/ChangeHistory.h"

#include "data/Change.h"
#include "data/DataFiles.h"
#include "io/Errors.h"
#include "io/PosixIo.h"
#include "io/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom {

namespace {

// Records are read up to 64 KiB; text beyond that is cut off.
constexpr const char* kRecordName = "change.txt";
constexpr qint64 kMaxRecordBytes = 64 * 1024;
constexpr const char* kPendingPrefix = ".pending-";

// "000042" for 42; anything else is not a change's folder.
int numberOf(const QString& name)
{
    // Six characters parsing to a positive number count: "000042" gives 42, while "42", "000000"
    // and "-00001" give 0.
    if (name.size() != 6)
        return 0;
    bool ok = false;
    const int n = name.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QString nameOf(int number)
{
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

// The numbers of the changes' folders, ascending.
QList<int> numbersIn(const QString& folder)
{
    QList<int> numbers;
    // Only real folders, not links to them, are listed. The hidden .pending- folders then fail
    // numberOf.
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names)
        if (const int n = numberOf(name))
            numbers << n;
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// A record's file names must be the student's files the history keeps:
// nothing else is ever put back by a restore.
bool isKeptName(const QString& name)
{
    // Converts through std::string for files::isHistoryFile.
    return files::isHistoryFile(name.toStdString());
}

std::optional<HistoryEntry> readRecord(const QString& folder, int number)
{
    OpenFailure failure;
    FilePtr f(openRegularFile(folder + QLatin1Char('/') + QLatin1String(kRecordName), &failure));
    if (!f)
        return std::nullopt;
    QByteArray bytes(kMaxRecordBytes, Qt::Uninitialized);
    // One read of at most kMaxRecordBytes; bytes is truncated to what arrived.
    const size_t got = std::fread(bytes.data(), 1, size_t(bytes.size()), f.get());
    bytes.truncate(qsizetype(got));
    HistoryEntry entry;
    entry.number = number;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // Each line is a key, one blank and the value. The value may itself hold blanks, as the
        // cause does.
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0)
            continue;
        const QString key = line.left(blank);
        const QString value = line.mid(blank + 1);
        // Unknown keys are ignored. A kept or absent name that isKeptName refuses is dropped, so
        // restore never acts on it.
        if (key == QLatin1String("time"))
            entry.time = QDateTime::fromString(value, Qt::ISODate);
        else if (key == QLatin1String("cause"))
            entry.cause = value;
        else if (key == QLatin1String("kept") && isKeptName(value))
            entry.kept << value;
        else if (key == QLatin1String("absent") && isKeptName(value))
            entry.absent << value;
    }
    // A record with no valid time or no files is not listed and cannot be restored.
    if (!entry.time.isValid() || entry.files().isEmpty())
        return std::nullopt;
    return entry;
}

QByteArray readKeptCopy(const QString& path)
{
    OpenFailure failure;
    FilePtr f(openRegularFile(path, &failure));
    if (!f)
        throw Error(
            QCoreApplication::translate("dayloom::ChangeHistory", "The copy %1 in the history cannot be read: %2.")
                .arg(path, failure.reason()));
    QByteArray all;
    if (!readToEnd(f.get(), all))
        throw Error(
            QCoreApplication::translate("dayloom::ChangeHistory", "The copy %1 in the history cannot be read: %2.")
                .arg(path, posix::errorText(EIO)));
    return all;
}

} // namespace

QString ChangeHistory::entryPath(int number) const
{
    return folderPath() + QLatin1Char('/') + nameOf(number);
}

QList<HistoryEntry> ChangeHistory::entries() const
{
    QList<HistoryEntry> all;
    const QList<int> numbers = numbersIn(folderPath());
    // Newest first. Folders whose record cannot be read are left out.
    for (auto it = numbers.crbegin(); it != numbers.crend(); ++it)
        if (std::optional<HistoryEntry> entry = readRecord(entryPath(*it), *it))
            all << *entry;
    return all;
}

QString ChangeHistory::restoreCause(const HistoryEntry& entry)
{
    return QCoreApplication::translate("dayloom::ChangeHistory", "Restored: as before change %1 (%2)")
        .arg(entry.number)
        .arg(entry.cause);
}

void ChangeHistory::restore(int number, const QString& cause)
{
    // Numbers below 1 never name an entry.
    const std::optional<HistoryEntry> entry =
        number > 0 ? readRecord(entryPath(number), number) : std::optional<HistoryEntry>{};
    if (!entry)
        throw Error(
            QCoreApplication::translate("dayloom::ChangeHistory", "There is no change %1 in the history.").arg(number));
    // Every copy is read before anything is written.
    QList<QPair<QString, QByteArray>> copies;
    // A copy that cannot be read throws here, before the Change exists, so nothing is written.
    for (const QString& name : entry->kept)
        copies.append({name, readKeptCopy(entryPath(number) + QLatin1Char('/') + name)});
    // The restore is a Change of its own: the current files are kept first, and a failed save
    // rolls back whatever it already wrote.
    Change change(folder_, cause);
    for (const auto& [name, bytes] : copies)
        change.save(name, bytes);
    // Files the restored change had created are removed, so the folder is as it was when they did
    // not exist.
    for (const QString& name : entry->absent)
        change.remove(name);
    change.commit();
}

int ChangeHistory::record(const QString& staging, const QString& cause, const QStringList& kept,
                          const QStringList& absent)
{
    // The record is line-based: the time in ISO form, the cause, then a kept or absent line for
    // each file. This is the form readRecord parses.
    QByteArray text = "time " + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
    // One line: a line end in the cause would start a line of its own.
    QString oneLine = cause;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    text += "cause " + oneLine.toUtf8() + '\n';
    for (const QString& name : kept)
        text += "kept " + name.toUtf8() + '\n';
    for (const QString& name : absent)
        text += "absent " + name.toUtf8() + '\n';

    // Every failure in record names the history folder and errno's text. Change::commit then rolls
    // back.
    const auto fail = [this](int err) {
        throw Error(
            QCoreApplication::translate("dayloom::ChangeHistory", "The history of changes cannot be written in %1: %2.")
                .arg(QDir::toNativeSeparators(folderPath()), posix::errorText(err)));
    };
    const QByteArray recordPath = posix::nativeName(staging + QLatin1Char('/') + QLatin1String(kRecordName));
    {
        // With O_EXCL, a record already in the staging folder is an error rather than being
        // overwritten.
        posix::UniqueFd fd(::open(recordPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!fd.valid())
            fail(errno);
        // Not synced: the copies it lists were, before any file was
        // replaced; a record lost to a power cut only hides that change.
        if (const int err = posix::writeAll(fd.get(), text))
            fail(err);
    }

    // Two programs may record at once: a number another took is passed by.
    QList<int> numbers = numbersIn(folderPath());
    // Next after the highest number seen: entries 3, 7 and 9 give 10.
    int number = numbers.isEmpty() ? 1 : numbers.last() + 1;
    for (int attempt = 0;; ++attempt, ++number) {
        // Renaming onto an existing non-empty folder fails with ENOTEMPTY or EEXIST, and the next
        // number is tried, up to 1001 numbers.
        if (::rename(posix::nativeName(staging).constData(), posix::nativeName(entryPath(number)).constData()) == 0)
            break;
        const int err = errno;
        if ((err != ENOTEMPTY && err != EEXIST) || attempt >= 1000)
            fail(err);
    }

    // The oldest changes beyond the bound go, and now and then pending
    // changes a program left behind when it was stopped, after a day.
    numbers.append(number);
    posix::UniqueFd dir(::open(posix::nativeName(folderPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        // Counts the new entry too. With kHistoryLength + 2 numbers, the two lowest go, leaving
        // kHistoryLength.
        for (qsizetype i = 0; i + kHistoryLength < numbers.size(); ++i)
            posix::removeTree(dir.get(), nameOf(numbers.at(i)).toLatin1().constData());
    }
    // The pending sweep runs only when the new number is a multiple of 16, such as 32 or 48.
    if (dir.valid() && number % 16 == 0) {
        const QFileInfoList pending =
            QDir(folderPath())
                .entryInfoList({QLatin1String(kPendingPrefix) + QLatin1Char('*')},
                               QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
        // Removes pending folders last modified more than 86400 seconds ago.
        for (const QFileInfo& info : pending)
            if (info.lastModified().secsTo(QDateTime::currentDateTime()) > 24 * 3600)
                posix::removeTree(dir.get(), posix::nativeName(info.fileName()).constData());
    }
    // The number the entry got, after any numbers that were passed by.
    return number;
}

} // namespace dayloom
