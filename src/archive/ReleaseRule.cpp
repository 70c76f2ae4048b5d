/*
 * Applies the release rule to single names and to whole archives. nameRefusal checks one name;
 * Tally::add runs each entry header through the count, name, type, size and file-or-folder checks,
 * keeping its counters and a map of names from call to call. checkArchive hands every header, in
 * archive order, to one Tally and stops at the first refusal or walk failure, checking each
 * entry's data too when asked. The path overload opens the file without blocking, refuses anything
 * not a regular file, then restores blocking reads before the walk.
 */
#include "archive/ReleaseRule.h"

#include "io/PosixIo.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::archive::rule {

QString nameRefusal(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    // A name decoded from bytes that are not UTF-8 either carries replacement characters or does
    // not survive a round trip through UTF-8, so either sign refuses it.
    if (name.contains(QChar::ReplacementCharacter) || QString::fromUtf8(bytes) != name)
        return QStringLiteral("the name is not UTF-8, which archive names are");
    if (bytes.size() > kMaxNameBytes)
        return QStringLiteral("the name is longer than %1 bytes").arg(kMaxNameBytes);
    if (name.contains(u'\\'))
        return QStringLiteral("the name holds a backslash, which the updater reads as a folder separator");
    const std::optional<QStringList> parts = entryNameParts(name);
    QString plain = name;
    while (plain.endsWith(u'/'))
        plain.chop(1);
    // Trailing slashes are dropped first, so "docs/" passes as "docs"; any name whose parts do not
    // join back to it is refused.
    if (!parts || parts->isEmpty() || parts->join(u'/') != plain)
        return QStringLiteral("the name is empty, absolute, starts like a drive or holds a \".\" or \"..\" part");
    if (parts->size() > kMaxDepth)
        return QStringLiteral("the name is more than %1 folders deep").arg(kMaxDepth);
    for (const QString& part : *parts)
        if (part.toUtf8().size() > kMaxPartBytes)
            return QStringLiteral("a part of the name is longer than %1 bytes").arg(kMaxPartBytes);
    if (isUpdatersName(*parts))
        return QStringLiteral("the name is taken by the updater");
    return {};
}

QString Tally::add(const EntryInfo& e)
{
    const auto refuse = [&](const QString& why) {
        refusedEntry_ = e.path;
        return QStringLiteral("%1: %2").arg(e.path, why);
    };
    // Counted before any other check, so a refused entry is still counted and the 20001st entry is
    // refused whatever it is.
    if (++entries_ > kMaxEntries)
        return refuse(QStringLiteral("more than %1 entries in the archive").arg(kMaxEntries));
    if (const QString why = nameRefusal(e.path); !why.isEmpty())
        return refuse(why);
    if (e.encrypted)
        return refuse(QStringLiteral("encrypted"));
    // Safe to dereference: nameRefusal above already refused every name for which entryNameParts
    // gives nothing.
    const QStringList parts = *entryNameParts(e.path);
    switch (e.type) {
    case EntryType::File:
    case EntryType::Directory: break;
    case EntryType::Symlink: {
        if (e.linkTarget.toUtf8().size() > kMaxLinkTargetBytes)
            return refuse(QStringLiteral("the link's target is longer than %1 bytes").arg(kMaxLinkTargetBytes));
        if (const QString why = linkTargetRefusal(parts, e.linkTarget); !why.isEmpty())
            return refuse(why);
        break;
    }
    case EntryType::Hardlink: {
        const std::optional<QStringList> to = entryNameParts(e.linkTarget);
        // A hard link's target must pass the same name rule as an entry name, so it cannot be
        // absolute, hold a ".." part or be an updater's name.
        if (!to || to->isEmpty() || !nameRefusal(e.linkTarget).isEmpty())
            return refuse(QStringLiteral("the hard link leads outside the release"));
        break;
    }
    case EntryType::Other: return refuse(QStringLiteral("not a file, folder or link"));
    }
    // Each entry may hold up to 2 GiB, the whole release 4 GiB; a negative size adds nothing. Two
    // 2 GiB entries reach exactly 4 GiB, so a third entry of one byte is refused.
    if (e.size > kMaxEntryBytes)
        return refuse(QStringLiteral("larger than %1 bytes").arg(kMaxEntryBytes));
    bytes_ += qMax<qint64>(e.size, 0);
    if (bytes_ > kMaxTotalBytes)
        return refuse(QStringLiteral("the release comes to more than %1 bytes").arg(kMaxTotalBytes));

    // Every folder on the way is a folder, and a name made as a folder is
    // never a file as well (or the other way round).
    for (qsizetype n = 1; n <= parts.size(); ++n) {
        // Every prefix is recorded: "a/b/c" as a file marks "a" and "a/b" as folders and "a/b/c"
        // as a file, so a later "a" file or "a/b/c/d" is refused.
        const QString name = parts.mid(0, n).join(u'/');
        const bool folder = n < parts.size() || e.type == EntryType::Directory;
        const auto it = isFolder_.constFind(name);
        if (it == isFolder_.constEnd())
            isFolder_.insert(name, folder);
        else if (*it != folder)
            return refuse(QStringLiteral("%1 is both a file and a folder in the release").arg(name));
    }
    return {};
}

Report checkArchive(int fd, bool checkData, const std::function<void()>& afterEachEntry)
{
    Report report;
    ArchiveWalk walk;
    report.code = walk.open(fd);
    if (report.code != kEntryRead) {
        report.refusal = walk.errorString();
        return report;
    }
    Tally tally;
    EntryInfo entry;
    while ((report.code = walk.readHeader(&entry)) == kEntryRead) {
        if (const QString why = tally.add(entry); !why.isEmpty()) {
            report.refusal = why;
            report.entry = tally.refusedEntry();
            report.ruleBroken = true;
            break;
        }
        // A data failure keeps the walk's own code and leaves ruleBroken false, so callers can
        // tell a bad archive from one that breaks the rule.
        if (checkData) {
            if (const int code = walk.check(); code != kEntryRead) {
                report.code = code;
                report.entry = entry.path;
                report.refusal = walk.errorString();
                break;
            }
        }
        if (afterEachEntry)
            afterEachEntry();
    }
    // A walk that stopped before the archive's end, with nothing refused, records the walk's
    // reason for stopping.
    if (report.refusal.isEmpty() && report.code != kEndOfArchive)
        report.refusal = walk.errorString();
    walk.close();
    // The count includes a refused entry, since Tally::add counts before it checks.
    report.entries = tally.entries();
    report.bytes = tally.bytes();
    return report;
}

Report checkArchive(const QString& archivePath, bool checkData)
{
    Report report;
    // Non-blocking: a FIFO in the archive's place must not hold the tool.
    const posix::UniqueFd fd(
        ::open(QFile::encodeName(archivePath).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
        report.code = kCannotOpen;
        report.refusal = QStringLiteral("%1: %2").arg(archivePath, posix::errorText(errno));
        return report;
    }
    // A folder, FIFO or device is refused here; opening with O_NONBLOCK keeps a FIFO with no
    // writer from holding the open.
    if (!S_ISREG(st.st_mode)) {
        report.code = kCannotOpen;
        report.refusal = QStringLiteral("%1: not a regular file").arg(archivePath);
        return report;
    }
    // The walk reads with blocking reads; if the flags cannot be read, the descriptor stays
    // non-blocking.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return checkArchive(fd.get(), checkData);
}

} // namespace dayloom::archive::rule
