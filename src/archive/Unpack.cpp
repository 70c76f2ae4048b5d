#include "archive/Unpack.h"

#include "archive/ArchiveWalk.h"

#include <QDir>
#include <QFileInfo>

namespace dayloom::archive {

QString UnpackResult::message(const QString& archivePath) const
{
    switch (outcome) {
    case Outcome::Complete: return {};
    case Outcome::NoArchive: return QStringLiteral("Нет Файла ") + archivePath;
    case Outcome::OpenFailed:
    case Outcome::WalkFailed:
        return QStringLiteral("Ошибка распаковки Код:") + QString::number(code) + QStringLiteral("\n\r")
               + QStringLiteral("Файл:") + archivePath;
    case Outcome::EntriesFailed: {
        QString text = QStringLiteral("Ошибка распаковки Не записан файл:") + failedEntries.value(0);
        if (failedEntries.size() > 1)
            text += QStringLiteral(" и ещё ") + QString::number(failedEntries.size() - 1);
        return text + QStringLiteral("\n\r") + QStringLiteral("Файл:") + archivePath;
    }
    }
    return {};
}

namespace {

UnpackResult walkAll(ArchiveWalk& walk, int opened, const QString& destination,
                     const std::function<void()>& afterEachEntry)
{
    UnpackResult result;
    if (opened != kEntryRead) {
        // Nothing was opened, so nothing is walked or closed.
        result.outcome = UnpackResult::Outcome::OpenFailed;
        result.code = opened;
        result.reasons << walk.errorString();
        return result;
    }
    QDir().mkpath(destination);

    int code = kEntryRead;
    EntryInfo entry;
    while ((code = walk.readHeader(&entry)) == kEntryRead) {
        // An entry that cannot be written does not stop the walk; it is
        // remembered, and the unpacking is not clean.
        if (walk.extract(destination) == kEntryRead) {
            result.written.push_back(entry);
        } else {
            result.failedEntries << (entry.path.isEmpty() ? QStringLiteral("?") : entry.path);
            result.reasons << walk.errorString();
        }
        if (afterEachEntry)
            afterEachEntry();
    }
    if (code != kEndOfArchive)
        result.reasons << walk.errorString();
    walk.close();

    result.code = code;
    if (code != kEndOfArchive)
        result.outcome = UnpackResult::Outcome::WalkFailed;
    else if (!result.failedEntries.isEmpty())
        result.outcome = UnpackResult::Outcome::EntriesFailed;
    else
        result.outcome = UnpackResult::Outcome::Complete;
    return result;
}

} // namespace

UnpackResult unpackArchive(const QString& archivePath, const QString& destination,
                           const std::function<void()>& afterEachEntry)
{
    if (!QFileInfo(archivePath).isFile()) {
        UnpackResult result;
        result.outcome = UnpackResult::Outcome::NoArchive;
        return result;
    }
    ArchiveWalk walk;
    const int opened = walk.open(archivePath);
    return walkAll(walk, opened, destination, afterEachEntry);
}

UnpackResult unpackArchive(int fd, const QString& destination, const std::function<void()>& afterEachEntry)
{
    ArchiveWalk walk;
    const int opened = walk.open(fd);
    return walkAll(walk, opened, destination, afterEachEntry);
}

} // namespace dayloom::archive
