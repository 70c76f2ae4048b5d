/*
 * Extracts an update archive into a folder and turns the outcome into a message for the user. Both
 * unpackArchive overloads open an ArchiveWalk, from a path or from an open descriptor, and pass it
 * to walkAll. walkAll creates the destination, extracts entry after entry, runs the callback after
 * each, and settles on a single outcome, from which message() picks its text.
 */
#include "archive/Unpack.h"

#include "archive/ArchiveWalk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace dayloom::archive {

QString UnpackResult::message(const QString& archivePath) const
{
    switch (outcome) {
    case Outcome::Complete: return {};
    case Outcome::NoArchive: return QCoreApplication::translate("Unpack", "No file %1").arg(archivePath);
    case Outcome::OpenFailed:
    case Outcome::WalkFailed:
        return QCoreApplication::translate("Unpack", "Unpacking error, code %1\n\rFile: %2")
            .arg(QString::number(code), archivePath);
    case Outcome::EntriesFailed:
        // With three failed entries the text names the first and says "2 more"; with one it names
        // only that one.
        if (failedEntries.size() > 1)
            return QCoreApplication::translate("Unpack",
                                               "Unpacking error, file not written: %1 and %2 more\n\rFile: %3")
                .arg(failedEntries.value(0), QString::number(failedEntries.size() - 1), archivePath);
        return QCoreApplication::translate("Unpack", "Unpacking error, file not written: %1\n\rFile: %2")
            .arg(failedEntries.value(0), archivePath);
    }
    return {};
}

namespace {

// Takes a walk that is already opened, with its open result, so both overloads share this loop and
// its outcome rules.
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
            // An entry without a name is listed as "?", so message() always has a name to show.
            result.failedEntries << (entry.path.isEmpty() ? QStringLiteral("?") : entry.path);
            result.reasons << walk.errorString();
        }
        if (afterEachEntry)
            afterEachEntry();
    }
    // A walk that ends before the archive's end adds one more reason after those of the entries,
    // and its outcome, WalkFailed, takes precedence over any failed entries.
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
    // A missing path, or a folder, gives NoArchive with code 0 and nothing opened, so message()
    // reports a missing file rather than a code.
    if (!QFileInfo(archivePath).isFile()) {
        UnpackResult result;
        result.outcome = UnpackResult::Outcome::NoArchive;
        return result;
    }
    ArchiveWalk walk;
    const int opened = walk.open(archivePath);
    return walkAll(walk, opened, destination, afterEachEntry);
}

UnpackResult unpackArchive(int fd, const QString& destination, const std::function<void()>& afterEachEntry,
                           bool verified)
{
    ArchiveWalk walk;
    const int opened = walk.open(fd);
    // Verification is set only on an opened walk; a failed open goes straight to walkAll's
    // OpenFailed branch.
    if (opened == kEntryRead)
        walk.setVerified(verified);
    return walkAll(walk, opened, destination, afterEachEntry);
}

} // namespace dayloom::archive
