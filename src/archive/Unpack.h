#pragma once
// One unpacking of an update archive into a folder: the walk over every entry
// with the window's messages processed after each one, and what to tell the
// user about it.

#include "archive/ArchiveWalk.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace dayloom::archive {

struct UnpackResult {
    enum class Outcome {
        Complete,      // the walk reached the end of the archive and every entry was written
        NoArchive,     // no file at the archive path; nothing was opened
        OpenFailed,    // the archive could not be opened; code is the open result
        WalkFailed,    // reading a header failed; code is the walk's code
        EntriesFailed, // the end was reached but some entries were not written (see failedEntries)
    };

    Outcome outcome = Outcome::NoArchive;
    int code = 0;                   // the open result or the walk's last code (10 after a full walk)
    QStringList failedEntries;      // names inside the archive of entries not written, in order
    std::vector<EntryInfo> written; // the entries written, in order
    QStringList reasons;            // why, in English, one line for each failure (for logs and the tool)

    // Only a clean unpacking may be followed by installing.
    bool clean() const { return outcome == Outcome::Complete; }

    // What the user is told, in the interface language; empty when nothing
    // needs saying. The file not opened (NoArchive), the walk's code
    // (OpenFailed, WalkFailed) or the first entry not written and how many
    // more (EntriesFailed), then the archive's path on a line of its own.
    // A walk that failed after some entries were refused still reports the
    // walk's code: that is the failure that ended it.
    QString message(const QString& archivePath) const;
};

// Extracts every entry of the archive into destination (created when missing).
// afterEachEntry runs after every entry, written or not: the window processes
// its waiting messages there. An entry that cannot be written does not stop the
// walk; it is listed in failedEntries and the result is not clean.
UnpackResult unpackArchive(const QString& archivePath, const QString& destination,
                           const std::function<void()>& afterEachEntry = {});

// The same from an archive already open for reading (read from its start,
// not closed). verified: its bytes are proved already (ArchiveWalk::setVerified).
UnpackResult unpackArchive(int fd, const QString& destination, const std::function<void()>& afterEachEntry = {},
                           bool verified = false);

} // namespace dayloom::archive
