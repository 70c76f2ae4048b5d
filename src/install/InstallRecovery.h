#pragma once
// Finishing or undoing an install that was cut short (a kill, a power cut),
// at the next start of the widget or the updater. POSIX and Qt Core only:
// the widget links this and nothing else of the updater.

#include <QString>

namespace dayloom::updater {

struct RecoveryReport {
    enum class Outcome {
        Nothing,   // no interrupted install
        Finished,  // the journal was past its commit point: the new release stands
        Undone,    // the old release stands again
        LeftAlone, // a journal that cannot be trusted or read: nothing done, text says why
        Busy,      // another process installs or recovers in the folder
        Failed,    // the folder or its rar folder could not be opened
    };
    Outcome outcome = Outcome::Nothing;
    QString text;    // what was done or why not, in English; empty for Nothing and Busy
    QString problem; // for LeftAlone: what is wrong with the journal, in English
};

// Finishes or undoes an install that was interrupted and removes every
// temporary it left (programFolder ends in "/" or not). Does nothing while
// another process installs into the folder.
RecoveryReport recoverInterruptedInstall(const QString& programFolder);

// The same for the installer, which holds the lock already.
RecoveryReport recoverLocked(int folderFd, const QString& programFolder);

// Removes the archive walk's temporaries (".dayloom-<pid>-<n>.new") anywhere
// below the folder, not following links to folders: an unpacking into it
// only runs under the install lock.
void removeWalkTemporaries(const QString& folder);

} // namespace dayloom::updater
