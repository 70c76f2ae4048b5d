#pragma once
// What a release archive may hold, in one place: the publisher's tool packs,
// signs, verifies and extracts by it, and the updater checks an archive
// against it before it unpacks anything. A release the tool accepts is one
// every student's updater accepts, and the other way round.
//
//   names    UTF-8, '/' between parts, no backslash, not absolute, no drive,
//            no "." or ".." part, at most kMaxNameBytes in all and
//            kMaxPartBytes a part, at most kMaxDepth parts; never a name of
//            the updater's own (rar/, day.rar, ver.txt, ".dayloom-...")
//   count    at most kMaxEntries entries
//   sizes    at most kMaxEntryBytes an entry, kMaxTotalBytes in all
//   types    files, folders, symbolic links that stay inside the folder
//            (target at most kMaxLinkTargetBytes) and hard links to a name
//            inside; nothing encrypted, no other kind of entry
//
// The student's names (the data files, their history, the folder's own
// launcher) may stand in a release, which then only creates what is missing;
// a packer leaves them out, since a folder's copy is somebody's own.

#include "archive/ArchiveWalk.h"
#include "archive/ReleaseNames.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace dayloom::archive::rule {

inline constexpr int kMaxDepth = 32;
inline constexpr int kMaxEntries = 20000;
inline constexpr qsizetype kMaxNameBytes = 2047;
inline constexpr qsizetype kMaxPartBytes = 255;
inline constexpr qsizetype kMaxLinkTargetBytes = 127;
inline constexpr qint64 kMaxEntryBytes = qint64(1) << 31;
inline constexpr qint64 kMaxTotalBytes = qint64(4) << 30;

// Why a name may not stand in a release; empty when it may. Its form, its
// depth and the updater's names.
QString nameRefusal(const QString& name);

// The whole rule over the entries of one archive, one entry at a time.
class Tally {
public:
    // Why this entry breaks the rule (in English, naming it); empty when it
    // keeps it.
    QString add(const EntryInfo& entry);
    // The entry the last refusal named.
    const QString& refusedEntry() const { return refusedEntry_; }
    int entries() const { return entries_; }
    qint64 bytes() const { return bytes_; }

private:
    int entries_ = 0;
    qint64 bytes_ = 0;
    QString refusedEntry_;
    // What each name was made as so far: a file cannot be a folder too.
    QHash<QString, bool> isFolder_;
};

struct Report {
    int code = kEndOfArchive; // the walk's last code; kEndOfArchive when the archive was read to its end
    QString refusal;          // the first break of the rule or of the walk, in English; empty when none
    QString entry;            // the entry it is about, as named in the archive; empty for the archive itself
    bool ruleBroken = false;  // an entry breaks the rule (rather than the walk failing)
    int entries = 0;
    qint64 bytes = 0;
    bool ok() const { return code == kEndOfArchive && refusal.isEmpty(); }
};

// Reads every header of the archive open at fd (from its start; not closed)
// and checks them against the rule, writing nothing. With checkData, also
// reads every entry's data and checks its size and checksum. afterEachEntry
// runs after every entry.
Report checkArchive(int fd, bool checkData, const std::function<void()>& afterEachEntry = {});
// The same for a file by its path; a path that is not a regular file
// (a FIFO, a device) is refused without being opened for reading.
Report checkArchive(const QString& archivePath, bool checkData);

} // namespace dayloom::archive::rule
